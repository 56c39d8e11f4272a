#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CollectionTypes.h"
#include "characters/ui/CharacterSlot.h"
#include "platform/ui/ScrollView.h"

namespace Corvalis::Characters::UI {

class CharactersScrollAdapter;

// A cell of the collection grid: its slot, found on the cell's view or,
// failing that, below it.
class CharactersSlotsViewsHolder final : public Platform::ItemViewsHolder {
public:
    void CollectViews() override;
    [[nodiscard]] CharacterSlot* Slot() const { return slot.Get(); }

private:
    friend class CharactersScrollAdapter;
    Platform::Handle<CharacterSlot> slot;
    Platform::Subscription clicked;
};

// The first-time unlock flow of a filled tab: the grid scrolls to the items
// that opened since the tab was last seen and their slots play the unlock
// entry once; the tab's last-unlocked tier level is then saved, so the same
// items do not wait again. Owned by its adapter; main thread only.
class CharactersScrollAdapterUnlockController {
public:
    static constexpr float scrollDuration = 2.0F;
    static constexpr float normalizedViewportOffset = 0.9F;
    static constexpr float normalizedPivotOffset = 1.0F;

    explicit CharactersScrollAdapterUnlockController(CharactersScrollAdapter& scrollAdapter)
        : scrollAdapter(scrollAdapter) {}
    CharactersScrollAdapterUnlockController(const CharactersScrollAdapterUnlockController&) = delete;
    CharactersScrollAdapterUnlockController& operator=(const CharactersScrollAdapterUnlockController&) =
        delete;

    // After every fill: collects the waiting items (last to first), and when
    // there are any turns dragging off, caches the level of the highest and
    // scrolls to it; the unlock entries play when the scroll ends.
    void Start();
    // Ends the flow at once: saves the cached level, turns dragging back on,
    // stops the scroll and marks the visible slots' first-time unlock seen.
    void Stop();
    [[nodiscard]] bool IsFlowing() const noexcept { return flowing; }
    // The grid indices that waited at the last Start, in descending order.
    [[nodiscard]] const std::vector<int>& WaitingIndices() const noexcept { return waiting; }

    // Called when the scroll to the unlocks ends, with the lowest and the
    // highest waiting index.
    void OnAutoScrollToUnlockFinished(int first, int last);

private:
    void CacheUnlockedItemTierLevel(TabID tab, std::uint32_t level);
    // Writes the cached level to the tab's setting (marked for the server)
    // when it differs from the stored one, and re-enables dragging.
    void SaveAndRelease();

    CharactersScrollAdapter& scrollAdapter;
    std::vector<int> waiting;
    std::optional<std::uint32_t> cachedLevel;
    TabID cachedTab = TabID::Characters;
    bool flowing = false;
};

// The grid of a collection tab, two cells per row, on the virtualised
// scroll view: fills the tab's items in a stable order, keeps the slot that
// was clicked last, marks the equipped item, scrolls, and owns the unlock
// flow. Main thread only.
class CharactersScrollAdapter final : public Platform::ScrollViewAdapter<CharactersSlotsViewsHolder> {
public:
    // A click listener: (tab, item id). Registered once per owner.
    using SlotClickedCallback = std::function<void(TabID, const std::string&)>;

    CharactersScrollAdapter();
    ~CharactersScrollAdapter() override;

    // Shows a tab; the focus is the given item, else the tab's saved selection.
    void FillScrollView(TabID tabId, const void* owner, SlotClickedCallback onCharacterSlotClicked,
                        std::optional<std::string> focusItemId = std::nullopt);
    // The bound slot of the item; null before the first fill and when unbound.
    [[nodiscard]] CharacterSlot* GetSlot(const std::string& itemID) const;
    void SetCurrentSlotEquipped();
    void SetAllSlotsUnequipped();
    void ResetToLastEquippedItem();
    void RefreshLastClickedSlot();
    // Centres the last entry of that id (the first entry when none has it).
    void ScrollTo(const std::string& itemId);
    void KillUnlockAnimation();

    void AddListener(const void* owner, SlotClickedCallback callback);
    void RemoveListener(const void* owner);
    [[nodiscard]] std::size_t ListenerCount() const noexcept { return listeners.size(); }

    [[nodiscard]] TabID TabId() const noexcept { return tabId; }
    [[nodiscard]] const std::vector<IAvatarItem*>& Entities() const noexcept { return entities; }
    [[nodiscard]] const std::string& LastClickedItemId() const noexcept { return lastClickedItemId; }
    [[nodiscard]] bool ScrollIsFilled() const noexcept { return scrollIsFilled; }
    [[nodiscard]] CharactersScrollAdapterUnlockController& UnlockController() noexcept {
        return *unlockController;
    }
    // The bound cells, in binding order.
    [[nodiscard]] const std::vector<CharactersSlotsViewsHolder*>& BoundHolders() const noexcept {
        return charactersSlotsViewsGridHolders;
    }

    // The tab's items in grid order: tier unlock level, then rarity index,
    // then registry order.
    [[nodiscard]] static std::vector<IAvatarItem*> BuildEntities(TabID tabId);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    [[nodiscard]] std::unique_ptr<CharactersSlotsViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(CharactersSlotsViewsHolder& holder) override;
    void OnBeforeDestroyViewsHolder(CharactersSlotsViewsHolder& holder) override;
    void OnViewsHolderRecycled(CharactersSlotsViewsHolder& holder) override;

private:
    void CompleteFill();
    void CharacterSlotClicked(const std::string& itemId, CharacterSlot& slot);
    void Unbind(CharactersSlotsViewsHolder& holder);

    TabID tabId = TabID::Characters;
    std::vector<IAvatarItem*> entities;
    std::vector<CharactersSlotsViewsHolder*> charactersSlotsViewsGridHolders;
    bool scrollIsFilled = false;
    std::string lastClickedItemId;
    std::vector<std::pair<const void*, SlotClickedCallback>> listeners;
    std::unique_ptr<CharactersScrollAdapterUnlockController> unlockController;
    Platform::Subscription initialized;
};

}  // namespace Corvalis::Characters::UI
