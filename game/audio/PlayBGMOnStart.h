#pragma once
#include <string>

#include "engine/core/Component.h"

// Starts a music track when its scene starts. The manager keeps a track that
// is already playing, so reloading the scene does not restart it.
class PlayBGMOnStart : public Behaviour {
 public:
  std::string filePath;
  float volume = 1.0f;

  void Start() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("filePath", &PlayBGMOnStart::filePath);
    f.Add("volume", &PlayBGMOnStart::volume);
  }
};
