#pragma once

#include <memory>
#include <string>

#include "app/states/startup/PromoAdsSeams.h"
#include "match/driver/MatchSeams.h"
#include "monetization/purchases/PendingPurchaseQbxUpdateHandler.h"
#include "windows/menus/ShopSeams.h"

namespace Corvalis::Install {

// The game's pending-purchase wallet handler behind the seams that reach
// it: the promotion load state registers it with the wallet service, the
// pending-purchase popup marks its transaction's next failure, and a
// consumable bought in a match marks its next success. The installer binds
// one for the run (row 9) over the row-8 actions delegate.
class GamePendingPurchases final : public States::IPendingPurchaseQbxUpdateHandler,
                                   public UI::IPendingPurchaseHandler,
                                   public Match::IPendingPurchaseSkipList {
public:
    explicit GamePendingPurchases(
        std::shared_ptr<Orvex::PendingPurchases::DefaultWalletUpdateActionsDelegate> actionsDelegate)
        : handler_(std::move(actionsDelegate)) {}

    void RegisterToQbx() override { handler_.RegisterToQbx(); }
    void UnregisterFromQbx() override { handler_.UnregisterFromQbx(); }
    void SkipDefaultFailureBehaviourForTransaction(const std::string& transactionId) override {
        handler_.SkipDefaultFailureBehaviourForTransaction(transactionId);
    }
    void SkipDefaultSuccessBehaviourForTransaction(const std::string& transactionId) override {
        handler_.SkipDefaultSuccessBehaviourForTransaction(transactionId);
    }

    [[nodiscard]] Orvex::PendingPurchases::PendingPurchaseQbxUpdateHandler& Handler() noexcept {
        return handler_;
    }

private:
    Orvex::PendingPurchases::PendingPurchaseQbxUpdateHandler handler_;
};

}  // namespace Corvalis::Install
