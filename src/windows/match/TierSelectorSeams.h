#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Corvalis::States {
class IPromotionEvents;
}

namespace Corvalis::UI {

class CorvaTierCardData;

// What the tier selector asks of the wallet.
class ITierSelectorWallet {
public:
    virtual ~ITierSelectorWallet() = default;
    // False with the first short product and the missing amount; else true.
    [[nodiscard]] virtual bool HasEnoughCurrency(const std::string& transactionId, std::string& productId,
                                                 std::int64_t& missingAmount) const = 0;
    // The not-enough-currency event on the global bus.
    virtual void SendNotEnoughCurrencyEvent(const std::string& productId, std::int64_t missingAmount) = 0;
    [[nodiscard]] virtual std::int64_t GetProductAmountInWallet(const std::string& productId) const = 0;
    // The amount of `productId` in the transaction's cost; 0 when not part of it.
    [[nodiscard]] virtual std::int64_t GetTransactionCostProductAmount(
        const std::string& productId, const std::string& transactionId) const = 0;
};

// Starts a normal-mode match with the chosen tier.
class ITierMatchStarter {
public:
    virtual ~ITierMatchStarter() = default;
    virtual void StartMatch(const std::shared_ptr<const CorvaTierCardData>& tierCard) = 0;
};

// The tier selector's and tier cards' seams, borrowed, process-wide; a null
// member takes the game's default (the wallet facade, the match flow's
// GameManager); without promotion events the menu-state report is skipped.
// Read when used. Main thread.
struct TierSelectorServices {
    ITierSelectorWallet* Wallet = nullptr;
    ITierMatchStarter* Matches = nullptr;
    States::IPromotionEvents* Promotions = nullptr;

    static void Install(const TierSelectorServices& services) noexcept;
    static void Reset() noexcept { Install(TierSelectorServices{}); }
    // The installed seams with the defaults for the null ones.
    [[nodiscard]] static TierSelectorServices Current() noexcept;
};

}  // namespace Corvalis::UI
