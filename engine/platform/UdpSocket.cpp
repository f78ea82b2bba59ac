/*
 * Owns one IPv4 datagram socket descriptor, from its creation in the constructor to its closing.
 * Endpoints hold host byte order, and the two conversion helpers swap to and from network order at
 * the system calls. Socket errors leave through Fail as exceptions, while a failed lookup or a
 * time-out comes back as nullopt.
 */
#include "engine/platform/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace {
// Reads errno, so it must run straight after the failing call, before another call can overwrite
// it.
[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

sockaddr_in ToSockaddr(const Ipv4Endpoint& e) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(e.address);
  a.sin_port = htons(e.port);
  return a;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& a) { return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)}; }
}  // namespace

std::string Ipv4Endpoint::ToString() const {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ":" + std::to_string(port);
}

UdpSocket::UdpSocket() {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) Fail("socket");
}

UdpSocket::~UdpSocket() { Close(); }

// Leaving -1 behind keeps a single owner: the moved-from socket's destructor then closes nothing.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::optional<Ipv4Endpoint> UdpSocket::ResolveIPv4(const std::string& host, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
  // The cast holds because the hints admit only AF_INET results; the address is copied out before
  // the list is freed.
  Ipv4Endpoint e = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(list->ai_addr));
  ::freeaddrinfo(list);
  // The lookup was given no service, so the caller's port is filled in here.
  e.port = port;
  return e;
}

void UdpSocket::Bind(const Ipv4Endpoint& local) {
  const sockaddr_in a = ToSockaddr(local);
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) Fail("bind");
}

void UdpSocket::Connect(const Ipv4Endpoint& peer) {
  const sockaddr_in a = ToSockaddr(peer);
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) Fail("connect");
}

Ipv4Endpoint UdpSocket::LocalEndpoint() const {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // After binding to port 0, this is how the port picked by the kernel becomes known.
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) Fail("getsockname");
  return FromSockaddr(a);
}

void UdpSocket::Send(std::span<const uint8_t> bytes) {
  if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) Fail("send");
}

void UdpSocket::SendTo(std::span<const uint8_t> bytes, const Ipv4Endpoint& peer) {
  const sockaddr_in a = ToSockaddr(peer);
  if (::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a) !=
      static_cast<ssize_t>(bytes.size()))
    Fail("sendto");
}

std::optional<size_t> UdpSocket::Receive(std::span<uint8_t> buffer, int timeoutMs, Ipv4Endpoint* from) {
  pollfd p{fd_, POLLIN, 0};
  int ready;
  do {
    // A timeoutMs of 0 only checks, and a negative one waits without limit.
    ready = ::poll(&p, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) Fail("poll");
  if (ready == 0) return std::nullopt;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t n;
  do {
    n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&a), &len);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail("recv");
  if (from) *from = FromSockaddr(a);
  // Zero is a real result, an empty datagram, and differs from the nullopt of a time-out.
  return static_cast<size_t>(n);
}

void UdpSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting makes a second Close harmless; otherwise it could close a descriptor number the
  // system has since reused.
  fd_ = -1;
}
