#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace Platform {
class Sprite;
}

namespace Orvex::Corvalis::CorvaStats {}
namespace Orvex::Corvalis::Stats {}

namespace Corvalis::Characters {

namespace CorvaStats = ::Orvex::Corvalis::CorvaStats;
namespace Stats = ::Orvex::Corvalis::Stats;

class CharacterRarity;

// The collection tabs: the characters and the five equipment kinds.
enum class TabID : std::int32_t {
    Characters = 0,
    Jersey = 1,
    Wrists = 2,
    Shoes = 3,
    Shorts = 4,
    RacketFrame = 5,
};

// "Characters", "Jersey", "Wrists", "Shoes", "Shorts", "RacketFrame"; the
// number in decimal for any other value.
[[nodiscard]] std::string ToName(TabID tabID);

enum class CharacterGender : std::int32_t { Male = 0, Female = 1 };

// The cards and coins of an item's next level-up. A new record per request.
struct UpgradeInfo {
    std::int32_t CurrentAmount = 0;   // cards of the item held now
    std::int32_t RequiredAmount = 0;  // cards the level-up costs
    std::int32_t Cost = 0;            // coins the level-up costs

    // Cards held cover the cards required; coins are not compared.
    [[nodiscard]] bool CanUpgrade() const noexcept { return CurrentAmount >= RequiredAmount; }
};

struct LockInfo {
    bool IsLocked = false;
    bool IsTierLocked = false;
    bool IsFirstTimeUnlockSeen = false;
};

// What the collection grid draws for one slot: the read side of SlotInfo.
class ISlotInfo {
public:
    virtual ~ISlotInfo() = default;
    [[nodiscard]] virtual TabID GetTabID() const = 0;
    [[nodiscard]] virtual const std::string& ItemID() const = 0;
    [[nodiscard]] virtual std::int32_t Level() const = 0;
    [[nodiscard]] virtual bool IsSelected() const = 0;
    [[nodiscard]] virtual bool IsMaxLevel() const = 0;
    [[nodiscard]] virtual const LockInfo& SlotLockInfo() const = 0;
    [[nodiscard]] virtual CharacterRarity* Rarity() const = 0;
    [[nodiscard]] virtual const std::shared_ptr<const Platform::Sprite>& Icon() const = 0;
    [[nodiscard]] virtual const ::Corvalis::Characters::UpgradeInfo& GetUpgradeInfo() const = 0;
};

// A slot record, built fresh on every request (nothing keeps it). Rarity is an
// engine-owned catalogue item, held weakly; the icon is shared with the
// product catalogue.
struct SlotInfo final : ISlotInfo {
    ::Corvalis::Characters::TabID TabID = TabID::Characters;
    std::string ItemId;
    std::int32_t ItemLevel = 0;
    bool Selected = false;
    LockInfo LockState;
    Platform::Handle<CharacterRarity> ItemRarity;
    std::shared_ptr<const Platform::Sprite> ItemIcon;
    ::Corvalis::Characters::UpgradeInfo Upgrade;
    bool MaxLevel = false;

    [[nodiscard]] ::Corvalis::Characters::TabID GetTabID() const override { return TabID; }
    [[nodiscard]] const std::string& ItemID() const override { return ItemId; }
    [[nodiscard]] std::int32_t Level() const override { return ItemLevel; }
    [[nodiscard]] bool IsSelected() const override { return Selected; }
    [[nodiscard]] bool IsMaxLevel() const override { return MaxLevel; }
    [[nodiscard]] const LockInfo& SlotLockInfo() const override { return LockState; }
    [[nodiscard]] CharacterRarity* Rarity() const override;
    [[nodiscard]] const std::shared_ptr<const Platform::Sprite>& Icon() const override { return ItemIcon; }
    [[nodiscard]] const ::Corvalis::Characters::UpgradeInfo& GetUpgradeInfo() const override {
        return Upgrade;
    }
};

// An item of the collection as the grid, the upgrade counts and the tutorial
// conditions see it. Every answer is read fresh from the wallet, the tables
// and the settings.
class IAvatarItem {
public:
    virtual ~IAvatarItem() = default;
    [[nodiscard]] virtual const std::string& name() const = 0;
    [[nodiscard]] virtual const std::string& ProductId() const = 0;
    [[nodiscard]] virtual bool IsAtMaxLevel() = 0;
    [[nodiscard]] virtual std::int32_t Level() const = 0;
    [[nodiscard]] virtual TabID GetTabID() const = 0;
    [[nodiscard]] virtual bool IsLocked() const = 0;
    [[nodiscard]] virtual bool CanUnlock() const = 0;
    [[nodiscard]] virtual SlotInfo GetSlotInfo() = 0;
};

class ISelectable {
public:
    virtual ~ISelectable() = default;
    [[nodiscard]] virtual bool IsSelected() const = 0;
};

class ITierUnlockable {
public:
    virtual ~ITierUnlockable() = default;
    [[nodiscard]] virtual bool IsTierLocked() const = 0;
    [[nodiscard]] virtual bool IsFirstTimeUnlockSeen() const = 0;
    [[nodiscard]] virtual TabID GetTabID() const = 0;
};

// Joins the two for the notification badges.
class INotifiable : public ITierUnlockable, public ISelectable {};

}  // namespace Corvalis::Characters
