/*
 * Prices upgrades, sends them to the backend and tracks a bulk unlock until its answers are in.
 * Prices come from the wallet, which is asked about the item itself and about a transaction named
 * after the item and its target level. A bulk unlock counts the items it starts, and each answer
 * handled by UpgradeProduct lowers that count until the stored callback can run. Failed upgrades
 * end in a popup or a currency event, depending on the reason.
 */
#include "characters/UpgradeManager.h"

#include <exception>
#include <optional>

#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/Equipment.h"
#include "core/events/EventDispatcher.h"

namespace Corvalis::Characters {

namespace {

using Response = vorlink::user_proto::UpgradeProductResponse;

// The same property name is read from the item for cards held and from the transaction for cards
// needed.
constexpr const char* CardsProperty = "cards";
constexpr const char* CoinProduct = "coin";

}  // namespace

std::string UpgradeManager::GetTransactionID(const std::string& itemID, std::int32_t level) {
    return itemID + "_upgrade_level_" + std::to_string(level);
}

UpgradeInfo UpgradeManager::GetUpgradeInfo(const std::string& itemID, std::int32_t level) const {
    ICollectionWallet& wallet = CharacterServices::GetWallet();
    const std::string transaction = GetTransactionID(itemID, level);
    UpgradeInfo info;
    info.CurrentAmount =
        static_cast<std::int32_t>(wallet.GetProductPropertyValueInWallet(itemID, CardsProperty));
    info.RequiredAmount =
        static_cast<std::int32_t>(wallet.GetTransactionProperty(transaction, CardsProperty));
    info.Cost = static_cast<std::int32_t>(wallet.GetTransactionCostProductAmount(CoinProduct, transaction));
    return info;
}

UpgradeInfo UpgradeManager::GetNextUpgradeInfo(const std::string& productID) const {
    const auto level = static_cast<std::int32_t>(
        CharacterServices::GetWallet().GetProductPropertyValueInWallet(productID, "level"));
    // The addition is unsigned so that the highest level wraps instead of overflowing. An item at
    // wallet level 0 is priced by its level 1 transaction.
    return GetUpgradeInfo(productID, static_cast<std::int32_t>(static_cast<std::uint32_t>(level) + 1U));
}

void UpgradeManager::CountAnswer() {
    // Single upgrades are answered here too without having been counted, so the counter must stop
    // at 0.
    ongoingUpgrades = ongoingUpgrades > 0 ? ongoingUpgrades - 1 : 0;
    if (ongoingUpgrades < 1 && multipleUpgradesCompletedCallback) {
        // The callback is moved out and the member cleared before the call, so a callback that
        // starts another bulk unlock can store a new one without losing it.
        std::function<void()> callback = std::move(multipleUpgradesCompletedCallback);
        multipleUpgradesCompletedCallback = nullptr;
        callback();
    }
}

// Both parameters are taken by value because the coroutine outlives the caller's arguments while
// it waits.
Platform::Task<void> UpgradeManager::UpgradeProduct(std::string productId,
                                                    std::function<void(bool)> onCompleteCallback) {
    auto complete = [&onCompleteCallback](bool success) {
        if (onCompleteCallback) onCompleteCallback(success);
    };
    Platform::Task<std::optional<Response>> request =
        CharacterServices::GetUpgradeRequests().SendUpgradeProductRequest(productId);
    std::optional<Response> answer;
    std::exception_ptr failure;
    try {
        answer = co_await request;
    } catch (...) {
        // The error is kept and rethrown later, so a failed request is still counted and reported
        // to the callback first.
        failure = std::current_exception();
    }
    // Runs before the outcome is examined, so failures also bring a bulk unlock to its end. The
    // bulk callback therefore runs before the last item's own callback.
    CountAnswer();
    if (failure) {
        complete(false);
        std::rethrow_exception(failure);
    }
    if (!answer.has_value()) {
        complete(false);
        co_return;
    }
    if (answer->result_case() == Response::kFailure) {
        complete(false);
        switch (answer->failure().reason()) {
            case Response::Failure::NOT_UPGRADABLE:
                ShowNotUpgradablePopup();
                break;
            case Response::Failure::INSUFFICIENT_FUNDS:
                ShowInsufficientCoinsPopup(CoinProduct);
                break;
            default:
                ShowUnspecifiedPopup();
                break;
        }
        co_return;
    }
    complete(true);
    // Published after the callback, so listeners react once the caller has handled the success.
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish("currency_updater", Orvex::Core::ObjectArray{});
}

void UpgradeManager::ShowUnspecifiedPopup() {
    CharacterServices::GetPopups().EnterUpgradeFailedPopUp([this] { ExitPopUp(); }, [this] { ExitPopUp(); },
                                                           "cant_perform_upgrade");
}

void UpgradeManager::ShowNotUpgradablePopup() {
    CharacterServices::GetPopups().EnterUpgradeFailedPopUp([this] { ExitPopUp(); }, [this] { ExitPopUp(); },
                                                           "not_upgradable");
}

void UpgradeManager::ShowInsufficientCoinsPopup(const std::string& productId) {
    // The answer carries no shortfall that is read here, so the missing amount is sent as 0.
    CharacterServices::GetWallet().SendNotEnoughCurrencyEvent(productId, 0);
}

void UpgradeManager::ExitPopUp() {
    CharacterServices::GetButtonSound().PlayButtonSound();
    CharacterServices::GetPopups().ExitTopPopup();
}

// Applies the same CanUnlock test as UnlockAllLevelZeroItems but stops at the first match and
// sends nothing.
bool UpgradeManager::HasLevelZeroItemsToUnlock() const {
    for (Equipment* piece : Equipments::Values()) {
        if (piece->CanUnlock()) return true;
    }
    for (CharacterData* character : Characters::Values()) {
        if (character->CanUnlock()) return true;
    }
    return false;
}

bool UpgradeManager::UnlockAllLevelZeroItems(std::function<void()> onUpgradesCompletedCallback) {
    for (Equipment* piece : Equipments::Values()) {
        if (!piece->CanUnlock()) continue;
        piece->Upgrade(nullptr);
        ++ongoingUpgrades;
    }
    for (CharacterData* character : Characters::Values()) {
        if (!character->CanUnlock()) continue;
        character->Upgrade(nullptr);
        ++ongoingUpgrades;
    }
    if (ongoingUpgrades > 0) {
        // Storing the callback after the loops is early enough because answers arrive on later
        // frames, when the count is complete.
        multipleUpgradesCompletedCallback = std::move(onUpgradesCompletedCallback);
        return true;
    }
    return false;
}

std::vector<IAvatarItem*> UpgradeManager::GetAllUpgradeReadyItems(TabID tabId) const {
    std::vector<IAvatarItem*> result;
    for (IAvatarItem* item : CharacterManager::Instance().GetAllItemsForTab(tabId)) {
        // Items with no next level to buy, or still locked, are dropped before the wallet is asked
        // for a price.
        if (item->IsAtMaxLevel() || item->IsLocked()) continue;
        if (GetNextUpgradeInfo(item->ProductId()).CanUpgrade()) result.push_back(item);
    }
    return result;
}

std::int32_t UpgradeManager::GetTotalAvailableUpgradesForTab(TabID tabId) const {
    return static_cast<std::int32_t>(GetAllUpgradeReadyItems(tabId).size());
}

std::vector<IAvatarItem*> UpgradeManager::GetAllUpgradedItems(TabID tabId) const {
    std::vector<IAvatarItem*> result;
    for (IAvatarItem* item : CharacterManager::Instance().GetAllItemsForTab(tabId)) {
        // Level 1 is what unlocking gives, so only items raised beyond it count as upgraded.
        if (item->Level() > 1) result.push_back(item);
    }
    return result;
}

void UpgradeManager::ResetForTests() {
    // An answer that arrives after this finds the counter at 0 and leaves it there.
    ongoingUpgrades = 0;
    multipleUpgradesCompletedCallback = nullptr;
}

}  // namespace Corvalis::Characters
