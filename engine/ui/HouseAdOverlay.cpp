/*
 * Builds its own canvas in code and mirrors the state of the house ad network on it. Awake settles
 * the campaign list and builds the object tree once, with banner and card hidden. Update then
 * advances the network, takes a view of it and copies that view into visibility, colours and
 * texts. Control flows back at one point: the close button calls Close on the network, and the
 * card disappears when a later view no longer has one.
 */
#include "engine/ui/HouseAdOverlay.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"

namespace {
// With anchors apart, the size is added to the stretch between them: anchors {0, 0} to {1, 1} with
// size {0, 0} fill the parent, and a width of -300 leaves it 300 narrower.
RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size,
                     Vector2 pivot = {0.5f, 0.5f}) {
  RectTransform* rt = EnsureRectTransform(go);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

// raycast decides whether the image takes taps; decorative parts pass false so that they don't
// catch taps meant for what they lie on.
Image* MakeImage(const std::string& name, Transform* parent, Color color, bool raycast) {
  GameObject* go = CreateUIObject(name, parent);
  auto* img = go->AddComponent<Image>();
  img->SetColor(color);
  img->SetRaycastTarget(raycast);
  return img;
}

Text* MakeText(const std::string& name, Transform* parent, int size, Color color, bool bold = true) {
  GameObject* go = CreateUIObject(name, parent);
  auto* t = go->AddComponent<Text>();
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  // A label must not catch the tap meant for the button it lies on.
  t->SetRaycastTarget(false);
  return t;
}

// An icon is optional: an empty address or a failed load gives null, which ShowCampaign shows as
// no icon. Only the failed load is logged.
std::shared_ptr<Sprite> LoadIcon(const std::string& address) {
  if (address.empty()) return nullptr;
  try {
    return Assets::Load<Sprite>(address);
  } catch (const std::exception& e) {
    Log::Warning("house ad icon " + address + ": " + e.what());
    return nullptr;
  }
}

const Color kBannerBack = Color::FromBytes(30, 27, 58, 240);
const Color kInterstitial = Color::FromBytes(108, 92, 231);
const Color kRewarded = Color::FromBytes(0, 150, 120);
}  // namespace

void HouseAdOverlay::Register() { ComponentRegistry::Register<HouseAdOverlay>("HouseAdOverlay"); }

// Null when there is no current network or it is of another type. Looked up at each use rather
// than stored, so a change of network is noticed.
HouseAdNetwork* HouseAdOverlay::Network() { return dynamic_cast<HouseAdNetwork*>(AdNetwork::Current()); }

std::vector<HouseAdOverlay::Campaign> HouseAdOverlay::LoadCampaigns(const std::filesystem::path& file) {
  std::vector<Campaign> out;
  std::ifstream in(file, std::ios::binary);
  // A file that can't be opened gives an empty list without a warning; the warning below is for
  // one with the wrong content.
  if (!in) return out;
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // and so ends in the warning below.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("campaigns") || !j["campaigns"].is_array()) {
    Log::Warning("house ads: " + file.string() + " has no campaigns list");
    return out;
  }
  // Entries that are not objects are skipped, and absent keys become empty strings.
  for (const auto& c : j["campaigns"])
    if (c.is_object()) out.push_back({c.value("title", ""), c.value("line", ""), c.value("icon", "")});
  return out;
}

void HouseAdOverlay::Awake() {
  // Campaigns set before Awake win over the settings file.
  if (campaigns.empty()) campaigns = LoadCampaigns(Engine::Current().contentRoot() / "settings" / "houseads.json");
  // A built-in entry keeps the list from being empty, which would make ShowCampaign return without
  // filling in any text.
  if (campaigns.empty()) campaigns.push_back({"pathpaw", "Draw the way home", ""});
  Build();
}

