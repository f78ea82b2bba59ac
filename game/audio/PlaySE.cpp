/*
 * Queues each configured effect behind its own delay, then plays it once or hands it to a
 * repeating timer.
 */
#include "game/audio/PlaySE.h"

#include "game/audio/RequiredManagers.h"
#include "game/toolkit/TimedCallExtensions.h"

void PlaySE::OnEnable() {
  for (const SEInfo& info : seInfoArray) {
    // info is captured by copy, because the callback runs after the loop has ended.
    TimedCallExtensions::CallWaitForSeconds(this, info.Delay(), [this, info] {
      if (isDestroyed) return;
      if (info.Time() <= 0.0f) {
        RequireSoundManager().PlaySE(info.Filename(), info.MaxCount(), 1.0f, 1.0f);
        return;
      }
      TimedCallExtensions::CallTimer(this, info.Time(), info.Interval(), [info](int) {
        RequireSoundManager().PlaySE(info.Filename(), info.MaxCount(), 1.0f, 1.0f);
      });
    });
  }
}
