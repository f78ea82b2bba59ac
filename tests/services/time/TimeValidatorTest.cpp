/*
 * Tests the check of the device clock against network time, from the first exchange to the result
 * handed to waiting callbacks. A validator starts its exchange as soon as it is created; the fake
 * server's reply then decides between success, a clock that is ahead and one that is behind.
 * Callbacks registered while it is requesting wait for the result, and a pause puts it back into
 * that state. The device clock stands still, so a test sets the difference through the time in the
 * reply.
 */
#include "game/services/TimeValidator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/services/TimeValidateRoutineExtensions.h"
#include "tests/services/time/NetTimeFixture.h"

namespace {
using State = TimeValidateState;
using Result = TimeValidationResult;

class TimeValidatorTest : public NetTimeFixture {
 protected:
  // The request is already on its way when this returns, unless the network is reported
  // unreachable; tests set that up beforehand.
  TimeValidator* Create() {
    validator = GameObject::Create("Validator")->AddComponent<TimeValidator>();
    return validator;
  }
  std::function<void(Result)> Record() {
    return [this](Result r) { results.push_back(r); };
  }
  TimeValidator* validator = nullptr;
  std::vector<Result> results;
};

TEST_F(TimeValidatorTest, ClockEdges) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  // The server's time is the device's time minus deviceAhead. With 6 minutes the device says 12:00
  // and the server 11:54, so the device is ahead and the result is HardwareTimeShiftLater. Exactly
  // 5 minutes passes either way, and 1 ms more fails.
  struct Case {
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
    // The next case creates its own validator, so this one must not stay alive beside it.
    Object::DestroyImmediate(validator->gameObject());
  }
}

TEST_F(TimeValidatorTest, SilentPrimaryAndAnsweringFallbackSucceedAfterOneTimeOut) {
  Create();
  ReceiveAt(primary);
  // One past the 3000 of the first attempt, which moves the exchange on to the fallback.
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
  // Read after Create, so the first worker is already counted: three attempts with two servers
  // make six exchanges, of which five are still to come.
  const long long startedBefore = NtpRequest::StartedWorkers();
  // Each time-out is five times the one before, and it applies to each server in turn. Only when
  // both have been silent does the next attempt begin.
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

TEST_F(TimeValidatorTest, OfflineFailsAtOnceWithoutAPacket) {
  // Has to come before Create, because the validator looks at reachability while it is being
  // created.
  Reachability::SetOverride(false);
  const long long started = NtpRequest::StartedWorkers();
  Create();
  EXPECT_EQ(validator->state, State::Failed);
  EXPECT_EQ(validator->result, Result::OffLine);
  EXPECT_EQ(NtpRequest::StartedWorkers(), started);
  // With the result already known there is nothing to wait for, so no handle is returned.
  EXPECT_EQ(validator->TimeValidation(Record()), nullptr);
  EXPECT_EQ(results, std::vector<Result>{Result::OffLine}) << "answered inside the call";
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
  // Removing twice, stopping a removed routine and stopping a null one must all leave the second
  // callback registered.
  first->Remove();
  TimeValidateRoutineExtensions::StopRoutine(first);
  TimeValidateRoutineExtensions::StopRoutine(nullptr);
  EXPECT_EQ(validator->waitingCallbacks(), 1u);
  primary.Reply(ReceiveAt(primary), deviceNow);
  SettleAndFrame();
  EXPECT_EQ(called, std::vector<int>{2});

  int removes = 0;
  // The handle by itself: it runs the given function on the first Remove only.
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
  // Must not be answered with the old Success, although result still holds it: the state decides
  // whether a callback waits.
  validator->TimeValidation(Record());
  EXPECT_TRUE(results.empty()) << "callbacks wait again";

  validator->OnApplicationPause(false);
  // The server is now 10 minutes ahead of the device, so a new exchange gives a different result
  // from the old one and cannot be confused with it.
  primary.Reply(ReceiveAt(primary), deviceNow + std::chrono::minutes(10));
  SettleAndFrame();
  EXPECT_EQ(validator->state, State::Failed);
  EXPECT_EQ(results, std::vector<Result>{Result::HardwareTimeShiftFaster});
}

TEST_F(TimeValidatorTest, PauseDuringAnExchangeStillTakesItsAnswer) {
  Create();
  const auto req = ReceiveAt(primary);
  validator->OnApplicationPause(true);
  // The validation routine has stopped, but the exchange it started goes on.
  EXPECT_FALSE(validator->validationRunning());
  validator->TimeValidation(Record());
  primary.Reply(req, deviceNow);
  SettleAndFrame();
  // The watcher of the stopped validation still reports its time.
  EXPECT_EQ(validator->state, State::Succeeded);
  // The callback was registered after the pause and is still served by the answer to the earlier
  // request.
  EXPECT_EQ(results, std::vector<Result>{Result::Success});
}
}  // namespace