void HouseAdOverlay::Build() {
  GameObject* root = gameObject();
  EnsureRectTransform(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(SortingOrder);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
  scaler->SetMatchWidthOrHeight(0.5f);
  Transform* t = root->transform();

  // The strip takes taps, so the game underneath never sees them.
  Image* strip = MakeImage("Banner", t, kBannerBack, true);
  // Spans the full width through its anchors, so the 0 adds nothing; the pivot at the bottom makes
  // the strip reach BannerHeight upwards.
  Place(strip->gameObject(), {0, 0}, {1, 0}, {0, 0}, {0, BannerHeight}, {0.5f, 0});
  banner_ = strip->gameObject();
  Image* tag = MakeImage("Tag", strip->transform(), Color::FromBytes(255, 210, 63), false);
  Place(tag->gameObject(), {0, 0.5f}, {0, 0.5f}, {24, 0}, {64, 40}, {0, 0.5f});
  Text* tagLabel = MakeText("Label", tag->transform(), 26, Color::FromBytes(30, 27, 58));
  Place(tagLabel->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  tagLabel->SetText("AD");
  Image* icon = MakeImage("Icon", strip->transform(), Color::white(), false);
  icon->SetPreserveAspect(true);
  Place(icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {110, 0}, {130, 130}, {0, 0.5f});
  bannerIcon_ = icon;
  Text* bt = MakeText("Message", strip->transform(), 38, Color::white());
  // Shifted by 130 and 300 narrower than the strip, the text runs from 280 to 20 short of the
  // right edge, clear of the icon, which ends at 110 + 130 = 240.
  Place(bt->gameObject(), {0, 0}, {1, 1}, {130, 0}, {-300, 0});
  bannerText_ = bt;

  // A full-screen backdrop that swallows taps, and the card on it.
  Image* back = MakeImage("Card", t, Color(0, 0, 0, 0.85f), true);
  Place(back->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  card_ = back->gameObject();
  Image* panel = MakeImage("Panel", back->transform(), kInterstitial, false);
  Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1400});
  cardPanel_ = panel;
  Text* adTag = MakeText("Tag", panel->transform(), 36, Color::FromBytes(255, 210, 63));
  Place(adTag->gameObject(), {0, 1}, {0, 1}, {40, -40}, {200, 60}, {0, 1});
  adTag->SetAlignment(TextAnchor::MiddleLeft);
  adTag->SetText("AD");
  Image* bigIcon = MakeImage("Icon", panel->transform(), Color::white(), false);
  bigIcon->SetPreserveAspect(true);
  Place(bigIcon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {460, 460});
  cardIcon_ = bigIcon;
  Text* title = MakeText("Title", panel->transform(), 96, Color::white());
  Place(title->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {860, 130});
  cardTitle_ = title;
  Text* line = MakeText("Line", panel->transform(), 52, Color(1, 1, 1, 0.9f), false);
  Place(line->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -230}, {860, 80});
  cardLine_ = line;
  Text* status = MakeText("Status", panel->transform(), 56, Color::FromBytes(255, 210, 63));
  Place(status->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 90}, {860, 90}, {0.5f, 0});
  cardStatus_ = status;

  // The one part of the panel that takes taps. Its pivot is its own top right corner, so it sits
  // 30 inside the panel's corner.
  Image* closeBack = MakeImage("Close", panel->transform(), Color(1, 1, 1, 0.25f), true);
  Place(closeBack->gameObject(), {1, 1}, {1, 1}, {-30, -30}, {130, 130}, {1, 1});
  auto* button = closeBack->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(closeBack);
  button->onClick().AddListener([] {
    // Asks for the network at the time of the tap, so the listener holds no pointer that could
    // outlive it.
    if (HouseAdNetwork* n = Network()) n->Close();
  });
  closeButton_ = button;
  Text* x = MakeText("Label", closeBack->transform(), 64, Color::white());
  Place(x->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  closeLabel_ = x;

  // Both stay hidden until Update gets a view that asks for them.
  banner_->SetActive(false);
  card_->SetActive(false);
}

void HouseAdOverlay::ShowCampaign(int index) {
  if (campaigns.empty()) return;
  // Keeps the index as given, not wrapped, because Update compares it with the view's own number.
  // With 3 campaigns, index 4 shows entry 1; storing 1 would never match 4 and would load the icon
  // again every frame.
  shownCampaign_ = index;
  const Campaign& c = campaigns[static_cast<size_t>(index) % campaigns.size()];
  auto sprite = LoadIcon(c.iconAddress);
  bannerIcon_->SetSprite(sprite);
  // Without a sprite the image would still draw, as a plain white rectangle, so the object is
  // switched off.
  bannerIcon_->gameObject()->SetActive(sprite != nullptr);
  cardIcon_->SetSprite(sprite);
  cardIcon_->gameObject()->SetActive(sprite != nullptr);
  bannerText_->SetText(c.title + " \xE2\x80\x94 " + c.line);
  cardTitle_->SetText(c.title);
  cardLine_->SetText(c.line);
}

void HouseAdOverlay::Update() {
  HouseAdNetwork* n = Network();
  if (!n) {
    banner_->SetActive(false);
    card_->SetActive(false);
    return;
  }
  // Advancing first lets the view taken next show this frame's state.
  n->Advance();
  const HouseAdView v = n->View();
  // Texts and icon are renewed only when the number changes, as this may load an asset.
  if (v.campaign != shownCampaign_) ShowCampaign(v.campaign);
  banner_->SetActive(v.banner);
  card_->SetActive(v.card != HouseAdView::Card::None);
  // The rest concerns the card alone, so it keeps its last contents while hidden.
  if (v.card == HouseAdView::Card::None) return;
  const bool rewarded = v.card == HouseAdView::Card::Rewarded;
  cardPanel_->SetColor(rewarded ? kRewarded : kInterstitial);
  closeButton_->SetInteractable(v.closeEnabled);
  if (rewarded) {
    // A rewarded card counts down in the status line, so its close label stays the same
    // throughout; SetInteractable above still decides whether it can be pressed.
    cardStatus_->SetText(v.rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(v.secondsLeft));
    closeLabel_->SetText("\xE2\x9C\x95");
  } else {
    cardStatus_->SetText(v.closeEnabled ? "Tap \xE2\x9C\x95 to continue" : "");
    // Until it can be closed, the control counts down.
    closeLabel_->SetText(v.closeEnabled ? "\xE2\x9C\x95" : std::to_string(v.secondsLeft));
  }
}

// Build creates the text this reads, so call it only after Awake.
const std::string& HouseAdOverlay::cardStatus() const { return cardStatus_->text(); }
