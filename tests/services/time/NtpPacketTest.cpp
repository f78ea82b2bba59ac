/*
 * Checks the 48-byte time packet without any network: the request's bytes, the conversion between
 * 64-bit timestamps and UTC times, and the rules by which a reply is accepted. Replies are built
 * by the fake server's static helper from a request made here, then damaged one field at a time.
 * The same reply goes through the check and through the reader, which must agree.
 */
#include "game/services/NtpPacket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/services/time/FakeNtpServer.h"

namespace {
using DateTime = NtpPacket::DateTime;
using namespace std::chrono;

DateTime Utc(int y, unsigned m, unsigned d, int hh, int mm, int ss, int millis = 0) {
  return DateTime(sys_days(year(y) / month(m) / day(d)).time_since_epoch() + hours(hh) + minutes(mm) + seconds(ss) +
                  milliseconds(millis));
}

TEST(NtpPacket, RequestIsAVersion3ClientPacketCarryingOurTransmitTime) {
  const auto p = NtpPacket::MakeRequest(0x0123456789ABCDEFull);
  EXPECT_EQ(p.size(), 48u);
  // 0x1B is 00 011 011 in binary: no leap warning, version 3, mode 3 for a client.
  EXPECT_EQ(p[0], 0x1B);
  EXPECT_EQ(NtpPacket::ReadTimestamp(p, NtpPacket::TransmitOffset), 0x0123456789ABCDEFull);
  for (size_t i = 1; i < NtpPacket::TransmitOffset; ++i) EXPECT_EQ(p[i], 0) << "byte " << i;
}

TEST(NtpPacket, TimestampsAreReadInTheirEra) {
  struct Case {
    uint64_t ntp;
    DateTime utc;
  } cases[] = {
      {0x80000000ull << 32, Utc(1968, 1, 20, 3, 14, 8)},           // top bit set: from 1900
      {uint64_t{3975102400} << 32, Utc(2025, 12, 19, 3, 6, 40)},  // this decade
      {0xFFFFFFFFull << 32, Utc(2036, 2, 7, 6, 28, 15)},            // last second of the first era
      {uint64_t{0} << 32 | 1, Utc(2036, 2, 7, 6, 28, 16)},          // top bit clear: from 2036
      {uint64_t{1} << 32, Utc(2036, 2, 7, 6, 28, 17)},
      {(uint64_t{0x10} << 32) | 0x80000000u, Utc(2036, 2, 7, 6, 28, 32, 500)},  // half a second
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NtpPacket::ToDateTime(c.ntp), c.utc) << std::hex << c.ntp;
    // A seconds field of 0 is left out: the expected time there is the exact start of the second
    // era, whose timestamp is zero, the value a reply check treats as no time.
    if (c.ntp & 0xFFFFFFFF00000000ull) {
      EXPECT_EQ(NtpPacket::ToDateTime(NtpPacket::FromDateTime(c.utc)), c.utc);
    }
  }
}

TEST(NtpPacket, EveryMillisecondSurvivesTheRoundTrip) {
  const DateTime base = Utc(2036, 2, 7, 6, 28, 10);
  // The ten seconds cross the era change at 06:28:16, after 6000 ms. Steps of 7 share no factor
  // with 1000, so the 1429 times tried include every millisecond value from 0 to 999.
  for (int ms = 0; ms < 10000; ms += 7) {
    const DateTime t = base + milliseconds(ms);
    ASSERT_EQ(NtpPacket::ToDateTime(NtpPacket::FromDateTime(t)), t) << ms;
  }
}

TEST(NtpPacket, ReplyChecks) {
  // The extra low bits give the sent time a fraction, so the originate check has to compare more
  // than the seconds.
  const uint64_t sent = NtpPacket::FromDateTime(Utc(2026, 12, 24, 12, 0, 0)) | 0x1234u;
  const auto sentPacket = NtpPacket::MakeRequest(sent);
  const FakeNtpServer::Request request{{sentPacket.begin(), sentPacket.end()}, {}};
  // Three minutes after the sent time, so a result equal to t must come from the reply.
  const DateTime t = Utc(2026, 12, 24, 12, 3, 0);
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // Where two faults meet, the table also fixes which is reported: stratum 0 wins over leap
  // indicator 3, so a server's refusal isn't taken for a clock that is merely unsynchronised.
  struct Case {
    const char* name;
    Edit edit;
    NtpReplyCheck expected;
  } cases[] = {
      {"valid", [](auto&) {}, NtpReplyCheck::Valid},
      {"broadcast mode", [](auto& p) { p[0] = (p[0] & ~7) | 5; }, NtpReplyCheck::Valid},
      {"longer than 48 bytes", [](auto& p) { p.resize(68, 0xAA); }, NtpReplyCheck::Valid},
      {"leap warning 1", [](auto& p) { p[0] |= 1 << 6; }, NtpReplyCheck::Valid},
      {"stratum 15", [](auto& p) { p[1] = 15; }, NtpReplyCheck::Valid},
      {"47 bytes", [](auto& p) { p.resize(47); }, NtpReplyCheck::TooShort},
      {"client mode", [](auto& p) { p[0] = (p[0] & ~7) | 3; }, NtpReplyCheck::WrongMode},
      {"symmetric mode", [](auto& p) { p[0] = (p[0] & ~7) | 1; }, NtpReplyCheck::WrongMode},
      {"version 4", [](auto& p) { p[0] = (p[0] & ~(7 << 3)) | (4 << 3); }, NtpReplyCheck::WrongVersion},
      {"leap indicator 3", [](auto& p) { p[0] |= 3 << 6; }, NtpReplyCheck::Unsynchronised},
      {"stratum 0", [](auto& p) { p[1] = 0; }, NtpReplyCheck::KissOfDeath},
      {"stratum 0 with leap indicator 3", [](auto& p) { p[0] |= 3 << 6; p[1] = 0; }, NtpReplyCheck::KissOfDeath},
      {"stratum 16", [](auto& p) { p[1] = 16; }, NtpReplyCheck::BadStratum},
      {"transmit zero", [](auto& p) { NtpPacket::WriteTimestamp(p, NtpPacket::TransmitOffset, 0); },
       NtpReplyCheck::NoTransmitTime},
      {"originate zero", [](auto& p) { NtpPacket::WriteTimestamp(p, NtpPacket::OriginateOffset, 0); },
       NtpReplyCheck::NotOurRequest},
      {"originate off by one", [sent](auto& p) { NtpPacket::WriteTimestamp(p, NtpPacket::OriginateOffset, sent + 1); },
       NtpReplyCheck::NotOurRequest},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so one edit never carries over into the next.
    auto reply = FakeNtpServer::ValidReply(request, t);
    c.edit(reply);
    EXPECT_EQ(NtpPacket::Check(reply, sent), c.expected) << c.name;
    const auto read = NtpPacket::ReadReply(reply, sent);
    EXPECT_EQ(read.has_value(), c.expected == NtpReplyCheck::Valid) << c.name;
    if (read) {
      EXPECT_EQ(*read, t) << c.name;
    }
  }
}
}  // namespace
