/*
 * Works out the state of one collection item from table rows, wallet values, the player's profile
 * and settings, and the upgrade manager. ProductId, ReadInfoRow and GetTabID supply the keys, and
 * the other methods build on them: UnlockTier leads to the tier row, and that to the tier lock.
 * Values are read again on each call and not stored here, so two calls may differ when the wallet
 * changes in between. GetSlotInfo gathers the answers for a menu slot, and Upgrade starts a
 * request that reports back through a callback.
 */
#include "characters/CollectionItem.h"

#include <algorithm>
#include <cctype>

#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/UpgradeManager.h"
#include "tables/GameTables.h"

namespace Corvalis::Characters {

namespace Tables = Corvalis::Configuration;

std::string ToName(TabID tabID) {
    switch (tabID) {
        case TabID::Characters:
            return "Characters";
        case TabID::Jersey:
            return "Jersey";
        case TabID::Wrists:
            return "Wrists";
        case TabID::Shoes:
            return "Shoes";
        case TabID::Shorts:
            return "Shorts";
        case TabID::RacketFrame:
            return "RacketFrame";
    }
    // A value without a case is written as its number, so 99 would give "99".
    return std::to_string(static_cast<std::int32_t>(tabID));
}

CharacterRarity* SlotInfo::Rarity() const { return ItemRarity.Get(); }

std::int32_t CollectionItem::Level() const {
    // The wallet counts in 64 bits and the item in 32, so a level has to fit into an int32. A
    // product the wallet doesn't hold has level 0, which CanUnlock takes as not yet unlocked.
    return static_cast<std::int32_t>(
        CharacterServices::GetWallet().GetProductPropertyValueInWallet(ProductId(), "level"));
}

std::int32_t CollectionItem::Cards() const {
    return static_cast<std::int32_t>(
        CharacterServices::GetWallet().GetProductPropertyValueInWallet(ProductId(), "cards"));
}

std::string CollectionItem::UnlockTier() const { return ReadInfoRow().unlockTier; }

std::shared_ptr<Tables::TierInfoEntity> CollectionItem::TierRow() const {
    return Tables::ReadRow<Tables::TierInfo>(UnlockTier());
}

std::shared_ptr<Tables::ProductsExtensionEntity> CollectionItem::ExtensionRow() const {
    return Tables::ReadRow<Tables::ProductsExtension>(ProductId());
}

// Order counts from 0 and the tier number from 1: the row with Order 0 is tier 1.
std::int32_t CollectionItem::UnlockTierNumber() const { return TierRow()->Order() + 1; }

std::int32_t CollectionItem::GetTierUnlockLevel() const { return TierRow()->LevelUnlock(); }

std::int32_t CollectionItem::MaxLevel() const {
    return Tables::ReadRow<Tables::CharactersMaxUpgradeLevels>(ReadInfoRow().productName)->MaxUpgradeLevel();
}

CharacterRarity* CollectionItem::Rarity() const {
    return CharacterRarities::GetItem(ExtensionRow()->Rarity().value_or(std::string()));
}

bool CollectionItem::IsPremium() const { return ExtensionRow()->Premium(); }

bool CollectionItem::IsHiddenOnUI() const {
    auto extension = ExtensionRow();
    // An item that isn't premium is never hidden, and the wallet isn't asked. A premium one stays
    // hidden until its unlock property reaches 1.
    if (!extension->Premium()) return false;
    return CharacterServices::GetWallet().GetProductPropertyValueInWallet(
               ProductId(), extension->UnlockedProperty().value_or(std::string())) < 1;
}

bool CollectionItem::IsTierLocked() const {
    const std::int32_t levelUnlock = GetTierUnlockLevel();
    // The profile level is unsigned: compare as C# does, the row's level widened.
    return static_cast<std::int64_t>(CharacterServices::GetPlayerProfile().Level()) < levelUnlock;
}

bool CollectionItem::IsFirstTimeUnlockSeen() const {
    const std::int32_t levelUnlock = GetTierUnlockLevel();
    // Compares the level saved for the item's tab, not for the item: a saved 5 marks every item of
    // that tab with an unlock level up to 5 as seen.
    return static_cast<std::int64_t>(
               CharacterServices::GetUserSettings().LastUnlockedItemTierLevel(GetTabID())) >= levelUnlock;
}

UpgradeInfo CollectionItem::GetNextUpgradeInfo() const {
    return UpgradeManager::Instance().GetNextUpgradeInfo(ProductId());
}

bool CollectionItem::CanUpgrade() const { return GetNextUpgradeInfo().CanUpgrade(); }

// Unlocking is the upgrade from level 0, so it needs the same conditions as any later upgrade.
bool CollectionItem::CanUnlock() const { return Level() < 1 && CanUpgrade(); }

bool CollectionItem::IsRarityEqualsTo(const CharacterRarity* rarity) const {
    const CharacterRarity* own = Rarity();
    // An unknown rarity equals nothing, not even another unknown one.
    if (own == nullptr || rarity == nullptr) return false;
    const std::string& a = own->Name();
    const std::string& b = rarity->Name();
    // Ignores case, unlike GetItem. Passing both end iterators makes names of different length
    // unequal, and the cast is needed because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool CollectionItem::IsReady(std::int32_t lastTransactionAmount) const {
    const UpgradeInfo info = GetNextUpgradeInfo();
    // True when the last transaction is what brought the amount up to the requirement. With 12
    // held and 10 required, a last amount of 5 gives 7 < 10, so the item has just become ready; a
    // last amount of 2 gives 10 < 10, so it was ready before. The subtraction is done in 64 bits
    // so that it can't overflow.
    return static_cast<std::int64_t>(info.CurrentAmount) - lastTransactionAmount < info.RequiredAmount &&
           CanUnlock();
}

SlotInfo CollectionItem::GetSlotInfo() {
    SlotInfo slot;
    slot.ItemIcon = CharacterServices::GetProducts().SingleProductSprite(ProductId());
    slot.TabID = GetTabID();
    slot.ItemId = ProductId();
    slot.Selected = IsSelected();
    slot.ItemRarity = Platform::Handle<CharacterRarity>(Rarity());
    slot.LockState = LockInfo{SlotIsLocked(), IsTierLocked(), IsFirstTimeUnlockSeen()};
    slot.Upgrade = GetNextUpgradeInfo();
    slot.ItemLevel = Level();
    slot.MaxLevel = IsAtMaxLevel();
    return slot;
}

void CollectionItem::Upgrade(std::function<void(bool)> onCompleteCallback) {
    // The item is engine-owned and may be gone when the answer comes.
    Platform::Handle<CollectionItem> self(this);
    auto callback = [self, onCompleteCallback = std::move(onCompleteCallback)](bool success) {
        // Runs on failure as well as on success, and before the caller's callback, so the caller
        // sees the item after its own update. The caller's callback runs even when the item is
        // gone.
        if (CollectionItem* item = self.Get()) item->OnUpgradeCompleted();
        if (onCompleteCallback) onCompleteCallback(success);
    };
    // The returned value is dropped on purpose; the outcome arrives through the callback.
    auto ignored = UpgradeManager::Instance().UpgradeProduct(ProductId(), std::move(callback));
    static_cast<void>(ignored);
}

}  // namespace Corvalis::Characters
