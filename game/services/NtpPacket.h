#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

// Why a reply is not taken as the time (Valid when it is).
enum class NtpReplyCheck {
  Valid,
  TooShort,       // under 48 bytes
  WrongMode,      // not 4 (server) or 5 (broadcast)
  WrongVersion,   // not the version we sent
  Unsynchronised, // leap indicator 3: the server's clock is not set
  KissOfDeath,    // stratum 0: the server asks us to go away
  BadStratum,     // above 15
  NoTransmitTime, // transmit timestamp zero
  NotOurRequest,  // originate timestamp is not our transmit timestamp
};

// SNTP packets: the 48-byte request of a client and the checks a client
// makes of a reply (RFC 4330 section 5). Timestamps are 64-bit NTP values:
// seconds since 1900 in the high 32 bits (era by the top bit, so they run
// past February 2036), fraction of a second in the low 32.
class NtpPacket {
 public:
  using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
  static constexpr size_t Size = 48;
  static constexpr uint8_t Version = 3;

  // Leap indicator 0, version 3, mode 3 (client), our transmit timestamp.
  static std::array<uint8_t, Size> MakeRequest(uint64_t transmitTimestamp);
  static NtpReplyCheck Check(std::span<const uint8_t> reply, uint64_t sentTransmitTimestamp);
  // The reply's transmit time, or nothing when the reply fails a check.
  static std::optional<DateTime> ReadReply(std::span<const uint8_t> reply, uint64_t sentTransmitTimestamp);

  static DateTime ToDateTime(uint64_t ntpTimestamp);
  static uint64_t FromDateTime(DateTime t);
  static uint64_t ReadTimestamp(std::span<const uint8_t> packet, size_t offset);
  static void WriteTimestamp(std::span<uint8_t> packet, size_t offset, uint64_t value);

  static constexpr size_t OriginateOffset = 24;
  static constexpr size_t ReceiveOffset = 32;
  static constexpr size_t TransmitOffset = 40;
};
