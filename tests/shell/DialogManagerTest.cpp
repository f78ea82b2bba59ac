/*
 * Checks a static dialog queue in which one dialog shows at a time. A request made while nothing
 * shows runs its action at once; otherwise it waits until HideDialog closes the current one and
 * opens the next. The actions only record a name, so the order of the list is the order of
 * opening. The last test adds real dialog components, whose destruction can stand in for the
 * missing HideDialog call.
 */
#include "game/shell/DialogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/shell/DialogManagerParent.h"

namespace {
class DialogManagerTest : public ::testing::Test {
 protected:
  DialogManagerTest() { DialogManager::ResetAll(); }
  // The queue outlives the fixture and its actions hold this, so waiting requests must be dropped
  // while opened still exists.
  ~DialogManagerTest() override { DialogManager::ResetAll(); }
  DialogManager::Action Opens(const std::string& name) {
    // The name is captured by copy because the action may run long after the caller's string is
    // gone.
    return [this, name] { opened.push_back(name); };
  }
  std::vector<std::string> opened;
};

TEST_F(DialogManagerTest, RequestsWaitWhileADialogShowsAndOpenInOrderAsDialogsClose) {
  DialogManager::ShowDialog(Opens("A"), DialogCategory::Other);
  EXPECT_EQ(opened, (std::vector<std::string>{"A"})) << "nothing showed, so A opens at once";
  EXPECT_TRUE(DialogManager::IsShowing());
  EXPECT_FALSE(DialogManager::ExistsDialog()) << "one dialog showing and none waiting";

  DialogManager::ShowDialog(Opens("B"), DialogCategory::Other);
  DialogManager::ShowDialog(Opens("C"), DialogCategory::Other);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(DialogManager::ExistsDialog());

  // One call both closes A and opens B, so the showing flag is still set afterwards. It only drops
  // at the third call, when C closes and nobody waits.
  DialogManager::HideDialog();
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(DialogManager::IsShowing()) << "B is showing now";
  DialogManager::HideDialog();
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(DialogManager::ExistsDialog());
  DialogManager::HideDialog();
  EXPECT_FALSE(DialogManager::IsShowing());
  EXPECT_EQ(opened.size(), 3u);

  DialogManager::ShowDialog(Opens("D"), DialogCategory::Other);
  EXPECT_EQ(opened.back(), "D") << "idle again: the next request opens at once";
}

TEST_F(DialogManagerTest, FastestRequestJumpsTheQueueButNeverTheShowingDialog) {
  DialogManager::ShowDialogFastest(Opens("A"), DialogCategory::Other);
  EXPECT_EQ(opened, (std::vector<std::string>{"A"}));
  DialogManager::ShowDialog(Opens("B"), DialogCategory::Other);
  DialogManager::ShowDialog(Opens("C"), DialogCategory::Other);
  // Goes in front of the waiting requests, turning B, C into Urgent, B, C. A is already showing
  // and stays untouched.
  DialogManager::ShowDialogFastest(Opens("Urgent"), DialogCategory::Other);
  EXPECT_EQ(opened.size(), 1u);
  for (int i = 0; i < 3; ++i) DialogManager::HideDialog();
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "Urgent", "B", "C"}));
}

TEST_F(DialogManagerTest, ShowActionThatQueuesAnotherKeepsBothRequests) {
  DialogManager::ShowDialog(Opens("A"), DialogCategory::Other);
  DialogManager::ShowDialog(
      [this] {
        opened.push_back("B");
        // Runs inside the HideDialog that opens B, so B must have left the queue by now. With B
        // still at the front, FromB would be put before it, and taking off the front afterwards
        // would lose FromB and open B a second time.
        DialogManager::ShowDialogFastest(Opens("FromB"), DialogCategory::Other);
      },
      DialogCategory::Other);
  DialogManager::ShowDialog(Opens("C"), DialogCategory::Other);
  for (int i = 0; i < 3; ++i) DialogManager::HideDialog();
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "B", "FromB", "C"}));
}

