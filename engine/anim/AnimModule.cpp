/*
 * Connects the animation classes to the engine: component types go to the global registry, while
 * asset loaders and the updating system go to the current engine. Each loader reads the whole file
 * into a string and hands it to the type's own Load.
 */
#include "engine/anim/AnimModule.h"

#include <fstream>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/SequencePlayer.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace {
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + file.string() + "'");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<SequencePlayer>("SequencePlayer");
  // With no engine the component names are still registered, but assets and the system are not; a
  // later call with an engine adds them.
  if (!Engine::HasCurrent()) return;
  Engine& e = Engine::Current();
  e.assets().RegisterType<AnimatorController>({".json"}, [](const std::filesystem::path& file, const std::string& a) {
    return AnimatorController::Load(ReadFile(file), a + ".json");
  });
  e.assets().RegisterType<AnimationClip>({".json"}, [](const std::filesystem::path& file, const std::string& a) {
    return AnimationClip::Load(ReadFile(file), a + ".json");
  });
  e.assets().RegisterType<Sequence>({".json"}, [](const std::filesystem::path& file, const std::string& a) {
    return Sequence::Load(ReadFile(file), a + ".json");
  });
  // The check keeps a repeated call from adding a second system.
  if (!e.GetSystem<AnimationSystem>()) e.AddSystem<AnimationSystem>();
}
