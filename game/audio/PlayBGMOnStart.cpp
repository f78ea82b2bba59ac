/*
 * Asks the sound manager for the track, or does nothing without one.
 */
#include "game/audio/PlayBGMOnStart.h"

#include "game/audio/SoundManager.h"

void PlayBGMOnStart::Start() {
  if (auto* sm = SoundManager::Instance()) sm->PlayBGM(filePath, volume);
}
