/*
 * Builds the request and turns a reply into UTC milliseconds. The caller keeps the transmit
 * timestamp it sent, since Check matches it against the reply's originate field. ReadReply
 * converts a reply only after Check finds it Valid.
 */
#include "game/services/NtpPacket.h"

#include <optional>

namespace {
// 1900-01-01 to 1970-01-01.
constexpr int64_t kUnixFromNtpSeconds = 2208988800LL;
constexpr int64_t kEraSeconds = int64_t{1} << 32;
}  // namespace

std::array<uint8_t, NtpPacket::Size> NtpPacket::MakeRequest(uint64_t transmitTimestamp) {
  std::array<uint8_t, Size> p{};
  // 0 | 24 | 3 gives 27 (0x1B); bytes not written here stay zero from the {} initialiser.
  p[0] = (0 << 6) | (Version << 3) | 3;
  WriteTimestamp(p, TransmitOffset, transmitTimestamp);
  return p;
}

// Big-endian, and without a bounds check: the packet must hold eight bytes from offset.
uint64_t NtpPacket::ReadTimestamp(std::span<const uint8_t> packet, size_t offset) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = (v << 8) | packet[offset + i];
  return v;
}

void NtpPacket::WriteTimestamp(std::span<uint8_t> packet, size_t offset, uint64_t value) {
  for (size_t i = 0; i < 8; ++i) packet[offset + i] = static_cast<uint8_t>(value >> (56 - 8 * i));
}

NtpReplyCheck NtpPacket::Check(std::span<const uint8_t> reply, uint64_t sentTransmitTimestamp) {
  // Must come first: the reads below reach byte 47.
  if (reply.size() < Size) return NtpReplyCheck::TooShort;
  const int leap = reply[0] >> 6, version = (reply[0] >> 3) & 7, mode = reply[0] & 7;
  const int stratum = reply[1];
  if (mode != 4 && mode != 5) return NtpReplyCheck::WrongMode;
  if (version != Version) return NtpReplyCheck::WrongVersion;
  // Before the leap check: a kiss-o'-death usually carries leap indicator 3.
  if (stratum == 0) return NtpReplyCheck::KissOfDeath;
  if (leap == 3) return NtpReplyCheck::Unsynchronised;
  if (stratum > 15) return NtpReplyCheck::BadStratum;
  if (ReadTimestamp(reply, TransmitOffset) == 0) return NtpReplyCheck::NoTransmitTime;
  if (ReadTimestamp(reply, OriginateOffset) != sentTransmitTimestamp) return NtpReplyCheck::NotOurRequest;
  return NtpReplyCheck::Valid;
}

std::optional<NtpPacket::DateTime> NtpPacket::ReadReply(std::span<const uint8_t> reply, uint64_t sentTransmitTimestamp) {
  if (Check(reply, sentTransmitTimestamp) != NtpReplyCheck::Valid) return std::nullopt;
  return ToDateTime(ReadTimestamp(reply, TransmitOffset));
}

NtpPacket::DateTime NtpPacket::ToDateTime(uint64_t ntp) {
  int64_t seconds = static_cast<int64_t>(ntp >> 32);
  // A clear top bit is the era that starts 2036-02-07 06:28:16 UTC.
  if (!(seconds & 0x80000000LL)) seconds += kEraSeconds;
  // The product stays below 2^42, so it cannot overflow; a fraction of 0x80000000 gives 500.
  const int64_t millis = static_cast<int64_t>(((ntp & 0xFFFFFFFFu) * 1000) >> 32);
  return DateTime(std::chrono::milliseconds((seconds - kUnixFromNtpSeconds) * 1000 + millis));
}

uint64_t NtpPacket::FromDateTime(DateTime t) {
  const int64_t ms = t.time_since_epoch().count();
  int64_t seconds = ms / 1000, rest = ms % 1000;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms becomes second -1,
  // rest 999.
  if (rest < 0) rest += 1000, seconds -= 1;
  // The mask drops the era, which ToDateTime infers from the top bit, so a round trip holds only
  // for dates from 1968 to 2104.
  const uint64_t ntpSeconds = static_cast<uint64_t>(seconds + kUnixFromNtpSeconds) & 0xFFFFFFFFu;
  // Round up so that reading it back gives the same millisecond.
  const uint64_t fraction = ((static_cast<uint64_t>(rest) << 32) + 999) / 1000;
  return (ntpSeconds << 32) | (fraction & 0xFFFFFFFFu);
}
