/*
 * Checks how the device clock is judged against network time, from the validator's creation to the
 * result it stores, reports and logs. Creating the component online already starts an exchange;
 * TimeValidation adds a callback to it, or answers inside the call when the check has already
 * failed offline. The fake servers answer with times relative to deviceNow, so the size and sign
 * of the difference decide the result. Silence leads through three attempts, each over both
 * servers. Between attempts a test runs one more frame, because the validation routine has to see
 * that an exchange ended before it starts the next.
 */
#include "game/services/TimeValidator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/TimeValidateRoutineExtensions.h"
#include "tests/services/time/NetTimeFixture.h"

namespace {
using State = TimeValidateState;
using Result = TimeValidationResult;

class TimeValidatorTest : public NetTimeFixture {
 protected:
  // The exchange begins inside this call, so reachability has to be set before it. Afterwards a
  // test can go straight to receiving the primary's packet.
  TimeValidator* Create() {
    validator = GameObject::Create("Validator")->AddComponent<TimeValidator>();
    return validator;
  }
  // Appends every result, so a callback that is called twice leaves two entries and fails the
  // comparison.
  std::function<void(Result)> Record() {
    return [this](Result r) { results.push_back(r); };
  }
  TimeValidator* validator = nullptr;
  std::vector<Result> results;
};

TEST_F(TimeValidatorTest, ClockEdges) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  struct Case {
    // Positive when the device clock is ahead of the network. The server answers deviceNow minus
    // this value: 6 minutes give a network time 6 minutes behind the device and
    // HardwareTimeShiftLater, and -6 minutes give HardwareTimeShiftFaster. The limit itself is
    // allowed, so exactly 5 minutes either way succeed and one millisecond more fails.
    ms deviceAhead;
    State state;
    Result result;
  } cases[] = {
      {minutes(4) + seconds(59), State::Succeeded, Result::Success},
      {minutes(5), State::Succeeded, Result::Success},
      {-minutes(5), State::Succeeded, Result::Success},
      {minutes(5) + ms(1), State::Failed, Result::HardwareTimeShiftLater},
      {minutes(6), State::Failed, Result::HardwareTimeShiftLater},
      {-minutes(6), State::Failed, Result::HardwareTimeShiftFaster},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deviceAhead.count());
    results.clear();
    Create();
    EXPECT_EQ(validator->state, State::Requesting);
    validator->TimeValidation(Record());
    primary.Reply(ReceiveAt(primary), deviceNow - c.deviceAhead);
    SettleAndFrame();
    EXPECT_EQ(validator->state, c.state);
    EXPECT_EQ(validator->result, c.result);
    EXPECT_EQ(results, std::vector<Result>{c.result});
    engine->RunFrame();  // the routine that waited for the exchange ends
    EXPECT_FALSE(validator->validationRunning());
    Object::DestroyImmediate(validator->gameObject());
  }
}

TEST_F(TimeValidatorTest, SilentPrimaryAndAnsweringFallbackSucceedAfterOneTimeOut) {
  Create();
  ReceiveAt(primary);
  TickAndFrame(3001);
  fallback.Reply(ReceiveAt(fallback), deviceNow);
  SettleAndFrame();
  EXPECT_EQ(validator->state, State::Succeeded);
  EXPECT_EQ(validator->result, Result::Success);
  EXPECT_FALSE(primary.Receive(0)) << "no second attempt after an answer";
}

TEST_F(TimeValidatorTest, BothSilentTimeOutAfterThreeAttemptsOfGrowingLength) {
  Create();
  validator->TimeValidation(Record());
  // Taken after Create, which has already started the first worker, so only the five later ones
  // are counted.
  const long long startedBefore = NtpRequest::StartedWorkers();
  // Each attempt waits five times as long as the one before, and the wait applies to each server
  // separately. A check that nobody answers therefore takes 2 x (3000 + 15000 + 75000) ms, plus
  // the one millisecond that ends each of the six exchanges.
  for (int timeout : {3000, 15000, 75000}) {
    SCOPED_TRACE(timeout);
    for (FakeNtpServer* server : {&primary, &fallback}) {
      ReceiveAt(*server);
      TickAndFrame(timeout);  // exactly the time-out: still waiting
      EXPECT_EQ(validator->state, State::Requesting);
      TickAndFrame(1);
    }
    engine->RunFrame();  // the validation routine sees the attempt end
  }
  EXPECT_EQ(validator->state, State::Failed);
  EXPECT_EQ(validator->result, Result::TimeOut);
  EXPECT_EQ(results, std::vector<Result>{Result::TimeOut});
  EXPECT_EQ(NtpRequest::StartedWorkers() - startedBefore, 5) << "six exchanges, the first started at creation";
  EXPECT_FALSE(primary.Receive(0));
}

