/*
 * Makes the toolkit's types known to the engine in two stages. First come the component types and
 * one state machine behaviour, which go into static registries and need no running engine. Then,
 * if an engine is current, its asset catalog gets a loader that turns .params.json files into
 * AnimationParameterSet objects. The second stage depends on the engine existing at the time of
 * the call, so a call made earlier leaves the loader out.
 */
#include "game/toolkit/ToolkitModule.h"

#include <fstream>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/toolkit/AnimationParameterSet.h"
#include "game/toolkit/CameraCapture.h"
#include "game/toolkit/OutlineFilter.h"
#include "game/toolkit/PurchaseInfomationDialog.h"
#include "game/toolkit/ResumeAnimationState.h"
#include "game/toolkit/ScrollViewWrap.h"
#include "game/toolkit/StateEventReceiver.h"
#include "game/toolkit/AnimateHierarchyOrder.h"
#include "game/toolkit/AutoScrollText.h"
#include "game/toolkit/ButtonWithText.h"
#include "game/toolkit/CanvasFitter.h"
#include "game/toolkit/CustomFadeMaterial.h"
#include "game/toolkit/DeviceOrientationChecker.h"
#include "game/toolkit/GaugeImage.h"
#include "game/toolkit/GaugeX.h"
#include "game/toolkit/GaugeY.h"
#include "game/toolkit/ImageColorTo.h"
#include "game/toolkit/ImageScroller.h"
#include "game/toolkit/LimitedTrail.h"
#include "game/toolkit/LocalScaleTo.h"
#include "game/toolkit/MaterialColorChanger.h"
#include "game/toolkit/MoveTo.h"
#include "game/toolkit/OneActionComponent.h"
#include "game/toolkit/ParticleDestroyer.h"
#include "game/toolkit/ParticleDisabler.h"
#include "game/toolkit/ParticleEventReceiver.h"
#include "game/toolkit/ParticleSortingOrder.h"
#include "game/toolkit/PolyWave.h"
#include "game/toolkit/RichTextWithCaptionSpeed.h"
#include "game/toolkit/RotateTo.h"
#include "game/toolkit/RotateToZ.h"
#include "game/toolkit/SafeArea.h"
#include "game/toolkit/ShaderResetter.h"
#include "game/toolkit/ScrollNormalizedPositionInitializer.h"
#include "game/toolkit/SiblingIndexLastSetter.h"
#include "game/toolkit/SpriteColorChanger.h"
#include "game/toolkit/SyncButtonColor.h"
#include "game/toolkit/SyncButtonPressedColor.h"
#include "game/toolkit/TextWithCaptionSpeed.h"
#include "game/toolkit/TextWithCountUp.h"
#include "game/toolkit/TextWithCountUpFloat.h"
#include "game/toolkit/TextWithCountUpInfiniteFloat.h"
#include "game/toolkit/TextWithCountUpInt.h"
#include "game/toolkit/UiLabelWithCountUpInt.h"
#include "game/toolkit/WorldLabelWithCountUpInt.h"

