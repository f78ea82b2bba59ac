/*
 * Keeps one process-wide list of named text sources and shows it in a panel that a developer key
 * makes reachable. AddLine and RemoveLine edit the list, and LinesText calls each source anew
 * whenever the panel updates. DebugOptionButton sits in front: the key flips developer mode, the
 * mode shows or hides the button, and the button toggles the panel.
 */
#include "game/play/DebugOption.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/play/GameManager.h"

namespace {
struct Line {
  std::string name;
  DebugOptionManager::LineSource source;
};

// The play lines every panel starts with; other subsystems add theirs.
std::vector<Line> DefaultLines() {
  return {
      {"stage", [] { return std::to_string(GameDataManager::GameData().stage); }},
      {"skin", [] { return std::to_string(GameDataManager::GameData().skinId); }},
      {"state",
       [] {
         // The manager may not exist when the panel is open, so its absence prints a dash.
         return GameManager::ExistsInstance() ? std::string(EnumToString(GameManager::Instance()->gameState()))
                                              : std::string("-");
       }},
  };
}

// Built on first use, so a line may be added at any time, even during static initialisation, and
// still lands after the defaults.
std::vector<Line>& Lines() {
  static std::vector<Line> lines = DefaultLines();
  return lines;
}
}  // namespace

void DebugOptionManager::AddLine(const std::string& name, LineSource source) {
  for (Line& l : Lines())
    if (l.name == name) {
      // Replacing in place keeps the line's position in the panel and prevents duplicate names.
      l.source = std::move(source);
      return;
    }
  Lines().push_back({name, std::move(source)});
}

void DebugOptionManager::RemoveLine(const std::string& name) {
  auto& lines = Lines();
  std::erase_if(lines, [&](const Line& l) { return l.name == name; });
}

std::string DebugOptionManager::LinesText() {
  std::string out;
  // A source must not add or remove lines: that would change the vector while this loop walks it.
  for (const Line& l : Lines()) {
    if (!out.empty()) out += '\n';
    out += l.name + ": " + (l.source ? l.source() : std::string());
  }
  return out;
}

void DebugOptionManager::Awake() {
  if (Button* b = backButton.Get()) {
    // The listener holds a Ref and resolves it at each click, so it does nothing when the panel no
    // longer resolves.
    const Ref<GameObject> panel = gameObject();
    b->onClick().AddListener([panel] {
      if (GameObject* p = panel.Get()) p->SetActive(false);
    });
  }
}

void DebugOptionManager::Update() {
  if (Text* t = infoText.Get()) t->SetText(LinesText());
}

void DebugOptionButton::Awake() {
  SetDeveloperMode(false);
  if (Button* b = debugButton.Get()) {
    const Ref<DebugOptionManager> manager = debugOptionManager;
    b->onClick().AddListener([manager] {
      if (DebugOptionManager* m = manager.Get()) m->gameObject()->SetActive(!m->gameObject()->activeSelf());
    });
  }
}

void DebugOptionButton::SetDeveloperMode(bool on) {
  developerMode_ = on;
  if (Button* b = debugButton.Get()) b->gameObject()->SetActive(on);
  // Leaving developer mode closes the panel too.
  if (!on)
    if (DebugOptionManager* m = debugOptionManager.Get()) m->gameObject()->SetActive(false);
}

void DebugOptionButton::Update() {
  if (Input::GetKeyDown(DeveloperKey)) SetDeveloperMode(!developerMode_);
}
