#pragma once
#include <string>

#include "engine/anim/SequencePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SequencePlayerExtensions {
 public:
  // Binds component to the first output of the player's sequence whose
  // stream name is bindName; no such output binds nothing.
  static void Bind(SequencePlayer& player, const std::string& bindName, Component* component) {
    for (const SequenceOutput& out : player.outputs())
      if (out.streamName == bindName) {
        player.SetGenericBinding(out.sourceObject, component);
        return;
      }
  }
  // Bind under the name of the component's object.
  static void BindName(SequencePlayer& player, Component* component) {
    if (component) Bind(player, component->gameObject()->name(), component);
  }
};
