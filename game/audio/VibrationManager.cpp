/*
 * Loads the vibration switch once at creation, keeps it in memory, and forwards each play request
 * to the host only while it is on.
 */
#include "game/audio/VibrationManager.h"

#include "engine/core/Log.h"
#include "game/audio/NativeUtils.h"
#include "game/data/Const.h"
#include "game/data/VeltaStorageManager.h"

void VibrationManager::Awake() {
  // The stored setting is read only when CheckInstance returns false.
  if (CheckInstance()) return;
  try {
    isEnable = VeltaStorageManager::LoadOrDefault<bool>(VeltaStorageFilename::Settings_Data, Const::VibrationTag, true);
  } catch (const std::exception& e) {
    // An unreadable value must not stop creation, so it is logged and vibration stays on.
    Log::Warning("Settings_Data: \"" + Const::VibrationTag + "\" unreadable (" + e.what() + "); using the default");
    isEnable = true;
  }
}

void VibrationManager::SaveEnable(bool enable) {
  // Storage comes first: if Save throws, the switch in memory keeps its old value.
  VeltaStorageManager::Save<bool>(VeltaStorageFilename::Settings_Data, Const::VibrationTag, enable);
  isEnable = enable;
}

void VibrationManager::PlayVibrationOnce() {
  if (isEnable) NativeUtils::PlayVibrationOnce();
}
void VibrationManager::PlayVibrationOnceStrong() {
  if (isEnable) NativeUtils::PlayVibrationOnceStrong();
}
void VibrationManager::PlayVibrationOnceWeak() {
  if (isEnable) NativeUtils::PlayVibrationOnceWeak();
}
void VibrationManager::PlayVibrationDoubleStrong() {
  if (isEnable) NativeUtils::PlayVibrationDoubleStrong();
}
void VibrationManager::PlayVibrationDoubleWeak() {
  if (isEnable) NativeUtils::PlayVibrationDoubleWeak();
}
void VibrationManager::PlayVibrationTriple() {
  if (isEnable) NativeUtils::PlayVibrationTriple();
}
void VibrationManager::PlayVibration(VibrationType vibrationType) {
  if (isEnable) NativeUtils::PlayVibration(vibrationType);
}
