#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"

namespace Corvalis::UI {
class PromoPopup;
class PurchaseCompletePopup;
class ShopWindow;
}  // namespace Corvalis::UI

namespace Corvalis::Client {

// A visit to the shop from the main menu, as a player makes it: the main
// menu's shop button is tapped (the first active, interactable button on the
// main menu's node named MenuAndResultTemplates::ShopButtonName);
// a promotion popup shown over the shop (before the purchase or after it)
// is closed by its exit button; once
// the shop list holds the offer `offer` (its offer name or id) the
// "buy" button of its card is tapped with a finger; once the wallet has
// changed and the pending-purchase popup has closed, the purchase-complete
// popup is left by its proceed button and the shop by its back button; the
// visit ends when the main menu is back on top. Writes
// to `out`, one line each: "shop open tap <node>",
// "shop popup <offer> tap <node>" for each promotion popup closed,
// "shop list <type>:<offer>,..." (the list's offers by section, in list
// order, when the offer first shows), "shop tap <offer> <node> price=<text>"
// (the price the card shows), "purchase <offer> wallet=<product>:<property>
// =<before>-><after>,..." (every wallet value the purchase changed, in name
// order), "shop purchase-complete tap <node>", "shop tap BackButton" and
// "shop back". Step it once
// per frame on the main thread.
class ShopPlayer {
public:
    ShopPlayer(std::ostream& out, std::string offer) : out_(&out), offer_(std::move(offer)) {}

    // True once the visit has ended (back at the main menu).
    bool Step();

private:
    enum class Phase { Open, Buy, Bought, Leave, Done };
    using Wallet = std::map<std::string, std::int64_t>;

    [[nodiscard]] static Wallet WalletValues();
    // True while a promotion popup is open; its exit button is tapped once.
    bool ClosePromotionPopup();

    std::ostream* out_;
    std::string offer_;
    Phase phase_ = Phase::Open;
    Wallet before_;
    Platform::ScriptedPointer finger{4};
    // The promotion popup whose exit button was tapped.
    Platform::Handle<UI::PromoPopup> popupClosed_;
    // The purchase-complete popup whose proceed button was tapped.
    Platform::Handle<UI::PurchaseCompletePopup> proceeded_;
    // The shop window whose back button was tapped.
    Platform::Handle<UI::ShopWindow> backTapped_;
};

}  // namespace Corvalis::Client
