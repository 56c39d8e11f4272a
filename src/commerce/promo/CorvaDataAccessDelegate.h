#pragma once

#include <cstdint>
#include <string>

#include "platform/util/EventSource.h"
#include "promo/engine/DataAccessDelegate.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::Promo {

// The game's data-access functions, after the engine's own:
//   300 "PlayerLevel": the local profile's level (Int32);
//   320 "IsLastTransactionMissingCurrencyLower" [range end, Int32]: the range
//       end is at least the amount the last not-enough-currency event missed
//       (0 before any);
//   330 "HasEnoughCurrency" [transaction id]; 340 "IsFromSpecificCountry"
//       [country code, compared without case]; 350 "HasProduct" [product id];
//   360 "HasTransactionReachedLimit" [transaction id] of the installed
//       wallet service; 370 "IsFeatureActive" [feature name];
//   380 "IsPayer": the signed-in user record's payer flag;
//   390 "WasTierUnlockedForPlayerLevel" [tier id]: the tier is reached
//       walking the tiers by order before any tier above the level;
//   400 "IsTierUnlocked" [tier id]: the tier's unlock level is at most the
//       level.
// Every other result is a Bool. A parameter missing or of another kind
// counts as empty text (or 0), so a malformed condition answers false
// rather than failing the tree.
//
// From construction to destruction the hook keeps the product and amount of
// the last not-enough-currency event. The profile holder outlives it. Main
// thread only.
class CorvaDataAccessDelegate : public Orvex::PromoSystem::DataAccessDelegate {
public:
    explicit CorvaDataAccessDelegate(Match::IPlayerProfileManager& playerProfileManager);
    ~CorvaDataAccessDelegate() override;

    [[nodiscard]] const std::string& CurrencyProductId() const noexcept { return currencyProductId; }
    [[nodiscard]] std::int64_t CurrencyMissingAmount() const noexcept { return currencyMissingAmount; }

protected:
    void Register() override;

private:
    [[nodiscard]] std::uint32_t PlayerLevel() const;
    [[nodiscard]] bool WasTierUnlockedForPlayerLevel(const std::string& tierId) const;
    [[nodiscard]] bool IsTierUnlocked(const std::string& tierId) const;

    Match::IPlayerProfileManager& playerProfileManager;
    std::string currencyProductId;
    std::int64_t currencyMissingAmount = 0;
    Platform::Subscription notEnoughCurrency_;
};

}  // namespace Corvalis::Promo
