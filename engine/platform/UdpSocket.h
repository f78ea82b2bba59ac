#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// An IPv4 address and port, both in host byte order.
struct Ipv4Endpoint {
  uint32_t address = 0;
  uint16_t port = 0;
  std::string ToString() const;
  bool operator==(const Ipv4Endpoint&) const = default;
};

// One IPv4 datagram socket, closed with its owner. Errors of the system
// calls are std::system_error. Not shared between threads: one thread owns
// a socket for its whole life.
class UdpSocket {
 public:
  UdpSocket();
  ~UdpSocket();
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // DNS: the first IPv4 address that the resolver gives for host (a name or
  // a dotted quad); nullopt when the lookup fails.
  static std::optional<Ipv4Endpoint> ResolveIPv4(const std::string& host, uint16_t port);

  void Bind(const Ipv4Endpoint& local);
  // After Connect the kernel drops datagrams from any other peer.
  void Connect(const Ipv4Endpoint& peer);
  Ipv4Endpoint LocalEndpoint() const;

  void Send(std::span<const uint8_t> bytes);
  void SendTo(std::span<const uint8_t> bytes, const Ipv4Endpoint& peer);
  // Waits up to timeoutMs for one datagram and returns its length (a longer
  // datagram is cut to the buffer), or nullopt when none came in time. A
  // connected socket reports a peer's "port unreachable" here as an error.
  std::optional<size_t> Receive(std::span<uint8_t> buffer, int timeoutMs, Ipv4Endpoint* from = nullptr);

  void Close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
