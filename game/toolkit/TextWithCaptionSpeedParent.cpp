/*
 * Reveals a caption by real time: BeginChangingCaption stores the text and the start, Update turns
 * the time passed into a character count for UpdateText, and ImmidiateEnd finishes and notifies.
 */
#include "game/toolkit/TextWithCaptionSpeedParent.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void TextWithCaptionSpeedParent::BeginChangingCaption(const std::string& caption, std::function<void()> callback) {
  isChangingCaption_ = true;
  currentText_ = caption;
  if (callback) pending_.push_back(std::move(callback));
  textLength_ = CaptionLength(caption);
  timeUntilDisplay_ = intervalForCharacterDisplay * static_cast<float>(textLength_);
  // Holds the moment of the start, not a duration.
  timeElapsed_ = Time::realtimeSinceStartup();
  // Matches no count, so the first Update draws even 0 characters.
  lastUpdateCharacter_ = -1;
}

void TextWithCaptionSpeedParent::Update() {
  if (!isChangingCaption_) return;
  const float elapsed = Time::realtimeSinceStartup() - timeElapsed_;
  // No time to spend (an empty caption, or no interval): all at once.
  const float progress = timeUntilDisplay_ > 0.0f ? Mathf::Clamp01(elapsed / timeUntilDisplay_) : 1.0f;
  // Ten characters at 0.05 s take 0.5 s; after 0.26 s progress is 0.52 and n is 5.
  const int n = static_cast<int>(progress * static_cast<float>(textLength_));
  if (n == lastUpdateCharacter_) return;
  UpdateText(currentText_, n);
  lastUpdateCharacter_ = n;
  if (n >= textLength_) ImmidiateEnd();
}

void TextWithCaptionSpeedParent::ImmidiateEnd() {
  isChangingCaption_ = false;
  // Taken first: a callback may begin the next caption and register anew.
  std::vector<std::function<void()>> callbacks;
  callbacks.swap(pending_);
  onEndChangingCaption.Invoke();
  for (auto& cb : callbacks) cb();
  // If a callback began another caption, currentText_ is already the new one and would appear
  // whole.
  if (!isChangingCaption_) SetText(currentText_);
}

void TextWithCaptionSpeedParent::OnEnable() {
  Text::OnEnable();
  if (beginOnEnable) BeginChangingCaption();
}
