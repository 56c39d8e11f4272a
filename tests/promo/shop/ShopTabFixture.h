#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Toggle.h"
#include "promo/shop/ShopManager.h"
#include "promo/shop/ShopTab.h"
#include "windowscore/ZQToggle.h"

namespace ShopTabTest {

namespace PS = Orvex::PromoSystem;
namespace Shop = Orvex::Shop;

// A game-like tab: its toggle's presses reach OnTabButtonPress, and the
// selected look is drawn by the ZQToggle on the same node.
class ToggleTab final : public Shop::ShopTab {
public:
    void ToggleTabWithoutButtonPress(bool value) override {
        ++toggles;
        if (auto* look = GetComponent<Corvalis::UI::ZQToggle>()) look->SetIsOnWithoutNotify(value);
    }
    [[nodiscard]] bool IsOn() const {
        auto* toggle = GetComponent<Platform::Toggle>();
        return toggle != nullptr && toggle->IsOn();
    }
    // A tap that selects the tab (a release first when it is shown selected).
    void Press() {
        auto* toggle = GetComponent<Platform::Toggle>();
        if (toggle == nullptr) return;
        toggle->SetIsOn(false);
        toggle->SetIsOn(true);
    }
    int toggles = 0;

protected:
    void Awake() override {
        if (auto* toggle = GetComponent<Platform::Toggle>())
            pressed = toggle->OnValueChanged.Subscribe([this](bool value) { OnTabButtonPress(value); });
    }

private:
    Platform::Subscription pressed;
};

// The three tab looks, registered once per process: "BeginningTab",
// "MiddleTab", "EndingTab" (a copy keeps the name of its look).
inline void RegisterTabLooks() {
    for (const char* look : {"BeginningTab", "MiddleTab", "EndingTab"}) {
        Platform::Prefab::Register(look, [](Platform::GameObject& root) {
            Platform::GameObject* on = Platform::Prefab::CreateChild(root, "On");
            Platform::GameObject* off = Platform::Prefab::CreateChild(root, "Off");
            root.AddComponent<Platform::Toggle>();
            auto* zq = root.AddComponent<Corvalis::UI::ZQToggle>();
            zq->objectOn = on;
            zq->objectOff = off;
            root.AddComponent<ToggleTab>();
        });
    }
}

inline std::string LookOf(const Shop::ShopTab* tab) {
    return tab != nullptr ? tab->GetGameObject()->Name() : "none";
}

}  // namespace ShopTabTest
