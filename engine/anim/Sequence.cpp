/*
 * Builds a Sequence from its JSON document and refuses the document at the first error, giving
 * Fail a path such as file.tracks[0].clips[2].start. Text goes through Parse to FromJson, which
 * walks the tracks and hands each entry to ReadMarker or ReadClip according to the track type.
 * Animation clips given by address are loaded through the catalog of Engine::Current(), so an
 * engine has to exist by then. FromJson leaves clips and markers sorted by time and track names
 * unique, and SequencePlayer builds on both.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/AnimJson.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/Engine.h"

using anim_json::Fail;

namespace {
SequenceTrackType ReadTrackType(const std::string& s, const std::string& where) {
  if (s == "Activation") return SequenceTrackType::Activation;
  if (s == "Animation") return SequenceTrackType::Animation;
  if (s == "Signal") return SequenceTrackType::Signal;
  if (s == "Custom") return SequenceTrackType::Custom;
  Fail(where, "expected a track type Activation, Animation, Signal or Custom, got \"" + s + "\"");
}

ActivationPostPlayback ReadPost(const std::string& s, const std::string& where) {
  if (s == "LeaveAsIs") return ActivationPostPlayback::LeaveAsIs;
  if (s == "Active") return ActivationPostPlayback::Active;
  if (s == "Inactive") return ActivationPostPlayback::Inactive;
  if (s == "Revert") return ActivationPostPlayback::Revert;
  Fail(where, "expected LeaveAsIs, Active, Inactive or Revert, got \"" + s + "\"");
}

// An object whose sole key is "asset" is an address for the catalog; anything else is read as an
// inline clip document. An extra key beside "asset" therefore sends the object to
// AnimationClip::FromJson.
std::shared_ptr<AnimationClip> ReadAnimation(const nlohmann::json& j, const std::string& where) {
  if (j.is_object() && j.size() == 1 && j.contains("asset")) {
    if (!j["asset"].is_string()) Fail(where, "expected an asset address, got " + j["asset"].dump());
    const std::string address = j["asset"].get<std::string>();
    AssetCatalog& cat = Engine::Current().assets();
    auto clip = cat.Load<AnimationClip>(address);
    if (!clip) Fail(where, "missing clip asset '" + address + "' (" + cat.lastError() + ")");
    return clip;
  }
  return AnimationClip::FromJson(j, "clip", where);
}

AnimationEvent ReadMarker(const nlohmann::json& m, const std::string& where) {
  anim_json::ExpectObject(m, where);
  anim_json::OnlyKeys(m, {"time", "function", "string", "int", "float"}, where);
  AnimationEvent e;
  e.time = static_cast<float>(anim_json::Number(m, "time", where, 0.0));
  if (e.time < 0.0f) Fail(where + ".time", "marker times start at 0");
  e.functionName = anim_json::Text(m, "function", where, {}, true);
  if (e.functionName.empty()) Fail(where + ".function", "expected a method name");
  e.stringParameter = anim_json::Text(m, "string", where);
  const double n = anim_json::Number(m, "int", where, 0.0);
  // The number arrives as a double, so it must be whole and in range before the cast, which is
  // undefined for values an int can't hold. 2.5 differs from its floor 2, and 2147483648 is one
  // past the largest int.
  if (n != std::floor(n) || n < -2147483648.0 || n > 2147483647.0) Fail(where + ".int", "expected a 32-bit whole number");
  e.intParameter = static_cast<int>(n);
  e.floatParameter = static_cast<float>(anim_json::Number(m, "float", where, 0.0));
  return e;
}

// Start and duration are checked ahead of the type-specific part, so the limits hold for each clip
// type. A zero duration is refused: the half-open test start <= now < end in SequencePlayer could
// never be true for it.
SequenceTrackClip ReadClip(const nlohmann::json& c, SequenceTrackType type, const std::string& where) {
  anim_json::ExpectObject(c, where);
  SequenceTrackClip clip;
  clip.start = anim_json::Number(c, "start", where, 0.0);
  clip.duration = anim_json::Number(c, "duration", where, 0.0);
  if (clip.start < 0.0) Fail(where + ".start", "clips start at 0 or later");
  if (clip.duration <= 0.0) Fail(where + ".duration", "expected a duration above 0 seconds");
  switch (type) {
    case SequenceTrackType::Activation: anim_json::OnlyKeys(c, {"start", "duration"}, where); break;
    case SequenceTrackType::Animation: {
      anim_json::OnlyKeys(c, {"start", "duration", "clip", "clipIn", "speed"}, where);
      const nlohmann::json* a = anim_json::Find(c, "clip");
      if (!a) Fail(where, "missing 'clip'");
      clip.animation = ReadAnimation(*a, where + ".clip");
      clip.clipIn = anim_json::Number(c, "clipIn", where, 0.0);
      clip.speed = anim_json::Number(c, "speed", where, 1.0);
      if (clip.clipIn < 0.0) Fail(where + ".clipIn", "expected 0 or more");
      break;
    }
    case SequenceTrackType::Custom: {
      clip.type = anim_json::Text(c, "type", where, {}, true);
      const auto* factory = SequenceClipRegistry::Find(clip.type);
      if (!factory) Fail(where + ".type", "unknown sequence clip type \"" + clip.type + "\"");
      // No OnlyKeys call in this case: the allowed fields depend on the registered type, and its
      // factory gets the whole clip object.
      clip.custom = (*factory)(c, where);
      break;
    }
    // Completes the switch; FromJson sends signal tracks to ReadMarker instead.
    case SequenceTrackType::Signal: Fail(where, "signal tracks hold markers, not clips");
  }
  return clip;
}
}  // namespace

// The pointer leads into tracks, so it lasts only as long as this Sequence and an unchanged
// vector. The result is nullptr when no track has the name.
const SequenceTrack* Sequence::FindTrack(const std::string& n) const {
  for (const auto& t : tracks)
    if (t.name == n) return &t;
  return nullptr;
}

std::shared_ptr<Sequence> Sequence::FromJson(const nlohmann::json& doc, const std::string& file) {
  anim_json::ExpectObject(doc, file);
  anim_json::OnlyKeys(doc, {"duration", "tracks"}, file);
  auto seq = std::make_shared<Sequence>();
  seq->name = file;
  // Latest clip end or marker time seen so far. A clip at 0.5 lasting 1 second and a marker at 2
  // leave it at 2.
  double end = 0.0;
  std::set<std::string> names;
  const nlohmann::json& tracks = anim_json::List(doc, "tracks", file);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string tw = file + ".tracks[" + std::to_string(i) + "]";
    const auto& t = tracks[i];
    anim_json::ExpectObject(t, tw);
    anim_json::OnlyKeys(t, {"name", "type", "clips", "markers", "postPlaybackState"}, tw);
    SequenceTrack track;
    track.name = anim_json::Text(t, "name", tw, {}, true);
    if (track.name.empty()) Fail(tw + ".name", "a track needs a name");
    // Players look up bound objects by track name, so two tracks sharing one could not be bound
    // separately.
    if (!names.insert(track.name).second) Fail(tw + ".name", "two tracks are named \"" + track.name + "\"");
    track.type = ReadTrackType(anim_json::Text(t, "type", tw, {}, true), tw + ".type");
    if (anim_json::Find(t, "postPlaybackState")) {
      if (track.type != SequenceTrackType::Activation) Fail(tw + ".postPlaybackState", "only activation tracks have one");
      track.postPlayback = ReadPost(anim_json::Text(t, "postPlaybackState", tw), tw + ".postPlaybackState");
    }
    if (track.type == SequenceTrackType::Signal) {
      if (anim_json::Find(t, "clips")) Fail(tw + ".clips", "signal tracks hold markers, not clips");
      const nlohmann::json& markers = anim_json::List(t, "markers", tw);
      for (size_t m = 0; m < markers.size(); ++m) {
        track.markers.push_back(ReadMarker(markers[m], tw + ".markers[" + std::to_string(m) + "]"));
        end = std::max(end, static_cast<double>(track.markers.back().time));
      }
      // The player sends markers in vector order, so this makes them fire in time order. The sort
      // is stable: markers at the same time keep their document order.
      std::stable_sort(track.markers.begin(), track.markers.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    } else {
      if (anim_json::Find(t, "markers")) Fail(tw + ".markers", "only signal tracks hold markers");
      const nlohmann::json& clips = anim_json::List(t, "clips", tw);
      for (size_t c = 0; c < clips.size(); ++c) {
        track.clips.push_back(ReadClip(clips[c], track.type, tw + ".clips[" + std::to_string(c) + "]"));
        end = std::max(end, track.clips.back().end());
      }
      // On an animation track the player takes the last clip that contains the playhead. After
      // this sort the later start wins an overlap, and with equal starts the clip further down the
      // document wins.
      std::stable_sort(track.clips.begin(), track.clips.end(),
                       [](const SequenceTrackClip& a, const SequenceTrackClip& b) { return a.start < b.start; });
    }
    seq->tracks.push_back(std::move(track));
  }
  // A given duration wins even when it is shorter than the content: with 3 and a clip ending at 4,
  // playback ends at 3. Without a duration, and with no clips or markers, the result is 0.
  if (anim_json::Find(doc, "duration")) {
    seq->duration = anim_json::Number(doc, "duration", file, 0.0);
    if (seq->duration <= 0.0) Fail(file + ".duration", "expected a duration above 0 seconds");
  } else {
    seq->duration = end;
  }
  return seq;
}

std::shared_ptr<Sequence> Sequence::Parse(const std::string& text, const std::string& file) {
  // With exceptions turned off the parser returns a discarded value for bad text, so the error can
  // be raised through Fail with the file's name.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) Fail(file, "not valid JSON");
  return FromJson(j, file);
}

std::shared_ptr<Asset> Sequence::Load(const std::string& text, const std::string& file) { return Parse(text, file); }
