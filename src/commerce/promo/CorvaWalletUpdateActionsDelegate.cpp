/*
 * Turns wallet updates into what the player sees next: opened card packs, the purchase-complete
 * screen or an error popup. The two Process methods may be called from any thread and only post
 * work to the main thread, guarded by a weak reference to alive_. ProcessRewardsAsync then chooses
 * between packs and screen, and PacksToOpen works out the list of packs.
 */
#include "commerce/promo/CorvaWalletUpdateActionsDelegate.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/runtime/MainThreadDispatcher.h"
#include "match/results/RewardsSeams.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "wallet/IWallet.h"
#include "wallet/QbxHelper.h"
#include "windowscore/GenericPopupUtils.h"

namespace Corvalis::Commerce {

namespace {

// Used both to recognise a purchase of packs only and to pick the packs out of its changes, so the
// two steps agree on what a pack is.
constexpr const char* GachaProductType = "gacha";

}  // namespace

CorvaWalletUpdateActionsDelegate::CorvaWalletUpdateActionsDelegate(Dependencies dependencies)
    : dependencies_(std::move(dependencies)) {
    // The screen has no default, so a missing one fails at construction and not at the first
    // purchase.
    if (dependencies_.PurchaseComplete == nullptr) throw Platform::ArgumentNullException("PurchaseComplete");
    // Filling the gaps here lets the other methods call both functions without testing them. The
    // default looks the service up at each call, so one that starts after this delegate is still
    // found.
    if (!dependencies_.GachaService) {
        dependencies_.GachaService = []() -> Orvex::Gacha::ICorvaGachaService* {
            return Orvex::Gacha::CorvaGachaService::CorvaInstance();
        };
    }
    if (!dependencies_.ErrorPopup)
        dependencies_.ErrorPopup = [] { return UI::GenericPopupUtils::EnterGenericErrorPopup(); };
}

CorvaWalletUpdateActionsDelegate::~CorvaWalletUpdateActionsDelegate() = default;

void CorvaWalletUpdateActionsDelegate::ProcessRewards(const Orvex::Qbx::QbxUpdate& update) {
    // The update is copied into the work, since the caller's reference may be gone by the time it
    // runs.
    Orvex::Core::MainThreadDispatcher::Invoke(
        [self = this, alive = std::weak_ptr<bool>(alive_), update] {
            // Has to come before self is used: it is a raw pointer, and alive_ expires with the
            // delegate's members.
            if (alive.expired()) return;
            [[maybe_unused]] Platform::Task<void> running = self->ProcessRewardsAsync(update);
        },
        true);
}

void CorvaWalletUpdateActionsDelegate::ProcessFailedTransaction(const Orvex::Qbx::QbxUpdate& /*update*/) {
    Orvex::Core::MainThreadDispatcher::Invoke(
        [self = this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired()) return;
            [[maybe_unused]] Platform::Task<void> running = self->dependencies_.ErrorPopup();
        },
        true);
}

Platform::Task<void> CorvaWalletUpdateActionsDelegate::ProcessRewardsAsync(Orvex::Qbx::QbxUpdate update) {
    Orvex::Qbx::TransactionPtr transaction =
        update.TransactionResult != nullptr ? update.TransactionResult->Transaction : nullptr;
    // Only a purchase made up entirely of packs takes this branch; packs mixed with other products
    // go to the purchase-complete screen.
    if (Orvex::Qbx::QbxHelper::IsTransactionOfSingleTypeOnly(transaction, GachaProductType)) {
        Orvex::Gacha::ICorvaGachaService* gacha = dependencies_.GachaService();
        if (gacha == nullptr) {
            Platform::Log::Warning(
                "[CorvaWalletUpdateActionsDelegate] No card-pack service runs; the bought packs "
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
    // An update without changes gives an empty list.
    if (update.Changes == nullptr) return {};
    // With changes of 2 for pack A and 1 for pack B the list is A, A, B. A change of 150 for A
    // alone gives 100 entries and sets cut.
    Orvex::Qbx::QbxHelper::CappedProductIds packs = Orvex::Qbx::QbxHelper::GetCappedProductIdsForType(
        update.Changes->GetValues(nullptr, nullptr), GachaProductType, MaxPacksPerPurchase);
    if (packs.cut) {
        Platform::Log::Warning("[CorvaWalletUpdateActionsDelegate] More than " +
                               std::to_string(MaxPacksPerPurchase) +
                               " packs bought at once; the rest stay for a later open.");
    }
    // A member of a local is not moved implicitly on return, so without std::move the list would
    // be copied.
    return std::move(packs.ids);
}

}  // namespace Corvalis::Commerce
