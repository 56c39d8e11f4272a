/*
 * Supplies the tier selector with its wallet and its match starter, either the installed ones or
 * stateless defaults that forward to QbxHelper and GameManager. Install replaces the whole stored
 * set, and Current fills the gaps on a copy each time it is asked. Callers can therefore use
 * Wallet and Matches without a null check, but not Promotions.
 */
#include "windows/match/TierSelectorSeams.h"

#include "match/driver/GameMode.h"
#include "match/flow/GameManager.h"
#include "wallet/QbxHelper.h"
#include "windows/match/CorvaTierCardData.h"

namespace Corvalis::UI {

namespace {

using Orvex::Qbx::QbxHelper;

class QbxTierSelectorWallet final : public ITierSelectorWallet {
public:
    bool HasEnoughCurrency(const std::string& transactionId, std::string& productId,
                           std::int64_t& missingAmount) const override {
        return QbxHelper::HasEnoughCurrency(transactionId, productId, missingAmount);
    }
    void SendNotEnoughCurrencyEvent(const std::string& productId, std::int64_t missingAmount) override {
        QbxHelper::SendNotEnoughCurrencyEvent(productId, missingAmount);
    }
    std::int64_t GetProductAmountInWallet(const std::string& productId) const override {
        return QbxHelper::GetProductAmountInWallet(productId);
    }
    std::int64_t GetTransactionCostProductAmount(const std::string& productId,
                                                 const std::string& transactionId) const override {
        return QbxHelper::GetTransactionCostProductAmount(productId, transactionId);
    }
};

class GameManagerMatchStarter final : public ITierMatchStarter {
public:
    // Without a GameManager the call does nothing. A null tier still starts a normal-mode match,
    // with a null match card.
    void StartMatch(const std::shared_ptr<const CorvaTierCardData>& tierCard) override {
        if (Match::GameManager* game = Match::GameManager::Instance()) {
            game->StartMatch(Match::GameMode::NormalMode(),
                             tierCard != nullptr ? tierCard->ToMatchCard() : nullptr);
        }
    }
};

// A function-local static, so the set exists from the first call, whichever of Install or Current
// comes first.
TierSelectorServices& Installed() noexcept {
    static TierSelectorServices services;
    return services;
}

}  // namespace

void TierSelectorServices::Install(const TierSelectorServices& services) noexcept { Installed() = services; }

TierSelectorServices TierSelectorServices::Current() noexcept {
    static QbxTierSelectorWallet wallet;
    static GameManagerMatchStarter matches;
    // Defaults go into the copy, never into the stored set, so a seam installed later still takes
    // effect. The two default objects are static, which keeps the returned pointers valid after
    // the call.
    TierSelectorServices services = Installed();
    if (services.Wallet == nullptr) services.Wallet = &wallet;
    if (services.Matches == nullptr) services.Matches = &matches;
    return services;
}

}  // namespace Corvalis::UI
