#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/SequenceClip.h"
#include "engine/assets/Asset.h"

enum class SequenceTrackType { Activation, Animation, Signal, Custom };
enum class ActivationPostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct SequenceTrackClip {
  double start = 0.0;     // seconds on the sequence
  double duration = 0.0;  // seconds on the sequence
  // Animation tracks: the clip, where in it to begin, and how fast to run it.
  std::shared_ptr<AnimationClip> animation;
  double clipIn = 0.0;
  double speed = 1.0;
  // Custom tracks: the registered clip type and its content.
  std::string type;
  std::shared_ptr<SequenceClip> custom;

  double end() const { return start + duration; }
};

// One track: its clips (or, on a signal track, its markers) act on the
// object bound to the track's name in each player.
struct SequenceTrack {
  std::string name;  // the stream name bindings use
  SequenceTrackType type = SequenceTrackType::Activation;
  std::vector<SequenceTrackClip> clips;   // sorted by start
  std::vector<AnimationEvent> markers;    // signal tracks; time is seconds on the sequence
  ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;
};

// A timeline of tracks that a SequencePlayer plays. Shared content.
//
// Document ("Sequences/Intro.sequence" is the file Sequences/Intro.sequence.json):
//   {"duration": 3,   default: the end of the last clip or marker
//    "tracks": [
//      {"name": "Door", "type": "Activation", "postPlaybackState": "Inactive",
//       "clips": [{"start": 0.5, "duration": 1}]},
//      {"name": "Cat", "type": "Animation",
//       "clips": [{"start": 0, "duration": 2, "clip": {"asset": "Animations/Walk.anim"} | {clip document},
//                  "clipIn": 0, "speed": 1}]},
//      {"name": "Cues", "type": "Signal",
//       "markers": [{"time": 1, "function": "OnPlaySE", "string": "Se/tap", "int": 0, "float": 0}]},
//      {"name": "Sound", "type": "Custom",
//       "clips": [{"start": 1, "duration": 0.5, "type": "PlaySESequenceClip", "playSEFilename": "Se/tap"}]}]}
// Activation tracks bind an object and keep it active exactly while inside a
// clip; post-playback states: LeaveAsIs, Active, Inactive, Revert. Animation
// tracks bind an object (or a component: its object) and drive its tree
// with the clip's curves, after its animator has run. Signal markers call
// methods on the bound object's components as animation events do.
class Sequence : public Asset {
 public:
  std::string name;
  double duration = 0.0;
  std::vector<SequenceTrack> tracks;

  const SequenceTrack* FindTrack(const std::string& name) const;

  // Throws DocumentError naming the file and the place.
  static std::shared_ptr<Sequence> FromJson(const nlohmann::json& doc, const std::string& file);
  static std::shared_ptr<Sequence> Parse(const std::string& text, const std::string& file);
  static std::shared_ptr<Asset> Load(const std::string& text, const std::string& file);
};
