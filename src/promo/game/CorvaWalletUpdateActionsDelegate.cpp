/*
 * Shows the player the outcome of a wallet update. ProcessRewards starts a task that either opens
 * bought card packs through the gacha service or enters the purchase-complete screen with the
 * transaction's name; a failed transaction brings up the error popup. Both entry points return
 * without waiting for their task. PacksToOpen turns the update's changes into the pack names to
 * open.
 */
#include "promo/game/CorvaWalletUpdateActionsDelegate.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "match/results/RewardsSeams.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "wallet/IWallet.h"
#include "wallet/QbxHelper.h"
#include "windows/core/GenericPopupUtils.h"

namespace Corvalis::Commerce {

namespace {

constexpr const char* GachaProductType = "gacha";

}  // namespace

CorvaWalletUpdateActionsDelegate::CorvaWalletUpdateActionsDelegate(Dependencies dependencies)
    : dependencies_(std::move(dependencies)) {
    // PurchaseComplete has no default and is required; the other two dependencies are filled in
    // below when left empty.
    if (dependencies_.PurchaseComplete == nullptr) throw Platform::ArgumentNullException("PurchaseComplete");
    if (!dependencies_.GachaService) {
        // The service is looked up at each purchase rather than here, so it may come up after this
        // delegate.
        dependencies_.GachaService = []() -> Orvex::Gacha::ICorvaGachaService* {
            return Orvex::Gacha::CorvaGachaService::CorvaInstance();
        };
    }
    if (!dependencies_.ErrorPopup) dependencies_.ErrorPopup = [] { return UI::GenericPopupUtils::EnterGenericErrorPopup(); };
}

CorvaWalletUpdateActionsDelegate::~CorvaWalletUpdateActionsDelegate() = default;

void CorvaWalletUpdateActionsDelegate::ProcessRewards(const Orvex::Qbx::QbxUpdate& update) {
    [[maybe_unused]] Platform::Task<void> running = ProcessRewardsAsync(update);
}

void CorvaWalletUpdateActionsDelegate::ProcessFailedTransaction(const Orvex::Qbx::QbxUpdate& /*update*/) {
    [[maybe_unused]] Platform::Task<void> running = dependencies_.ErrorPopup();
}

// Takes the update by value: the coroutine keeps its own copy across its waits, while the caller's
// update may be gone by then.
Platform::Task<void> CorvaWalletUpdateActionsDelegate::ProcessRewardsAsync(Orvex::Qbx::QbxUpdate update) {
    Orvex::Qbx::TransactionPtr transaction =
        update.TransactionResult != nullptr ? update.TransactionResult->Transaction : nullptr;
    if (Orvex::Qbx::QbxHelper::IsTransactionOfSingleTypeOnly(transaction, GachaProductType)) {
        Orvex::Gacha::ICorvaGachaService* gacha = dependencies_.GachaService();
        if (gacha == nullptr) {
            Platform::Log::Warning("[CorvaWalletUpdateActionsDelegate] No card-pack service runs; the bought packs "
                                   "stay unopened.");
            co_return;
        }
        co_await gacha->OpenMultipleProductGachaPacks(PacksToOpen(update));
        co_return;
    }
    // A transaction-less update (a push) has no purchase to show.
    if (transaction == nullptr) co_return;
    co_await dependencies_.PurchaseComplete->EnterPurchaseCompleteAsync(transaction->Name(), false);
}

std::vector<std::string> CorvaWalletUpdateActionsDelegate::PacksToOpen(const Orvex::Qbx::QbxUpdate& update) {
    std::vector<std::string> packs;
    // An empty list is still handed on to the service.
    if (update.Changes == nullptr) return packs;
    bool cut = false;
    for (const auto& change : update.Changes->GetValues(nullptr, nullptr)) {
        if (change == nullptr || change->Product() == nullptr || change->Product()->Type() != GachaProductType) {
            continue;
        }
        // The insert below is capped by room, so packs never outgrows the limit and room never
        // drops under 0.
        const std::int64_t room = static_cast<std::int64_t>(MaxPacksPerPurchase - packs.size());
        // A change with a negative value counts as no packs.
        const std::int64_t units = std::max<std::int64_t>(change->Value(), 0);
        if (units > room) cut = true;
        // One name per unit bought: with room for 3, a change of 5 adds the name three times and
        // sets cut.
        packs.insert(packs.end(), static_cast<std::size_t>(std::min(units, room)), change->Product()->Name());
    }
    if (cut) {
        Platform::Log::Warning("[CorvaWalletUpdateActionsDelegate] More than " + std::to_string(MaxPacksPerPurchase) +
                               " packs bought at once; the rest stay for a later open.");
    }
    return packs;
}

}  // namespace Corvalis::Commerce
