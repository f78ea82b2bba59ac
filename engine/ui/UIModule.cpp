/*
 * Registers the UI component types by name, then equips the current engine, if there is one, with
 * font loading and a UISystem. The component types come first and do not depend on that engine.
 */
#include "engine/ui/UIModule.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HouseAdOverlay.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/WorldLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"

void RegisterUIComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  HouseAdOverlay::Register();
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Graphic>("Graphic");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<UiLabel>("UiLabel");
  ComponentRegistry::Register<WorldLabel>("WorldLabel");
  ComponentRegistry::Register<Shadow>("Shadow");
  ComponentRegistry::Register<Outline>("Outline");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  // Registered in its own right, besides Toggle, which derives from it.
  ComponentRegistry::Register<Selectable>("Selectable");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  // Without a current engine there is no asset catalog or system list to extend, so the call ends
  // here with just the component types registered.
  if (!Engine::HasCurrent()) return;
  Engine& e = Engine::Current();
  // Builds a Font from the path of a .ttf or .otf file; the second argument is not used. The
  // shared pointer lets the font live as long as someone holds it.
  e.assets().RegisterType<Font>({".ttf", ".otf"}, [](const std::filesystem::path& file, const std::string&) {
    return std::make_shared<Font>(file);
  });
  // A second UISystem would take over as UISystem::Current() and add its own canvas hook, drawing
  // the same canvases twice a frame. The check prevents that when this function runs again or a
  // system was added beforehand.
  if (!e.GetSystem<UISystem>()) e.AddSystem<UISystem>();
}
