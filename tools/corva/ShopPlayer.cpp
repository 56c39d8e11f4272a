/*
 * Drives one purchase as a phase machine polled once per frame: each Step looks up the windows
 * afresh, makes the tap its phase allows, and returns false until the visit is over. A phase whose
 * window or button isn't ready changes nothing, so the next call tries again. The wallet snapshot
 * taken just before the buy tap is what the Bought phase compares with to recognise the purchase.
 * Handles to windows already tapped stop the closing taps from repeating while those windows
 * remain open.
 */
#include "ShopPlayer.h"

#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "commerce/promo/CorvaShopTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "promo/displays/ActionComponent.h"
#include "promo/engine/Offer.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "promo/shop/ShopModel.h"
#include "wallet/QbxHolders.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/menus/CorvaPendingPurchasePopup.h"
#include "windows/menus/PromoPopup.h"
#include "windows/menus/PurchaseCompletePopup.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/GameUIManager.h"

namespace Corvalis::Client {

namespace {

constexpr const char* BuyActionId = "buy";

// The requested text may be an offer's name or its id, and the match is exact. An action without
// an offer never matches.
bool Names(const Orvex::PromoSystem::Offer* offer, const std::string& name) {
    return offer != nullptr && (offer->OfferName() == name || offer->OfferId() == name);
}

bool Tappable(const Platform::Button* button) {
    return button != nullptr && button->IsActiveAndEnabled() && button->Interactable();
}

// The offers of the list's items, by section, in list order.
std::string ListedOffers(Orvex::Shop::ShopDisplayComponent& list) {
    std::ostringstream listed;
    bool first = true;
    // Each offer carries its own section type, so a grid of type row holding offers a and b gives
    // row:a,row:b. The shared first flag keeps the commas right across sections, and null offers
    // leave no gap.
    const auto add = [&](const Orvex::Shop::ShopModel& item, const Orvex::PromoSystem::Offer* offer) {
        if (offer == nullptr) return;
        listed << (first ? "" : ",") << item.DisplayType.LayoutType() << ":" << offer->OfferName();
        first = false;
    };
    if (list.Data == nullptr) return {};
    for (int i = 0; i < list.Data->Count(); ++i) {
        const auto& item = (*list.Data)[i];
        if (const auto* simple = dynamic_cast<const Orvex::Shop::SimpleLayoutModel*>(item.get())) {
            add(*simple, simple->Offer);
        } else if (const auto* grid = dynamic_cast<const Orvex::Shop::GridLayoutModel*>(item.get())) {
            for (const auto* offer : grid->Offers) add(*grid, offer);
        }
    }
    return listed.str();
}

}  // namespace

ShopPlayer::Wallet ShopPlayer::WalletValues() {
    Wallet values;
    for (const auto& value : Orvex::Qbx::Wallet::Required().GetValues(nullptr, nullptr)) {
        if (value == nullptr || value->Product() == nullptr || value->Property() == nullptr) continue;
        // The product and property together form the key, so two properties of one product stay
        // separate. The map's ordering also gives the purchase line its name order.
        values[value->Product()->Name() + ":" + value->Property()->Name()] = value->Value();
    }
    return values;
}

// Callers stop their step on true, which keeps them from tapping the shop beneath the popup. The
// result stays true after the exit tap, until the popup can no longer be found.
bool ShopPlayer::ClosePromotionPopup() {
    auto* windows = UI::GameUIManager::Instance();
    auto* popup = windows != nullptr ? windows->GetInstanceFromType<UI::PromoPopup>() : nullptr;
    if (popup == nullptr) return false;
    Platform::Button* exit = popup->exitButton();
    // Only the latest popup tapped is remembered, so a different promotion popup opened afterwards
    // gets its own tap.
    if (Tappable(exit) && popupClosed_.Get() != popup) {
        popupClosed_ = Platform::Handle<UI::PromoPopup>(popup);
        std::string offer = "-";
        for (auto* action :
             popup->GetGameObject()->GetComponentsInChildren<Orvex::PromoSystem::ActionComponent>()) {
            // The last action component holding an offer names the popup in the output; with none,
            // the dash stays.
            if (action->CurrentOffer() != nullptr) offer = action->CurrentOffer()->OfferName();
        }
        finger.Tap(*exit->GetGameObject());
        *out_ << "shop popup " << offer << " tap " << exit->GetGameObject()->Name() << std::endl;
    }
    return true;
}

bool ShopPlayer::Step() {
    auto* windows = UI::GameUIManager::Instance();
    if (windows == nullptr) return false;
    auto* shop = windows->GetInstanceFromType<UI::ShopWindow>();
    switch (phase_) {
        case Phase::Open: {
            auto* menu = windows->GetInstanceFromType<UI::MainMenuWindow>();
            if (menu == nullptr) return false;
            for (Platform::Button* button :
                 menu->GetGameObject()->GetComponentsInChildren<Platform::Button>()) {
                if (button->GetGameObject()->Name() != UI::MenuAndResultTemplates::ShopButtonName ||
                    !Tappable(button)) {
                    continue;
                }
                finger.Tap(*button->GetGameObject());
                *out_ << "shop open tap " << UI::MenuAndResultTemplates::ShopButtonName << std::endl;
                // The phase moves on with the tap, so the menu button isn't tapped again while the
                // shop window is still opening.
                phase_ = Phase::Buy;
                return false;
            }
            // The menu's shop button is not tappable yet.
            return false;
        }
        case Phase::Buy: {
            if (shop == nullptr) return false;
            if (ClosePromotionPopup()) return false;
            auto* list = shop->GetGameObject()->GetComponentInChildren<Orvex::Shop::ShopDisplayComponent>();
            if (list == nullptr) return false;
            for (auto* action :
                 list->GetGameObject()->GetComponentsInChildren<Orvex::PromoSystem::ActionComponent>()) {
                // Both tests are needed: the list can hold actions with other ids, and buy actions
                // for other offers.
                if (action->ActionID() != BuyActionId || !Names(action->CurrentOffer(), offer_)) continue;
                // Waiting here, before anything is written, means the list line appears once, on
                // the same step as the buy tap.
                if (!Tappable(action->Button())) return false;
                *out_ << "shop list " << ListedOffers(*list) << std::endl;
                // The price the card shows beside its button.
                std::string price = "-";
                // The price is looked up under the button's parent node. It stays a dash if there
                // is no parent or no text node named Price, and doesn't hold up the purchase.
                if (Platform::GameObject* card = action->GetGameObject()->Parent()) {
                    for (auto* text : card->GetComponentsInChildren<Platform::RichText>()) {
                        if (text->GetGameObject()->Name() == "Price") price = text->GetText();
                    }
                }
                // The snapshot must come before the tap; taken afterwards, it could already
                // include the purchase, and the Bought phase would see no change.
                before_ = WalletValues();
                finger.Tap(*action->GetGameObject());
                *out_ << "shop tap " << offer_ << " " << action->GetGameObject()->Name() << " price=" << price
                      << std::endl;
                phase_ = Phase::Bought;
                return false;
            }
            return false;
        }
        case Phase::Bought: {
            // The wallet is compared only once the pending popup is gone, so a change that arrives
            // earlier is reported after it closes.
            if (windows->GetInstanceFromType<UI::CorvaPendingPurchasePopup>() != nullptr) return false;
            const Wallet after = WalletValues();
            // An equal wallet means the purchase hasn't shown yet, so the visit stays in this
            // phase.
            if (after == before_) return false;
            std::vector<std::string> changes;
            Wallet keys = before_;
            // Joins the keys of both snapshots, so a value present on only one side is still
            // compared; emplace leaves existing keys alone, and the mapped numbers go unused. With
            // coin:amount 100 before, and coin:amount 80 and gem:amount 5 after, the line reads
            // coin:amount=100->80,gem:amount=0->5.
            for (const auto& [key, value] : after) keys.emplace(key, 0);
            for (const auto& [key, unused] : keys) {
                const auto was = before_.find(key);
                const auto is = after.find(key);
                const std::int64_t from = was == before_.end() ? 0 : was->second;
                const std::int64_t to = is == after.end() ? 0 : is->second;
                if (from != to)
                    changes.push_back(key + "=" + std::to_string(from) + "->" + std::to_string(to));
            }
            *out_ << "purchase " << offer_ << " wallet=";
            for (std::size_t i = 0; i < changes.size(); ++i) *out_ << (i > 0 ? "," : "") << changes[i];
            *out_ << std::endl;
            phase_ = Phase::Leave;
            return false;
        }
        case Phase::Leave: {
            // The purchase's screen is left by its proceed button.
            if (auto* complete = windows->GetInstanceFromType<UI::PurchaseCompletePopup>()) {
                Platform::Button* proceed = complete->proceedButton.Get();
                if (Tappable(proceed) && proceeded_.Get() != complete) {
                    proceeded_ = Platform::Handle<UI::PurchaseCompletePopup>(complete);
                    finger.Tap(*proceed->GetGameObject());
                    *out_ << "shop purchase-complete tap " << proceed->GetGameObject()->Name() << std::endl;
                }
                return false;
            }
            if (ClosePromotionPopup()) return false;
            if (shop == nullptr) {
                // A closed shop alone doesn't end the visit; the main menu window must be found as
                // well.
                if (windows->GetInstanceFromType<UI::MainMenuWindow>() == nullptr) return false;
                *out_ << "shop back" << std::endl;
                phase_ = Phase::Done;
                return true;
            }
            // The shop's back button, once.
            if (backTapped_.Get() == shop) return false;
            for (Platform::Button* button :
                 shop->GetGameObject()->GetComponentsInChildren<Platform::Button>()) {
                if (button->GetGameObject()->Name() !=
                        Orvex::Corvalis::Shop::CorvaShopTemplates::BackButtonName ||
                    !Tappable(button))
                    continue;
                // Remembering the window makes later steps wait for it to close instead of tapping
                // back again.
                backTapped_ = Platform::Handle<UI::ShopWindow>(shop);
                finger.Tap(*button->GetGameObject());
                *out_ << "shop tap " << button->GetGameObject()->Name() << std::endl;
            }
            return false;
        }
        case Phase::Done:
            // Further calls after the end keep returning true and touch nothing.
            return true;
    }
    return false;
}

}  // namespace Corvalis::Client
