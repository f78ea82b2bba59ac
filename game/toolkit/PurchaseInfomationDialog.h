/*
 * A caller passes two strings to OnUpdateInfomation, which activates the panel and writes them
 * into the linked labels; Fields registers those links by name.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A panel that explains a purchase: shown with its title and explanation.
class PurchaseInfomationDialog : public Behaviour {
 public:
  Ref<Text> titleText;
  Ref<Text> explanationText;

  void OnUpdateInfomation(const std::string& title, const std::string& explanation) {
    gameObject()->SetActive(true);
    // Each label is optional: an unset reference is skipped and the other is still written.
    if (Text* t = titleText.Get()) t->SetText(title);
    if (Text* t = explanationText.Get()) t->SetText(explanation);
  }

  template <class F>
  static void Fields(F& f) {
    f.Add("titleText", &PurchaseInfomationDialog::titleText);
    f.Add("explanationText", &PurchaseInfomationDialog::explanationText);
  }
};
