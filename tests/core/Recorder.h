/*
 * Records the moments a component receives as text, so tests can compare whole sequences. All
 * recorders append to one static list, which keeps the order between objects but also carries over
 * from test to test until it is cleared.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// Appends "<label>.<Moment>" for every moment it receives.
class Recorder : public Behaviour {
 public:
  static std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
  }
  std::string label = "r";

  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override {
    Add("Update");
    if (onUpdate) {
      auto f = onUpdate;  // the callback may replace itself
      f(this);
    }
  }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Add("Quit"); }

  // Runs inside Update, after the "Update" entry, so a test can change objects in mid-frame.
  std::function<void(Recorder*)> onUpdate;

  template <class F>
  static void Fields(F& f) {
    // Lets scene documents set the label before Awake records it.
    f.Add("label", &Recorder::label);
  }

  void Add(const std::string& m) { Events().push_back(label + "." + m); }
};

// Under an inactive parent the final SetActive(true) records nothing yet; Awake then waits for the
// parent.
inline GameObject* MakeRecorder(const std::string& label, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(label, parent);
  // Label first: Awake runs inside AddComponent, so set it through a template-free path.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->label = label;
  go->SetActive(true);
  return go;
}