void RegisterToolkitComponents() {
  // Each type is registered under a string equal to its class name. The string is a separate
  // literal, so renaming a class does not change its registered name, and a new component needs
  // both its include above and a line here.
  ComponentRegistry::Register<SafeArea>("SafeArea");
  ComponentRegistry::Register<CanvasFitter>("CanvasFitter");
  ComponentRegistry::Register<DeviceOrientationChecker>("DeviceOrientationChecker");
  // Tweens and colour changers.
  ComponentRegistry::Register<ImageColorTo>("ImageColorTo");
  ComponentRegistry::Register<LocalScaleTo>("LocalScaleTo");
  ComponentRegistry::Register<MoveTo>("MoveTo");
  ComponentRegistry::Register<RotateTo>("RotateTo");
  ComponentRegistry::Register<RotateToZ>("RotateToZ");
  ComponentRegistry::Register<SpriteColorChanger>("SpriteColorChanger");
  ComponentRegistry::Register<MaterialColorChanger>("MaterialColorChanger");
  ComponentRegistry::Register<CustomFadeMaterial>("CustomFadeMaterial");
  // Texts.
  ComponentRegistry::Register<TextWithCountUp>("TextWithCountUp");
  // This class adds nothing to CountUpInt<Text>; it gives that template instance a plain type of
  // its own to register.
  ComponentRegistry::Register<TextWithCountUpInt>("TextWithCountUpInt");
  // Its field list adds the kept value to those of Text, whereas the InfiniteFloat variant below
  // lists its four display settings and leaves its value out.
  ComponentRegistry::Register<TextWithCountUpFloat>("TextWithCountUpFloat");
  ComponentRegistry::Register<TextWithCountUpInfiniteFloat>("TextWithCountUpInfiniteFloat");
  ComponentRegistry::Register<UiLabelWithCountUpInt>("UiLabelWithCountUpInt");
  ComponentRegistry::Register<WorldLabelWithCountUpInt>("WorldLabelWithCountUpInt");
  ComponentRegistry::Register<TextWithCaptionSpeed>("TextWithCaptionSpeed");
  ComponentRegistry::Register<RichTextWithCaptionSpeed>("RichTextWithCaptionSpeed");
  ComponentRegistry::Register<AutoScrollText>("AutoScrollText");
  // Buttons and gauges.
  ComponentRegistry::Register<SyncButtonColor>("SyncButtonColor");
  ComponentRegistry::Register<SyncButtonPressedColor>("SyncButtonPressedColor");
  ComponentRegistry::Register<ButtonWithText>("ButtonWithText");
  ComponentRegistry::Register<GaugeImage>("GaugeImage");
  ComponentRegistry::Register<GaugeX>("GaugeX");
  ComponentRegistry::Register<GaugeY>("GaugeY");
  // Layout and order.
  ComponentRegistry::Register<ImageScroller>("ImageScroller");
  // A second type beside ImageScroller, with its own name and no include of its own in the list
  // above.
  ComponentRegistry::Register<ImageScrollerUnscaled>("ImageScrollerUnscaled");
  ComponentRegistry::Register<ScrollNormalizedPositionInitializer>("ScrollNormalizedPositionInitializer");
  ComponentRegistry::Register<SiblingIndexLastSetter>("SiblingIndexLastSetter");
  ComponentRegistry::Register<AnimateHierarchyOrder>("AnimateHierarchyOrder");
  ComponentRegistry::Register<OneActionComponent>("OneActionComponent");
  // Rendering utilities.
  ComponentRegistry::Register<PolyWave>("PolyWave");
  ComponentRegistry::Register<ShaderResetter>("ShaderResetter");
  ComponentRegistry::Register<OutlineFilter>("OutlineFilter");
  ComponentRegistry::Register<CameraCapture>("CameraCapture");
  // Animation and generic utilities.
  ComponentRegistry::Register<ResumeAnimationState>("ResumeAnimationState");
  // The one entry here that goes to the state machine behaviour registry instead of the component
  // registry, so it must keep this different call even though it stands among components.
  StateMachineBehaviourRegistry::Register<StateEventReceiver>("StateEventReceiver");
  ComponentRegistry::Register<ScrollViewWrap>("ScrollViewWrap");
  ComponentRegistry::Register<PurchaseInfomationDialog>("PurchaseInfomationDialog");
  // Effects.
  ComponentRegistry::Register<ParticleDestroyer>("ParticleDestroyer");
  ComponentRegistry::Register<ParticleDisabler>("ParticleDisabler");
  ComponentRegistry::Register<ParticleEventReceiver>("ParticleEventReceiver");
  ComponentRegistry::Register<ParticleSortingOrder>("ParticleSortingOrder");
  ComponentRegistry::Register<LimitedTrail>("LimitedTrail");
  // The registrations above have already taken effect when this returns. Code added below it is
  // skipped whenever no engine is current, so further component types belong above this line.
  if (!Engine::HasCurrent()) return;
  // The catalog is reached through the current engine, so this loader is registered with that
  // engine's catalog, unlike the static registrations above.
  Engine::Current().assets().RegisterType<AnimationParameterSet>(
      {".params.json"}, [](const std::filesystem::path& file, const std::string& address) {
        // Binary mode hands the bytes over unchanged, without newline translation on platforms
        // that do it.
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened raises an error with its path, rather than passing on an
        // empty string as if the file had no content.
        if (!in) throw std::runtime_error("cannot read '" + file.string() + "'");
        // The stream buffer iterators copy the whole file, whitespace included, up to the end
        // marked by the empty braces. The second argument is built from the address and not from
        // the file path: the address "ui/door" gives "ui/door.params.json".
        return AnimationParameterSet::Load(std::string(std::istreambuf_iterator<char>(in), {}), address + ".params.json");
      });
}