TEST_F(DialogManagerTest, RemoveAllKeepsTheShowingFlagAndResetAllClearsIt) {
  DialogManager::ShowDialog(Opens("A"), DialogCategory::Other);
  DialogManager::ShowDialog(Opens("B"), DialogCategory::Other);
  // Drops the waiting B but not the showing state, because A is still open and will call
  // HideDialog later.
  DialogManager::RemoveAllCallback();
  EXPECT_FALSE(DialogManager::ExistsDialog());
  EXPECT_TRUE(DialogManager::IsShowing());
  DialogManager::ShowDialog(Opens("C"), DialogCategory::Other);
  EXPECT_EQ(opened.size(), 1u) << "still showing: C waits";

  DialogManager::ResetAll();
  EXPECT_FALSE(DialogManager::IsShowing());
  EXPECT_FALSE(DialogManager::ExistsDialog());
  EXPECT_EQ(opened.size(), 1u) << "a reset opens nothing";
  // Would open C if the reset had left it in the queue.
  DialogManager::HideDialog();
  EXPECT_EQ(opened.size(), 1u) << "C went with the reset";
}

// Adds nothing of its own, so what happens on waking and on destruction comes from the base class
// alone.
class TestDialog : public DialogManagerParent {};

// A dialog object that goes away without its close (its scene unloaded by a
// load of Main) no longer holds the queue: before, every later request waited.
TEST_F(DialogManagerTest, ADialogThatGoesWithoutClosingCountsAsClosedButOnlyOnce) {
  // Needed only here, since the other tests call static functions and make no game objects.
  Engine engine;
  auto wake = [] { return GameObject::Create("Dialog")->AddComponent<TestDialog>(); };
  auto gone = [](TestDialog* d) { Object::DestroyImmediate(d->gameObject()); };

  // Nothing waits: nothing shows after it goes, and the next request opens at once.
  DialogManager::ShowDialog(Opens("A"), DialogCategory::Other);
  // Wakes while A shows, so it is taken for A, and its destruction ends A with an empty queue
  // behind it.
  gone(wake());
  EXPECT_FALSE(DialogManager::IsShowing());
  DialogManager::ShowDialog(Opens("B"), DialogCategory::Other);
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "B"}));

  // A request waits: it opens when the showing dialog goes.
  TestDialog* b = wake();
  DialogManager::ShowDialog(Opens("C"), DialogCategory::Other);
  // b woke while B was showing, so destroying it counts as B's close and opens C.
  gone(b);
  EXPECT_EQ(opened, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(DialogManager::IsShowing());

  // Closed the usual way first: going afterwards opens nothing more.
  TestDialog* c = wake();
  DialogManager::ShowDialog(Opens("D"), DialogCategory::Other);
  DialogManager::ShowDialog(Opens("E"), DialogCategory::Other);
  // Closes C and opens D, which must also end the tie between c and the showing dialog. Otherwise
  // destroying c below would count as a close of D and let E open too early.
  DialogManager::HideDialog();
  EXPECT_EQ(opened.back(), "D");
  gone(c);
  EXPECT_EQ(opened.back(), "D") << "E still waits for D";

  // Only the first dialog to wake while one shows is that dialog; one woken
  // while nothing shows is none.
  TestDialog* d = wake();
  // D is already represented by d, so this second one gets no tie and its destruction leaves E
  // waiting.
  TestDialog* other = wake();
  gone(other);
  EXPECT_EQ(opened.back(), "D");
  gone(d);
  EXPECT_EQ(opened.back(), "E");
  DialogManager::HideDialog();
  EXPECT_FALSE(DialogManager::IsShowing());
  // Wakes with nothing showing, and F opening later must not adopt it.
  TestDialog* stray = wake();
  DialogManager::ShowDialog(Opens("F"), DialogCategory::Other);
  gone(stray);
  EXPECT_TRUE(DialogManager::IsShowing()) << "F shows; the stray one was never it";
}
}  // namespace
