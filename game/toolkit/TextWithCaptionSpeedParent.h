#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneEvent.h"
#include "engine/ui/Text.h"

// A text that reveals its caption one character at a time on the real clock,
// so it goes on while the game's time scale is 0. Characters are whole code
// points, never a part of one; subclasses say how many there are and how a
// partly revealed caption reads.
class TextWithCaptionSpeedParent : public Text {
 public:
  SceneEvent<> onEndChangingCaption;
  float intervalForCharacterDisplay = 0.05f;
  // Starts revealing the text it shows each time it is enabled.
  bool beginOnEnable = false;

  bool IsChangingCaption() const { return isChangingCaption_; }
  float TimeUnitlDisplay() const { return timeUntilDisplay_; }

  void BeginChangingCaption() { BeginChangingCaption(text()); }
  void BeginChangingCaption(const std::string& caption) { BeginChangingCaption(caption, nullptr); }
  void BeginChangingCaption(float interval) { BeginChangingCaption(text(), interval); }
  void BeginChangingCaption(std::function<void()> callback) { BeginChangingCaption(text(), std::move(callback)); }
  void BeginChangingCaption(const std::string& caption, float interval) {
    intervalForCharacterDisplay = interval;
    BeginChangingCaption(caption);
  }
  void BeginChangingCaption(const std::string& caption, float interval, std::function<void()> callback) {
    intervalForCharacterDisplay = interval;
    BeginChangingCaption(caption, std::move(callback));
  }
  void BeginChangingCaption(float interval, std::function<void()> callback) {
    BeginChangingCaption(text(), interval, std::move(callback));
  }
  // The callback runs once, at the next end of revealing (with every other
  // callback registered since the last end).
  void BeginChangingCaption(const std::string& caption, std::function<void()> callback);
  void ImmidiateEnd();

  void OnEnable() override;
  void Update() override;

  template <class F>
  static void Fields(F& f) {
    Text::Fields(f);
    f.Add("onEndChangingCaption", &TextWithCaptionSpeedParent::onEndChangingCaption);
    f.Add("intervalForCharacterDisplay", &TextWithCaptionSpeedParent::intervalForCharacterDisplay);
    f.Add("beginOnEnable", &TextWithCaptionSpeedParent::beginOnEnable);
    f.Method("BeginChangingCaption", static_cast<void (TextWithCaptionSpeedParent::*)(const std::string&)>(
                                         &TextWithCaptionSpeedParent::BeginChangingCaption));
    f.Method("ImmidiateEnd", &TextWithCaptionSpeedParent::ImmidiateEnd);
  }

 protected:
  // Shows caption with its first displayCharacterCount characters revealed.
  virtual void UpdateText(const std::string& caption, int displayCharacterCount) = 0;
  // The characters that revealing counts.
  virtual int CaptionLength(const std::string& caption) const = 0;

 private:
  bool isChangingCaption_ = false;
  float timeUntilDisplay_ = 0.0f;
  std::string currentText_;
  float timeElapsed_ = 1.0f;
  int lastUpdateCharacter_ = -1;
  int textLength_ = 0;
  std::vector<std::function<void()>> pending_;
};
