#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Checks of a stage template beyond what the stage checks itself at load:
// collider sizes Box2D handles well, a start and respawn points that are
// clear of the terrain with ground below them, a goal ahead of the start
// and above the fail height, a goal trigger that reports the goal. Each
// problem names the stage.
struct StageFacts {
  bool loaded = false;
  bool goalByTrigger = false;  // a cover over the goal: the trigger decides
  bool rightward = true;
  int respawnPoints = 0;
  float courseLength = 0.0f;  // |goal x - start x|
  std::vector<std::string> gimmicks;  // the kinds of gimmick on the course, each once
};

// The gimmick kinds a stage template can hold, by name.
const std::vector<std::string>& GimmickKinds();

std::vector<std::string> LintStage(const std::filesystem::path& contentRoot, const std::string& prefabName,
                                   StageFacts* facts = nullptr);

// The vehicle template "Skins/<prefabName>": a valid Cat with four bodies,
// driven wheels, a spline, on a layer that does not collide with itself.
std::vector<std::string> LintSkin(const std::filesystem::path& contentRoot, const std::string& prefabName);
