/*
 * Turns clip curves into small channel numbers and moves floats between those channels and the
 * live properties of an object tree. Bind resolves a curve to its target and files it in a group,
 * one per property, whose slots hold the channels of its components. ChannelsOf does this for a
 * whole clip and remembers the result. Apply then takes an array indexed by channel and merges it
 * into each group's current value before writing. Clear drops all of this, so channel numbers
 * handed out earlier must not be used afterwards.
 */
#include "engine/anim/AnimationBindings.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
float Axis(const Vector3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
// Exact: the math types' == has a tolerance, which would hold slow motion back.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

void AnimationBindings::Clear() {
  groups_.clear();
  channels_.clear();
  groupByKey_.clear();
  clipChannels_.clear();
}

// The number of floats the property takes. Bind uses it to tell single values, which sit in slot
// 0, from those with an axis.
int AnimationBindings::Width(CurveBinding::Kind k) const {
  switch (k) {
    case CurveBinding::Kind::LocalPosition:
    case CurveBinding::Kind::LocalEulerAngles:
    case CurveBinding::Kind::LocalScale: return 3;
    case CurveBinding::Kind::ColorField: return 4;
    default: return 1;
  }
}

// Resolves in order the object, the component and the field, and creates nothing until all of them
// are found, so a failed bind leaves no empty group behind.
int AnimationBindings::Bind(GameObject* root, const CurveBinding& b, std::string* missing) {
  auto fail = [&](const std::string& why) {
    if (missing) *missing = b.Describe() + ": " + why;
    return -1;
  };
  if (!root) return fail("no object");
  GameObject* target = root;
  if (!b.path.empty()) {
    Transform* t = root->transform()->Find(b.path);
    if (!t) return fail("no child \"" + b.path + "\"");
    target = t->gameObject();
  }
  Component* comp = nullptr;
  const FieldInfo* field = nullptr;
  if (b.kind == CurveBinding::Kind::Enabled || b.kind == CurveBinding::Kind::Field ||
      b.kind == CurveBinding::Kind::ColorField) {
    const TypeInfo* type = ComponentRegistry::Find(b.component);
    if (type)
      for (const auto& c : target->components())
        if (!c->IsDestroyed() && type->isInstance(c.get())) {
          // The first live match in component order wins when an object has several of the type.
          comp = c.get();
          break;
        }
    if (!comp) return fail("no " + b.component + " component");
    if (b.kind == CurveBinding::Kind::Enabled) {
      if (!dynamic_cast<Behaviour*>(comp)) return fail(b.component + " has no enabled flag");
    } else {
      // The component's own type table: a subclass may be what is found.
      field = comp->type() ? comp->type()->FindField(b.field) : nullptr;
      // Falls back to the table of the type the curve names when the found component's own table
      // lacks the field.
      if (!field) field = type->FindField(b.field);
      const bool ok = field && (b.kind == CurveBinding::Kind::Field ? bool(field->setFloat) : bool(field->setColor));
      if (!ok) return fail("no animatable field \"" + b.field + "\"");
    }
  }

  // The key identifies one property of one target, without the axis. Curves for localPosition.x
  // and localPosition.y therefore meet in the same group and are written together, while two
  // fields of one component get separate groups.
  std::string key = std::to_string(target->GetInstanceID().index) + ":" + std::to_string(static_cast<int>(b.kind));
  if (comp) key += ":" + std::to_string(comp->GetInstanceID().index) + ":" + b.field;
  int gi;
  if (auto it = groupByKey_.find(key); it != groupByKey_.end()) {
    gi = it->second;
  } else {
    Group g;
    g.kind = b.kind;
    g.object = target;
    g.component = comp;
    g.field = field;
    g.key = key;
    // Groups are referred to by index, since push_back may move the vector's elements. The
    // reference g below is taken only after the insertion for the same reason.
    gi = static_cast<int>(groups_.size());
    groups_.push_back(g);
    groupByKey_[key] = gi;
  }
  Group& g = groups_[gi];
  const int axis = Width(b.kind) == 1 ? 0 : b.axis;
  // A slot gets its channel on first use. Binding position x, then y, then x again from another
  // clip on a fresh object gives 0, 1 and 0, so clips that drive the same property share a
  // channel.
  if (g.channels[axis] < 0) {
    g.channels[axis] = static_cast<int>(channels_.size());
    channels_.push_back({gi, axis});
  }
  return g.channels[axis];
}

const std::vector<int>& AnimationBindings::ChannelsOf(GameObject* root, const AnimationClip& clip,
                                                      std::vector<std::string>* missing) {
  // The cache is keyed by the clip's address alone, not by root. Call Clear before binding the
  // same clips to another root, or the old channels come back. A hit also adds nothing to missing,
  // so problems are reported once.
  if (auto it = clipChannels_.find(&clip); it != clipChannels_.end()) return it->second;
  std::vector<int> chans;
  chans.reserve(clip.curves.size());
  for (const auto& c : clip.curves) {
    std::string why;
    const int ch = Bind(root, c.binding, &why);
    if (ch < 0 && missing) missing->push_back("clip \"" + clip.name + "\" " + why);
    // A failed curve still takes its place as -1, which keeps the list parallel to clip.curves.
    chans.push_back(ch);
  }
  return clipChannels_[&clip] = std::move(chans);
}

bool AnimationBindings::IsAngle(int channel) const {
  // The channel must be one Bind gave out; -1 is not checked for here.
  return groups_[channels_[channel].group].kind == CurveBinding::Kind::LocalEulerAngles;
}

void AnimationBindings::ReadGroup(const Group& g, float out[4]) const {
  // Unused slots and lost targets read as 0.
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  GameObject* go = g.object.Get();
  if (!go) return;
  switch (g.kind) {
    case CurveBinding::Kind::LocalPosition:
    case CurveBinding::Kind::LocalEulerAngles:
    case CurveBinding::Kind::LocalScale: {
      Transform* t = go->transform();
      const Vector3 v = g.kind == CurveBinding::Kind::LocalPosition ? t->localPosition()
                        : g.kind == CurveBinding::Kind::LocalScale  ? t->localScale()
                                                                    : t->localEulerAngles();
      for (int a = 0; a < 3; ++a) out[a] = Axis(v, a);
      return;
    }
    case CurveBinding::Kind::Active: out[0] = go->activeSelf() ? 1.0f : 0.0f; return;
    case CurveBinding::Kind::Enabled:
      if (auto* b = dynamic_cast<Behaviour*>(g.component.Get())) out[0] = b->enabled() ? 1.0f : 0.0f;
      return;
    case CurveBinding::Kind::Field:
      // The field accessors take an untyped pointer, which the component's type table derives from
      // the component.
      if (Component* c = g.component.Get()) out[0] = g.field->getFloat(c->type()->self(c));
      return;
    case CurveBinding::Kind::ColorField:
      if (Component* c = g.component.Get()) {
        const Color col = g.field->getColor(c->type()->self(c));
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = col.a;
      }
      return;
  }
}

float AnimationBindings::Read(int channel) const {
  const Channel& ch = channels_[channel];
  float v[4];
  ReadGroup(groups_[ch.group], v);
  return v[ch.axis];
}

void AnimationBindings::WriteGroup(Group& g, const float v[4]) {
  GameObject* go = g.object.Get();
  if (!go) return;
  switch (g.kind) {
    case CurveBinding::Kind::LocalPosition: {
      const Vector3 p{v[0], v[1], v[2]};
      if (!Same(p, go->transform()->localPosition())) go->transform()->SetLocalPosition(p);
      return;
    }
    case CurveBinding::Kind::LocalScale: {
      const Vector3 s{v[0], v[1], v[2]};
      if (!Same(s, go->transform()->localScale())) go->transform()->SetLocalScale(s);
      return;
    }
    case CurveBinding::Kind::LocalEulerAngles: {
      const Quaternion q = Quaternion::Euler(v[0], v[1], v[2]);
      // Compared as quaternions because that is what is stored; different Euler angles can
      // describe the same rotation.
      if (!Same(q, go->transform()->localRotation())) go->transform()->SetLocalRotation(q);
      return;
    }
    case CurveBinding::Kind::Active: {
      // Flags travel as floats, so a blended value needs a threshold: 0.49 is off and 0.5 is on.
      const bool on = v[0] >= 0.5f;
      if (on != go->activeSelf()) go->SetActive(on);
      return;
    }
    case CurveBinding::Kind::Enabled:
      if (auto* b = dynamic_cast<Behaviour*>(g.component.Get())) b->SetEnabled(v[0] >= 0.5f);
      return;
    case CurveBinding::Kind::Field:
      if (Component* c = g.component.Get()) {
        void* self = c->type()->self(c);
        if (g.field->getFloat(self) != v[0]) g.field->setFloat(self, v[0]);
      }
      return;
    case CurveBinding::Kind::ColorField:
      if (Component* c = g.component.Get()) {
        void* self = c->type()->self(c);
        const Color col{v[0], v[1], v[2], v[3]};
        const Color now = g.field->getColor(self);
        if (col.r != now.r || col.g != now.g || col.b != now.b || col.a != now.a) g.field->setColor(self, col);
      }
      return;
  }
}

void AnimationBindings::Apply(const std::vector<float>& values) {
  for (auto& g : groups_) {
    bool any = false;
    // NaN marks a channel nobody drives, and values may be shorter than the channel list; channels
    // past its end count as undriven.
    for (int c : g.channels)
      if (c >= 0 && c < static_cast<int>(values.size()) && !std::isnan(values[c])) any = true;
    if (!any) continue;
    float v[4];
    // The setters take whole values, so the undriven components must be filled in first. Driving
    // only y to 2 on a position of (1, 0, 5) writes (1, 2, 5).
    ReadGroup(g, v);
    for (int a = 0; a < 4; ++a) {
      const int c = g.channels[a];
      if (c >= 0 && c < static_cast<int>(values.size()) && !std::isnan(values[c])) v[a] = values[c];
    }
    WriteGroup(g, v);
  }
}
