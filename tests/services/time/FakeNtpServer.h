#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/UdpSocket.h"
#include "game/services/NtpPacket.h"

// An SNTP server on a loopback address, driven by the test's own thread:
// Receive() waits for the next request and Reply() answers it (or doesn't).
class FakeNtpServer {
 public:
  using DateTime = NtpPacket::DateTime;
  struct Request {
    std::vector<uint8_t> bytes;
    Ipv4Endpoint from;
    uint64_t transmit() const { return NtpPacket::ReadTimestamp(bytes, NtpPacket::TransmitOffset); }
  };

  FakeNtpServer(uint32_t address, uint16_t port) {
    socket_.Bind({address, port});
    endpoint_ = socket_.LocalEndpoint();
  }
  uint16_t port() const { return endpoint_.port; }
  std::string host() const {
    auto s = endpoint_.ToString();
    return s.substr(0, s.find(':'));
  }

  // Waits (real time, bounded) for a request that a worker thread sends.
  std::optional<Request> Receive(int limitMs = 5000) {
    std::array<uint8_t, 512> buf{};
    Ipv4Endpoint from;
    auto n = socket_.Receive(buf, limitMs, &from);
    if (!n) return std::nullopt;
    return Request{{buf.begin(), buf.begin() + static_cast<long>(*n)}, from};
  }

  // A reply that passes every check, carrying time t.
  static std::vector<uint8_t> ValidReply(const Request& r, DateTime t) {
    std::vector<uint8_t> p(NtpPacket::Size, 0);
    p[0] = (0 << 6) | (3 << 3) | 4;  // no leap warning, version 3, server
    p[1] = 2;                        // stratum
    NtpPacket::WriteTimestamp(p, NtpPacket::OriginateOffset, r.transmit());
    NtpPacket::WriteTimestamp(p, NtpPacket::ReceiveOffset, NtpPacket::FromDateTime(t));
    NtpPacket::WriteTimestamp(p, NtpPacket::TransmitOffset, NtpPacket::FromDateTime(t));
    return p;
  }
  // Go away: stratum 0, leap indicator 3 and the code "RATE" in the reference id.
  static std::vector<uint8_t> KissOfDeath(const Request& r) {
    auto p = ValidReply(r, DateTime{});
    p[0] |= 3 << 6;
    p[1] = 0;
    p[12] = 'R', p[13] = 'A', p[14] = 'T', p[15] = 'E';
    return p;
  }
  void Send(const Request& to, std::span<const uint8_t> bytes) { socket_.SendTo(bytes, to.from); }
  void Reply(const Request& to, DateTime t) { Send(to, ValidReply(to, t)); }

 private:
  UdpSocket socket_;
  Ipv4Endpoint endpoint_;
};

// A primary on 127.0.0.1 and a fallback on 127.0.0.2, on one port (the
// client has one port setting for all its servers).
inline std::pair<FakeNtpServer, FakeNtpServer> MakeServerPair() {
  for (int tries = 0; tries < 20; ++tries) {
    FakeNtpServer primary(0x7F000001, 0);
    try {
      FakeNtpServer fallback(0x7F000002, primary.port());
      return {std::move(primary), std::move(fallback)};
    } catch (const std::exception&) {
      // That port is taken on 127.0.0.2; try another.
    }
  }
  throw std::runtime_error("no free port on both loopback addresses");
}
