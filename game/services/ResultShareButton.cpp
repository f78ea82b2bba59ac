/*
 * Carries a press of the share button through to the note that reports its outcome. Share() hands
 * ScreenShotManager a set of callbacks that run over later frames: hide the controls, put them
 * back, then share the picture or report failure. Each callback finds the component again through
 * a Ref and does nothing once it is gone. busy_ spans the whole sequence, so a press during it is
 * ignored.
 */
#include "game/services/ResultShareButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/ShareTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/ScreenShotManager.h"
#include "game/services/ShareManager.h"
#include "game/toolkit/TimedCallExtensions.h"

namespace {
constexpr const char* kCouldNotShare = "Could not share the picture";
}  // namespace

void ResultShareButton::Awake() {
  if (Button* b = button.Get()) b->onClick().AddListener([this] { Share(); });
  if (Text* t = note.Get()) t->gameObject()->SetActive(false);
}

void ResultShareButton::Share() {
  ScreenShotManager* shots = ScreenShotManager::Instance();
  if (busy_ || !shots) return;
  busy_ = true;
  const Ref<ResultShareButton> self(this);
  shots->CaptureScreenShot(
      [self] {
        ResultShareButton* me = self.Get();
        if (!me) return;
        me->wasActive_.clear();
        for (const auto& r : me->hideDuringCapture) {
          GameObject* go = r.Get();
          // One entry is pushed per list element, false for an object that is gone, so that both
          // lists keep the same indices for the restore.
          me->wasActive_.push_back(go && go->activeSelf());
          if (go) go->SetActive(false);
        }
        // A note left from an earlier share would otherwise be in the picture; the restore step
        // leaves it hidden.
        if (Text* t = me->note.Get()) t->gameObject()->SetActive(false);
      },
      [self] {
        ResultShareButton* me = self.Get();
        if (!me) return;
        for (size_t i = 0; i < me->hideDuringCapture.size() && i < me->wasActive_.size(); ++i)
          if (GameObject* go = me->hideDuringCapture[i].Get()) go->SetActive(me->wasActive_[i]);
      },
      [self] {
        ResultShareButton* me = self.Get();
        ScreenShotManager* shots = ScreenShotManager::Instance();
        if (!me || !shots) return;
        shots->ShareTwitter(me->message, [self](bool ok) {
          ResultShareButton* me = self.Get();
          if (!me) return;
          me->busy_ = false;
          // Stays empty when the share target is not the outbox, which selects the plain "Picture
          // shared" text.
          std::string where;
          // Folder and file on lines of their own: a long path wraps badly.
          if (ShareManager* s = ShareManager::Instance())
            if (auto* outbox = dynamic_cast<OutboxShareTarget*>(s->worker()))
              where = outbox->lastImage().parent_path().string() + "\n" + outbox->lastImage().filename().string();
          me->ShowNote(!ok ? kCouldNotShare : where.empty() ? "Picture shared" : "Picture saved in\n" + where);
        });
      },
      [self] {
        if (ResultShareButton* me = self.Get()) {
          me->busy_ = false;
          me->ShowNote(kCouldNotShare);
        }
      });
}

void ResultShareButton::ShowNote(const std::string& text) {
  Text* t = note.Get();
  if (!t) return;
  t->SetText(text);
  t->gameObject()->SetActive(true);
  // An earlier note's timer would hide this one too soon: with 4 seconds, a note replaced after 3
  // would vanish 1 second later.
  TimedCallExtensions::SafeStopRoutine(this, noteRoutine_);
  const Ref<Text> shown(t);
  noteRoutine_ = TimedCallExtensions::CallWaitForRealTimeSeconds(this, noteSeconds, [shown] {
    if (Text* n = shown.Get()) n->gameObject()->SetActive(false);
  });
}
