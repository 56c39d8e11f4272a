#pragma once

#include <functional>
#include <string>

#include "promo/engine/PromoDelegates.h"

namespace Corvalis::Promo {

// The game's layout hook: display types from the asset
// "CorvaLayoutDelegateDisplayTypes"; the game's single-display component
// (the promotion popup) may always show, every other component only while
// no window is open on the Popup layer; a closed display closes the top
// popup. Main thread only; reads the game's window manager when it exists.
class CorvaLayoutDelegate : public Orvex::PromoSystem::UpdatableLayoutDelegate {
public:
    static constexpr const char* DisplayTypesAssetName = "CorvaLayoutDelegateDisplayTypes";

    // Whether a component is the game's single display
    // (CorvaSingleDisplayComponent or a subclass of it).
    using SingleDisplayTest = std::function<bool(const Orvex::PromoSystem::IPromotionComponent& component)>;

    // Without a test no component counts as the game's single display.
    explicit CorvaLayoutDelegate(SingleDisplayTest isCorvaSingleDisplay = {});

    [[nodiscard]] bool CanShowPromotionDisplayForComponent(
        const Orvex::PromoSystem::IPromotionComponent& component) override;
    // Closes the top window of the Popup layer (not awaited), whatever the
    // component.
    void ComponentClosedDisplay(Orvex::PromoSystem::IPromotionComponent& component) override;
    [[nodiscard]] std::string DisplayTypesAddressedId() const override { return DisplayTypesAssetName; }

private:
    SingleDisplayTest isCorvaSingleDisplay_;
};

}  // namespace Corvalis::Promo