TEST_F(TimeValidatorTest, KissOfDeathPrimaryIsNotAskedByLaterAttempts) {
  Create();
  validator->TimeValidation(Record());
  const auto kissed = ReceiveAt(primary);
  primary.Send(kissed, FakeNtpServer::KissOfDeath(kissed));
  SettleAndFrame();
  // The kiss already moved the first attempt on to the fallback, so its 3000 ms are spent there.
  // The later attempts begin with the fallback, which makes one packet and one time-out per round.
  for (int timeout : {3000, 15000, 75000}) {
    SCOPED_TRACE(timeout);
    ReceiveAt(fallback);  // and never answered
    EXPECT_FALSE(primary.Receive(0)) << "the primary was asked again";
    TickAndFrame(timeout + 1);
    engine->RunFrame();  // the validation routine sees the attempt end
  }
  EXPECT_EQ(results, std::vector<Result>{Result::TimeOut}) << "one time-out per attempt, not two";
  EXPECT_FALSE(primary.Receive(0));
}

// One debug line per outcome, and the panel's line while waiting and after.
TEST_F(TimeValidatorTest, EachOutcomeIsOneDebugLineAndThePanelShowsRequestingWhileWaiting) {
  using std::chrono::minutes;
  struct Case {
    const char* name;
    // Whether this is set also decides reachability below, so the offline case needs no flag of
    // its own.
    std::function<void()> answer;  // empty: offline
    // Compared as a prefix, so a case can leave out the end of the line.
    const char* line;                                // start of the debug line
    const char* panel;
  } cases[] = {
      {"in time", [this] { primary.Reply(ReceiveAt(primary), deviceNow - ms(2500)); },
       "time check: Success (device clock 2.5 s ahead of the network time)", "Succeeded Success"},
      {"device ahead",
       [this] { primary.Reply(ReceiveAt(primary), deviceNow - minutes(6)); },
       "time check: HardwareTimeShiftLater (device clock 360.0 s ahead of", "Failed HardwareTimeShiftLater"},
      {"device behind",
       [this] { primary.Reply(ReceiveAt(primary), deviceNow + minutes(6)); },
       "time check: HardwareTimeShiftFaster (device clock 360.0 s behind", "Failed HardwareTimeShiftFaster"},
      {"nobody answers",
       [this] {
         // Plays out the whole silence: three attempts over two servers, with a frame after each
         // pair so that the next attempt can start.
         for (int timeout : {3000, 15000, 75000}) {
           for (FakeNtpServer* server : {&primary, &fallback}) {
             ReceiveAt(*server);
             TickAndFrame(timeout + 1);
           }
           engine->RunFrame();
         }
       },
       "time check: TimeOut", "Failed TimeOut"},
      {"offline", {}, "time check: OffLine", "Failed OffLine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases logged lines with the same prefix; they have to go before this case's single
    // line can be counted.
    Log::Clear();
    // An empty std::function converts to false, which takes the device offline. This comes before
    // Create because an offline validator settles its result during creation.
    Reachability::SetOverride(static_cast<bool>(c.answer));
    Create();
    if (c.answer) {
      engine->RunFrame();
      EXPECT_EQ(TimeValidator::DebugLine(), "Requesting");
      c.answer();
      SettleAndFrame();
    }
    EXPECT_EQ(TimeValidator::DebugLine(), c.panel);
    std::vector<std::string> lines;
    // Searching backwards from position 0 can only match at the start, so rfind serves as a
    // starts-with test here and in the prefix check below.
    for (const auto& e : Log::Recent())
      if (e.text.rfind("time check: ", 0) == 0) {
        EXPECT_EQ(e.level, LogLevel::Debug) << e.text;
        lines.push_back(e.text);
      }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    Object::DestroyImmediate(validator->gameObject());
  }
}

TEST_F(TimeValidatorTest, OfflineFailsAtOnceWithoutAPacket) {
  Reachability::SetOverride(false);
  const long long started = NtpRequest::StartedWorkers();
  Create();
  EXPECT_EQ(validator->state, State::Failed);
  EXPECT_EQ(validator->result, Result::OffLine);
  EXPECT_EQ(NtpRequest::StartedWorkers(), started);
  // No handle comes back because the callback has already run and nothing is left to remove.
  EXPECT_EQ(validator->TimeValidation(Record()), nullptr);
  EXPECT_EQ(results, std::vector<Result>{Result::OffLine}) << "answered inside the call";
  // Gives an exchange started by mistake a frame to show itself before the primary is polled.
  engine->RunFrame();
  EXPECT_FALSE(primary.Receive(0));
}

TEST_F(TimeValidatorTest, RemovedCallbackIsNotCalledAndASecondRemoveDoesNothing) {
  Create();
  std::vector<int> called;
  auto first = validator->TimeValidation([&](Result) { called.push_back(1); });
  auto second = validator->TimeValidation([&](Result) { called.push_back(2); });
  ASSERT_NE(first, nullptr);
  first->Remove();
  first->Remove();
  TimeValidateRoutineExtensions::StopRoutine(first);
  TimeValidateRoutineExtensions::StopRoutine(nullptr);
  // Two removals and a StopRoutine on the same handle took away one callback. The second callback
  // must survive them.
  EXPECT_EQ(validator->waitingCallbacks(), 1u);
  primary.Reply(ReceiveAt(primary), deviceNow);
  SettleAndFrame();
  EXPECT_EQ(called, std::vector<int>{2});

  int removes = 0;
  // Tests the handle without a validator: its action runs on the first Remove and not again.
  TimeValidateRoutine handle([&] { ++removes; });
  handle.Remove();
  handle.Remove();
  EXPECT_EQ(removes, 1);
}

TEST_F(TimeValidatorTest, PauseStopsTheValidationAndReturnStartsANewOne) {
  Create();
  primary.Reply(ReceiveAt(primary), deviceNow);
  SettleAndFrame();
  ASSERT_EQ(validator->state, State::Succeeded);

  validator->OnApplicationPause(true);
  EXPECT_EQ(validator->state, State::Requesting);
  EXPECT_EQ(validator->result, Result::Success) << "the last result stays";
  // Registered during the pause, so it has to be kept until the validation started on return has
  // its answer.
  validator->TimeValidation(Record());
  EXPECT_TRUE(results.empty()) << "callbacks wait again";

  validator->OnApplicationPause(false);
  // Ten minutes ahead of the device gives a result other than the earlier Success, so the
  // callback's value can only come from the new exchange.
  primary.Reply(ReceiveAt(primary), deviceNow + std::chrono::minutes(10));
  SettleAndFrame();
  EXPECT_EQ(validator->state, State::Failed);
  EXPECT_EQ(results, std::vector<Result>{Result::HardwareTimeShiftFaster});
}

TEST_F(TimeValidatorTest, PauseDuringAnExchangeStillTakesItsAnswer) {
  Create();
  const auto req = ReceiveAt(primary);
  validator->OnApplicationPause(true);
  // The pause ends the validation routine but not the exchange, whose watcher can still deliver
  // the answer sent below.
  EXPECT_FALSE(validator->validationRunning());
  validator->TimeValidation(Record());
  primary.Reply(req, deviceNow);
  SettleAndFrame();
  // The watcher of the stopped validation still reports its time.
  EXPECT_EQ(validator->state, State::Succeeded);
  EXPECT_EQ(results, std::vector<Result>{Result::Success});
}
}  // namespace
