/*
 * Converts between key codes and their text names in both directions. Irregular names come from
 * one table that both functions search first; letters, digits and function keys are computed from
 * their position in a consecutive range. Names are case-sensitive, and anything unrecognised
 * becomes KeyCode::None or "None".
 */
#include "engine/input/KeyCode.h"

#include <utility>

namespace {
struct Named {
  KeyCode key;
  const char* name;
};
constexpr Named kNames[] = {
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::Return, "Return"}, {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"}, {KeyCode::Space, "Space"}, {KeyCode::Delete, "Delete"},
    {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"}, {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::Insert, "Insert"}, {KeyCode::Home, "Home"}, {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"}, {KeyCode::PageDown, "PageDown"}, {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightAlt, "RightAlt"}, {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::Menu, "Menu"}, {KeyCode::Mouse0, "Mouse0"}, {KeyCode::Mouse1, "Mouse1"}, {KeyCode::Mouse2, "Mouse2"},
};
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  for (const auto& n : kNames)
    if (name == n.name) return n.key;
  // Letter keys hold the lowercase character code, so "C" gives 'a' + 2 = 'c'. A lone "F" is also
  // caught here, before the function-key branch.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return static_cast<KeyCode>('a' + (name[0] - 'A'));
  if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
    return static_cast<KeyCode>('0' + (name[5] - '0'));
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return KeyCode::None;
      // "F12" builds 1, then 1 * 10 + 2 = 12, and so maps to F1 + 11. "F0" and "F13" fall out of
      // the range check below and end as None.
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
  for (const auto& n : kNames)
    if (n.key == key) return n.name;
  const int k = static_cast<int>(key);
  // Appended, not concatenated: GCC 12 misreads `"Alpha" + std::string(1, c)` (-Wrestrict).
  if (k >= 'a' && k <= 'z') return std::string(1, static_cast<char>('A' + (k - 'a')));
  // The reverse of the "Alpha" branch above: '7' gives "Alpha7".
  if (k >= '0' && k <= '9') {
    std::string name = "Alpha";
    name.push_back(static_cast<char>(k));
    return name;
  }
  if (k >= static_cast<int>(KeyCode::F1) && k <= static_cast<int>(KeyCode::F12))
  {
    std::string name = "F";
    name += std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
    return name;
  }
  // Reading this back also yields KeyCode::None, so an unnamed key does not survive the round
  // trip.
  return "None";
}
