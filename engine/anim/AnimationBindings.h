#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

class Component;
class GameObject;
struct FieldInfo;

// The properties a set of clips drives on one object tree, as numbered
// float channels (a colour is four, a position three). Targets are held by
// weak reference: a destroyed child is skipped, never written through.
class AnimationBindings {
 public:
  void Clear();
  // The channel of one curve under root; -1 when its object, component or
  // field is missing (why is in *missing when given).
  int Bind(GameObject* root, const CurveBinding& binding, std::string* missing = nullptr);
  // Channels of each curve of clip, bound once per clip.
  const std::vector<int>& ChannelsOf(GameObject* root, const AnimationClip& clip, std::vector<std::string>* missing);
  size_t channelCount() const { return channels_.size(); }
  bool IsAngle(int channel) const;

  // The property's value now (0 when its target is gone).
  float Read(int channel) const;
  // Writes every group with at least one non-NaN channel in values; other
  // channels of such a group keep their current value. Unchanged values are
  // not written, so resting poses do not keep notifying transforms.
  void Apply(const std::vector<float>& values);

 private:
  struct Group {
    CurveBinding::Kind kind;
    Ref<GameObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    std::string key;
    int channels[4] = {-1, -1, -1, -1};
  };
  struct Channel {
    int group;
    int axis;
  };
  int Width(CurveBinding::Kind k) const;
  void ReadGroup(const Group& g, float out[4]) const;
  void WriteGroup(Group& g, const float v[4]);

  std::vector<Group> groups_;
  std::vector<Channel> channels_;
  std::unordered_map<std::string, int> groupByKey_;
  std::unordered_map<const AnimationClip*, std::vector<int>> clipChannels_;
};
