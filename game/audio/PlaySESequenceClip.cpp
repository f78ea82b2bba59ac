/*
 * Hands the clip's filename to a new behaviour, which plays it when its playback starts; later
 * changes to the clip don't reach that behaviour.
 */
#include "game/audio/PlaySESequenceClip.h"

#include "game/audio/RequiredManagers.h"

void PlaySESequenceBehaviour::OnBehaviourPlay(const SequenceFrameInfo&) {
  RequireSoundManager().PlaySE(playSEFilename, 0, 1.0f, 1.0f);
}

std::unique_ptr<SequenceBehaviour> PlaySESequenceClip::CreateBehaviour(SequencePlayer&) const {
  auto b = std::make_unique<PlaySESequenceBehaviour>();
  b->SetPlaySEFilename(playSEFilename);
  return b;
}
