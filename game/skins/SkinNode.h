#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/AvatarData.h"

// One cell of the skin list: the skin's icon, its name, a lock overlay for
// skins not owned, a highlight on the chosen skin and an advertisement badge.
class SkinNode : public Behaviour {
 public:
  Ref<Button> button;
  Ref<GameObject> selectObject;
  Ref<Transform> iconPivot;
  Ref<GameObject> lockObject;
  Ref<GameObject> adIcon;
  Ref<Text> nameText;

  // Places the icon, adds callback to the button's taps, shows the lock when
  // not owned. isNew is not shown (the cell has no new mark).
  void Initialize(const ::AvatarData& avatarData, bool isOwned, bool isNew, std::function<void()> callback);
  void SetName(const std::string& name);
  void ShowAdIcon();
  void Selected() { LightUp(true); }
  void UnSelected() { LightUp(false); }
  void LightUp(bool isLightUp);
  // Another copy of the icon, the lock hidden, the button tappable.
  void Release();

  const ::AvatarData& AvatarData() const { return avatarData_; }
  int Id() const { return avatarData_.id; }
  bool IsLocked() const;
  bool IsSelected() const;
  bool HasAdIcon() const;

  template <class F>
  static void Fields(F& f) {
    f.Add("button", &SkinNode::button);
    f.Add("selectObject", &SkinNode::selectObject);
    f.Add("iconPivot", &SkinNode::iconPivot);
    f.Add("lockObject", &SkinNode::lockObject);
    f.Add("adIcon", &SkinNode::adIcon);
    f.Add("nameText", &SkinNode::nameText);
  }

 private:
  void PlaceIcon();
  ::AvatarData avatarData_;
};
