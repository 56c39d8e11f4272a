/*
 * Gives the card-pack screens their shared steps: sorting a card by rarity, naming a server
 * result, opening a slot, reporting a failed answer and making a pack model. An open runs in a
 * fixed order, the request, then the hiding of the loading window, then the check of the result,
 * so the error popup is entered only once the loading window's hide has completed. Confirming that
 * popup asks for the slot list again. The service is looked up on each call, and its absence is
 * handled as an ordinary case.
 */
#include "rewards/screens/CardPackScreenSupport.h"

#include <optional>

#include "characters/CollectionCatalogues.h"
#include "platform/util/Exceptions.h"
#include "rewards/cardpacks/GachaService.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

// Compares by pointer, so a match needs the card to refer to the very object the accessor returns,
// not to an equal copy. A card with no rarity set ends as Other, like one with a rarity not listed
// here.
CardRarity RarityOf(const RewardCardData& card) {
    using Characters::RewardCardRarity;
    const RewardCardRarity* rarity = card.RewardCardRarity.Get();
    if (rarity == nullptr) return CardRarity::Other;
    if (rarity == RewardCardRarity::Common()) return CardRarity::Common;
    if (rarity == RewardCardRarity::Rare()) return CardRarity::Rare;
    if (rarity == RewardCardRarity::Epic()) return CardRarity::Epic;
    if (rarity == RewardCardRarity::Legendary()) return CardRarity::Legendary;
    return CardRarity::Other;
}

}  // namespace Corvalis::UI

namespace Corvalis::UI::CardPackScreens {

std::string ResultName(zr_gacha::proto::slot_chest_unlock_response::type_result result) {
    using Response = zr_gacha::proto::slot_chest_unlock_response;
    switch (result) {
        case Response::success:
            return "Success";
        case Response::another_unlock_in_progress:
            return "AnotherUnlockInProgress";
        case Response::error:
            return "Error";
        default:
            return std::to_string(static_cast<int>(result));
    }
}

std::string ResultName(zr_gacha::proto::chest_open_response::result_type result) {
    using Response = zr_gacha::proto::chest_open_response;
    switch (result) {
        case Response::success:
            return "Success";
        case Response::insufficient_funds:
            return "InsufficientFunds";
        case Response::slot_is_unlocking:
            return "SlotIsUnlocking";
        case Response::slot_is_locked:
            return "SlotIsLocked";
        case Response::slot_is_free:
            return "SlotIsFree";
        case Response::slot_is_unlocked:
            return "SlotIsUnlocked";
        case Response::error:
            return "Error";
        default:
            return std::to_string(static_cast<int>(result));
    }
}

void OnErrorPopupClose() {
    // The two steps are independent: without a generic popup layer there is nothing to close, yet
    // the slot list is still requested. The request does not wait for the popup's exit.
    if (Window* entry = Window::GenericPopup()) static_cast<void>(entry->ExitTopAsync());
    if (auto* service = Orvex::Gacha::GachaService::Instance())
        static_cast<void>(service->SendGetSlotsRequest());
}

void EnterGachaErrorPopup(std::string errorCode) {
    // Not awaited: a failure reaches the unobserved-task handler.
    static_cast<void>(GenericPopupUtils::EnterGachaErrorPopup(&OnErrorPopupClose, std::move(errorCode)));
}

Platform::Task<bool> OpenSlotThenHideLoading(std::uint32_t slotIndex) {
    std::optional<zr_gacha::proto::slot_chest_open_response> response;
    if (auto* service = Orvex::Gacha::GachaService::Instance()) {
        Platform::Task<std::optional<zr_gacha::proto::slot_chest_open_response>> request =
            service->SendOpenRequest(slotIndex);
        response = co_await request;
    }
    Platform::Task<void> hidden = LoadingWindow::HideAsync();
    co_await hidden;
    // The empty response is tested first, since the result can only be read from a present one. A
    // missing service and a missing answer both arrive here as an empty response and give the
    // popup an empty code.
    if (!response || response->open_response().result() != zr_gacha::proto::chest_open_response::success) {
        EnterGachaErrorPopup(response ? ResultName(response->open_response().result()) : std::string());
        co_return false;
    }
    co_return true;
}

Platform::Task<Platform::Handle<Platform::GameObject>> InstantiatePackModel(std::string key,
                                                                            Platform::GameObject* parent) {
    auto* gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    if (gacha == nullptr) {
        // The failure is returned inside the task, so a caller meets it when it awaits the result
        // and not at the call itself.
        return Platform::Task<Platform::Handle<Platform::GameObject>>::FromException(std::make_exception_ptr(
            Platform::InvalidOperationException("No card-pack service makes the pack models.")));
    }
    return gacha->InstantiatePackTemplate(std::move(key), parent);
}

}  // namespace Corvalis::UI::CardPackScreens
