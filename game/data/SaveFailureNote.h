#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Tells the player that progress is not stored: the note object is shown
// while the last save of the record stored neither copy (a full, read-only
// or missing data folder), and hidden again once a save goes through.
class SaveFailureNote : public Behaviour {
 public:
  Ref<GameObject> note;

  void Start() override { Show(); }
  void Update() override { Show(); }

  template <class F>
  static void Fields(F& f) {
    f.Add("note", &SaveFailureNote::note);
  }

 private:
  void Show();
};
