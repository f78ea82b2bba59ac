#include "game/audio/PlaySESequenceClip.h"

#include "game/audio/SoundManager.h"

void PlaySESequenceBehaviour::OnBehaviourPlay(const SequenceFrameInfo&) {
  SoundManager::Instance()->PlaySE(playSEFilename, 0, 1.0f, 1.0f);
}

std::unique_ptr<SequenceBehaviour> PlaySESequenceClip::CreateBehaviour(SequencePlayer&) const {
  auto b = std::make_unique<PlaySESequenceBehaviour>();
  b->SetPlaySEFilename(playSEFilename);
  return b;
}
