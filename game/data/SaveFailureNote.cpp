/*
 * Matches the note object's active state to the last save's outcome, calling SetActive only on a
 * change.
 */
#include "game/data/SaveFailureNote.h"

#include "game/data/GameDataManager.h"

void SaveFailureNote::Show() {
  GameObject* go = note.Get();
  const bool failed = GameDataManager::lastSaveFailed();
  if (go && go->activeSelf() != failed) go->SetActive(failed);
}
