#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;
class GameObject;
class HouseAdNetwork;
class Image;
class Text;

// Draws the house ad network over everything: the banner strip at the
// bottom, the interstitial and rewarded cards, and their close control. It
// also advances the network's real-time clock once per frame.
class HouseAdOverlay : public Behaviour {
 public:
  // One house message: a headline, a line under it and an optional icon.
  struct Campaign {
    std::string title;
    std::string line;
    std::string iconAddress;  // a sprite address, or empty
  };

  static void Register();
  // The campaigns of a settings file ({"campaigns": [{title, line, icon}]}); empty when unreadable.
  static std::vector<Campaign> LoadCampaigns(const std::filesystem::path& file);

  // The banner's height in canvas units: 50 points, three canvas units a point.
  static constexpr float BannerHeight = 150.0f;
  static constexpr int SortingOrder = 32000;

  // Empty at creation: those of the content's settings/houseads.json.
  std::vector<Campaign> campaigns;

  void Awake() override;
  void Update() override;

  Button* closeButton() const { return closeButton_.Get(); }
  GameObject* banner() const { return banner_.Get(); }
  GameObject* card() const { return card_.Get(); }
  const std::string& cardStatus() const;

 private:
  static HouseAdNetwork* Network();
  void Build();
  void ShowCampaign(int index);

  Ref<GameObject> banner_, card_;
  Ref<Image> bannerIcon_, cardPanel_, cardIcon_;
  Ref<Text> bannerText_, cardTitle_, cardLine_, cardStatus_, closeLabel_;
  Ref<Button> closeButton_;
  int shownCampaign_ = -1;
};
