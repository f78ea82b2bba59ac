/*
 * Checks that the debug panel stays hidden until a key reveals the button that opens it, and that
 * its named text lines can be added, replaced and removed. The helpers start from the one active
 * object, DebugOptionButton, and reach the hidden button and panel through its fields. The lines
 * belong to DebugOptionManager itself, so the second test needs no launched game.
 */
#include "game/play/DebugOption.h"

#include "engine/ui/EventSystem.h"
#include "tests/game/GameFixture.h"

namespace {
using T = InputEvent::Type;

class DebugOptionTest : public GameFixture {
 protected:
  // The release is a copy of the press, so both carry the same key. Two frames then run before the
  // caller looks at the result.
  void Key(KeyCode k) {
    InputEvent down;
    down.type = T::KeyDown;
    down.key = k;
    InputEvent up = down;
    up.type = T::KeyUp;
    Push({down});
    Push({up});
    Frames(2);
  }
  DebugOptionButton* Switch() const { return FindObjectOfType<DebugOptionButton>(); }
  // Inactive objects are not found by type, so go through the switch.
  GameObject* Panel() const { return Switch()->debugOptionManager->gameObject(); }
  GameObject* OpenButton() const { return Switch()->debugButton->gameObject(); }
  void TapOn(GameObject* go) {
    // Takes the object's position as the screen point to tap, which suits UI whose canvas units
    // are pixels.
    const Vector3 p = go->transform()->position();
    Tap(p.x, p.y);
  }
};

TEST_F(DebugOptionTest, PanelIsHiddenUntilTheDeveloperKeyAndShowsPlayLines) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NE(Switch(), nullptr);
  // The helpers follow these two references without a check, so they are asserted first.
  ASSERT_TRUE(Switch()->debugButton);
  ASSERT_TRUE(Switch()->debugOptionManager);
  EXPECT_FALSE(OpenButton()->activeInHierarchy()) << "a player never sees it";
  EXPECT_FALSE(Panel()->activeInHierarchy());

  // The key brings up just the button; the panel still needs a tap on it.
  Key(DebugOptionButton::DeveloperKey);
  ASSERT_TRUE(OpenButton()->activeInHierarchy());
  EXPECT_FALSE(Panel()->activeInHierarchy());
  TapOn(OpenButton());
  ASSERT_TRUE(Panel()->activeInHierarchy());
  EXPECT_EQ(gm()->gameState(), GameState::Title) << "the tap on the button does not start play";
  // Gives the open panel a frame to fill in its text before it is read.
  Frames(1);
  const std::string shown = Switch()->debugOptionManager->infoText->text();
  EXPECT_NE(shown.find("stage: 1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("state: Title"), std::string::npos) << shown;

  TapOn(Switch()->debugOptionManager->backButton->gameObject());
  EXPECT_FALSE(Panel()->activeInHierarchy()) << "closed by its back button";
  TapOn(OpenButton());
  ASSERT_TRUE(Panel()->activeInHierarchy());
  // Pressed while the panel is open, the key has to hide both, or the panel would remain with no
  // button to reopen it.
  Key(DebugOptionButton::DeveloperKey);
  EXPECT_FALSE(OpenButton()->activeInHierarchy());
  EXPECT_FALSE(Panel()->activeInHierarchy()) << "leaving developer mode closes the panel";
}

TEST_F(DebugOptionTest, LinesAddedElsewhereAppearReplaceAndGo) {
  // A line is a name with a function, and LinesText puts the function's result after the name.
  // Adding the same name again replaces the function.
  DebugOptionManager::AddLine("clock", [] { return std::string("checked"); });
  EXPECT_NE(DebugOptionManager::LinesText().find("clock: checked"), std::string::npos);
  DebugOptionManager::AddLine("clock", [] { return std::string("late"); });
  const std::string text = DebugOptionManager::LinesText();
  EXPECT_NE(text.find("clock: late"), std::string::npos);
  EXPECT_EQ(text.find("clock: checked"), std::string::npos) << "one line per name";
  // The lines are static, so one left here would show up in later tests.
  DebugOptionManager::RemoveLine("clock");
  EXPECT_EQ(DebugOptionManager::LinesText().find("clock"), std::string::npos);
  // Outside a game the play lines still read safely.
  EXPECT_NE(DebugOptionManager::LinesText().find("state: -"), std::string::npos);
}
}  // namespace
