#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetization/purchases/DefaultWalletUpdateActionsDelegate.h"
#include "platform/tasks/Task.h"
#include "wallet/QbxResults.h"

namespace Orvex::Gacha {
class ICorvaGachaService;
}

namespace Corvalis::Commerce {

// The purchase-complete screen as the wallet glue opens it.
class IPurchaseCompleteEntry {
public:
    virtual ~IPurchaseCompleteEntry() = default;
    // Opens the screen for the transaction, replacing the top window or not;
    // completes once it is open.
    [[nodiscard]] virtual Platform::Task<void> EnterPurchaseCompleteAsync(std::string transactionId,
                                                                          bool replaceTop) = 0;
};

// The game's reaction to pending purchases: a purchase of card packs only
// opens the packs it bought; any other purchase shows the purchase-complete
// screen; a failure shows the generic error popup. The pending-purchase
// handler may call from any thread: the work runs on the main thread (at
// once when called there, else at the next frame), and not at all once the
// delegate is gone.
class CorvaWalletUpdateActionsDelegate final
    : public Orvex::PendingPurchases::DefaultWalletUpdateActionsDelegate {
public:
    // The most packs one purchase opens; units beyond it stay in the wallet
    // (a server's count is not trusted to size the list).
    static constexpr std::size_t MaxPacksPerPurchase = 100;

    struct Dependencies {
        // Borrowed; outlives the delegate. Required.
        IPurchaseCompleteEntry* PurchaseComplete = nullptr;
        // The running card-pack service, asked at each purchase; none:
        // CorvaGachaService::CorvaInstance().
        std::function<Orvex::Gacha::ICorvaGachaService*()> GachaService;
        // The generic error popup; none: GenericPopupUtils::EnterGenericErrorPopup.
        std::function<Platform::Task<void>()> ErrorPopup;
    };

    explicit CorvaWalletUpdateActionsDelegate(Dependencies dependencies);
    ~CorvaWalletUpdateActionsDelegate() override;
    CorvaWalletUpdateActionsDelegate(const CorvaWalletUpdateActionsDelegate&) = delete;
    CorvaWalletUpdateActionsDelegate& operator=(const CorvaWalletUpdateActionsDelegate&) = delete;

    // Starts ProcessRewardsAsync on the main thread; nobody waits for it.
    void ProcessRewards(const Orvex::Qbx::QbxUpdate& update) override;
    // Opens the generic error popup on the main thread; nobody waits for it.
    void ProcessFailedTransaction(const Orvex::Qbx::QbxUpdate& update) override;

    // When every product of the transaction's bundle is a card pack: opens
    // the changed packs, one per unit in the order of the changes (nothing
    // when no card-pack service runs); otherwise opens the purchase-complete
    // screen for the transaction without replacing the top window.
    // Completes when that has.
    [[nodiscard]] Platform::Task<void> ProcessRewardsAsync(Orvex::Qbx::QbxUpdate update);

    // The card packs to open for the update: each changed product of type
    // "gacha" as often as its value, in order, at most MaxPacksPerPurchase.
    [[nodiscard]] static std::vector<std::string> PacksToOpen(const Orvex::Qbx::QbxUpdate& update);

private:
    Dependencies dependencies_;
    // Read by the posted work, on the main thread, to skip a delegate that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Corvalis::Commerce
