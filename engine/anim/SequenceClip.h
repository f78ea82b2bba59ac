#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimFields.h"
#include "engine/core/FieldList.h"

class Object;
class SequencePlayer;

// Where a sequence clip stands in the frame being played.
struct SequenceFrameInfo {
  double time = 0.0;       // seconds into the clip
  double duration = 0.0;   // the clip's length on its track
  double deltaTime = 0.0;  // sequence time advanced this frame
};

// Per-player code of a custom clip. Graph start and stop come with the
// player's Play and Stop; a clip plays when the sequence time enters it
// (and again when a paused player resumes), pauses when time leaves it or
// the player pauses or stops; PrepareFrame and ProcessFrame run each
// evaluated frame while it plays, ProcessFrame with the track's bound object.
class SequenceBehaviour {
 public:
  virtual ~SequenceBehaviour() = default;
  virtual void OnGraphStart() {}
  virtual void OnGraphStop() {}
  virtual void OnBehaviourPlay(const SequenceFrameInfo& /*info*/) {}
  virtual void OnBehaviourPause(const SequenceFrameInfo& /*info*/) {}
  virtual void PrepareFrame(const SequenceFrameInfo& /*info*/) {}
  virtual void ProcessFrame(const SequenceFrameInfo& /*info*/, Object* /*boundObject*/) {}
};

// The content of a custom clip, shared by every player of its sequence.
// The player asks it for a behaviour of its own when it builds its graph.
class SequenceClip {
 public:
  virtual ~SequenceClip() = default;
  virtual std::unique_ptr<SequenceBehaviour> CreateBehaviour(SequencePlayer& player) const = 0;
};

// Custom clip types by the name sequence documents use:
//   SequenceClipRegistry::Register<PlaySESequenceClip>("PlaySESequenceClip");
// A type's fields come from its optional `template <class F> static void Fields(F&)`.
class SequenceClipRegistry {
 public:
  using Factory =
      std::function<std::shared_ptr<SequenceClip>(const nlohmann::json& fields, const std::string& where)>;

  template <class T>
  static void Register(const std::string& name);
  static const Factory* Find(const std::string& name);

 private:
  static std::unordered_map<std::string, Factory>& Table();
};

template <class T>
void SequenceClipRegistry::Register(const std::string& name) {
  static_assert(std::is_base_of_v<SequenceClip, T>);
  Table()[name] = [](const nlohmann::json& j, const std::string& where) -> std::shared_ptr<SequenceClip> {
    static const std::vector<FieldInfo> fields = [] {
      FieldList<T> list;
      if constexpr (ReflectedStruct<T>) T::Fields(list);
      return std::move(list.fields);
    }();
    auto clip = std::make_shared<T>();
    anim_json::ReadFields(clip.get(), fields, j, {"type", "start", "duration"}, where);
    return clip;
  };
}
