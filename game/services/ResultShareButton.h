#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The result panel's "Share" control: takes a screenshot with the panel's
// controls hidden, shares it with the message, and shows a short note that
// says where the picture went.
class ResultShareButton : public Behaviour {
 public:
  Ref<Button> button;
  std::vector<Ref<GameObject>> hideDuringCapture;  // the panel's controls
  Ref<Text> note;
  std::string message = "Stage cleared in pathpaw!";
  float noteSeconds = 4.0f;  // real seconds the note stays

  void Awake() override;
  void Share();
  bool busy() const { return busy_; }

  template <class F>
  static void Fields(F& f) {
    f.Add("button", &ResultShareButton::button);
    f.Add("hideDuringCapture", &ResultShareButton::hideDuringCapture);
    f.Add("note", &ResultShareButton::note);
    f.Add("message", &ResultShareButton::message);
    f.Add("noteSeconds", &ResultShareButton::noteSeconds);
    f.Method("Share", &ResultShareButton::Share);
  }

 private:
  void ShowNote(const std::string& text);

  bool busy_ = false;
  std::vector<bool> wasActive_;
  RoutineHandle noteRoutine_;
};
