#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "characters/CollectionTypes.h"
#include "platform/assets/DataAssetRegistry.h"

namespace Corvalis::Configuration {
class TierInfoEntity;
class ProductsExtensionEntity;
}  // namespace Corvalis::Configuration

namespace Corvalis::Characters {

class CharacterRarity;

// What characters and equipment pieces share: an authored data asset that
// holds only its identity, and answers everything else fresh from the wallet
// (level, cards), the configuration rows (tier, rarity, premium, maximum) and
// the settings, on every call. Failing row look-ups raise the table's
// KeyNotFoundException; nothing falls back to a default.
//
// Main thread; the services come from CharacterServices.
class CollectionItem : public Platform::Assets::DataAssetItem, public INotifiable, public IAvatarItem {
public:
    // The wallet product id: a character's productId, a piece's asset name.
    [[nodiscard]] const std::string& ProductId() const override = 0;
    [[nodiscard]] const std::string& name() const override { return ProductId(); }
    [[nodiscard]] TabID GetTabID() const override = 0;

    // The wallet "level" truncated to 32 bits; 0 is not owned.
    [[nodiscard]] std::int32_t Level() const override;
    [[nodiscard]] std::string UnlockTier() const;
    // The tier's order + 1.
    [[nodiscard]] std::int32_t UnlockTierNumber() const;
    [[nodiscard]] std::int32_t GetTierUnlockLevel() const;
    [[nodiscard]] std::int32_t MaxLevel() const;
    // The rarity named by the extension row; null when no rarity has that name.
    [[nodiscard]] CharacterRarity* Rarity() const;
    [[nodiscard]] bool IsPremium() const;
    // Premium and its unlock property below 1 in the wallet.
    [[nodiscard]] bool IsHiddenOnUI() const;
    [[nodiscard]] bool IsTierLocked() const override;
    [[nodiscard]] bool IsFirstTimeUnlockSeen() const override;
    [[nodiscard]] UpgradeInfo GetNextUpgradeInfo() const;
    [[nodiscard]] bool CanUpgrade() const;
    [[nodiscard]] bool CanUnlock() const override;
    // Asset names equal ignoring case; false when either rarity is missing.
    [[nodiscard]] bool IsRarityEqualsTo(const CharacterRarity* rarity) const;
    [[nodiscard]] bool IsReady(std::int32_t lastTransactionAmount) const;
    [[nodiscard]] virtual bool IsNew(std::int32_t lastTransactionAmount) const = 0;
    [[nodiscard]] SlotInfo GetSlotInfo() override;
    // Asks the upgrade manager to level the item up; when the answer is
    // handled the item first replaces its cached calculator, then calls
    // onCompleteCallback (may be empty). The returned task is not kept.
    void Upgrade(std::function<void(bool)> onCompleteCallback);
    // Drops the cached calculator (and a piece's selection key).
    virtual void ClearCachedInfo() = 0;

protected:
    CollectionItem() = default;
    // The productName and unlockTier of the item's info row.
    struct InfoRow {
        std::string productName;
        std::string unlockTier;
    };
    [[nodiscard]] virtual InfoRow ReadInfoRow() const = 0;
    // Replaces the cached calculator after an upgrade answer.
    virtual void OnUpgradeCompleted() = 0;
    // What the slot record shows as locked.
    [[nodiscard]] virtual bool SlotIsLocked() const = 0;

    [[nodiscard]] std::shared_ptr<Configuration::TierInfoEntity> TierRow() const;
    [[nodiscard]] std::shared_ptr<Configuration::ProductsExtensionEntity> ExtensionRow() const;
    // The cards held now.
    [[nodiscard]] std::int32_t Cards() const;
};

}  // namespace Corvalis::Characters
