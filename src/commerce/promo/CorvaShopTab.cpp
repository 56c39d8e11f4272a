/*
 * Ties a shop tab to the toggle on its own node: a change of the toggle's value runs the tab's
 * press handling. Awake caches the toggle, so it has to run before SetTabSettings can put that
 * toggle into the parent's group.
 */
#include "commerce/promo/CorvaShopTab.h"

#include <utility>

#include "core/localization/LocalizationService.h"
#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Toggle.h"
#include "windowscore/ZQToggle.h"

namespace Orvex::Corvalis::Shop {

void CorvaShopTab::Awake() {
    ShopTab::Awake();
    zqToggle_ = GetGameObject()->GetComponent<::Corvalis::UI::ZQToggle>();
    if (Platform::Toggle* toggle = zqToggle_ ? zqToggle_->Toggle() : nullptr)
        valueChanged = toggle->OnValueChanged.Subscribe([this](bool value) { OnTabButtonPress(value); });
}

void CorvaShopTab::OnDestroy() {
    // The subscription's lambda holds this, so it is dropped before the base cleanup.
    valueChanged = {};
    ShopTab::OnDestroy();
}

void CorvaShopTab::ToggleTabWithoutButtonPress(bool value) {
    // Sets the state without raising the change event, so neither the press handling nor the sound
    // follows.
    if (::Corvalis::UI::ZQToggle* toggle = zqToggle_.Get()) toggle->SetIsOnWithoutNotify(value);
}

void CorvaShopTab::OnTabButtonPress(bool value) {
    ShopTab::OnTabButtonPress(value);
    // Switching off stays silent, so moving from one tab to another plays one sound.
    if (value) ::Corvalis::Match::PlaySound(::Corvalis::Match::AudioEvents::ButtonInEvent());
}

void CorvaShopTab::SetTabSettings(PromoSystem::DisplayType displayType, Platform::GameObject* parent,
                                  std::string sectionNameTag, PressCallback onTabButtonPress) {
    // The caption is looked up first because the next call moves the tag away.
    const std::string caption = ::Orvex::Localization::LocalizationService::GetLocalizedText(sectionNameTag);
    ShopTab::SetTabSettings(displayType, parent, std::move(sectionNameTag), std::move(onTabButtonPress));
    Platform::ToggleGroup* group =
        parent != nullptr ? parent->GetComponentInChildren<Platform::ToggleGroup>(true) : nullptr;
    if (Platform::RichText* on = textComponentOn.Get()) on->SetText(caption);
    if (Platform::RichText* off = textComponentOff.Get()) off->SetText(caption);
    if (Platform::Toggle* toggle = zqToggle_ ? zqToggle_->Toggle() : nullptr) toggle->SetGroup(group);
}

}  // namespace Orvex::Corvalis::Shop
