/*
 * Passes text to and from the referenced label; without one, reading gives an empty string and
 * setting does nothing.
 */
#include "game/toolkit/ButtonWithText.h"

std::string ButtonWithText::text() const {
  const Text* t = textObject.Get();
  return t ? t->text() : std::string();
}

void ButtonWithText::SetText(std::string value) {
  if (Text* t = textObject.Get()) t->SetText(std::move(value));
}
