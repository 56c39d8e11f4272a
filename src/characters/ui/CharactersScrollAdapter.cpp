/*
 * Fills a two-column grid with a tab's items and keeps its recycled cells in step with the last
 * clicked item. FillScrollView stores the tab and focus, then CompleteFill builds the entities,
 * resets the cells, scrolls to the focus and starts the unlock flow. Cells are bound and unbound
 * as the view reuses them, so the methods that touch slots reach bound cells only; the others
 * catch up in UpdateViewsHolder. The unlock controller shares the adapter's entities and scroll,
 * and each flow it starts has to end in SaveAndRelease, which gives dragging back.
 */
#include "characters/ui/CharactersScrollAdapter.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/PresentationServices.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Characters::UI {

namespace {

// The last-unlocked tier level settings, in TabID order.
constexpr const char* LastUnlockedTierLevelKeys[] = {
    "last_unlocked_character_tier_level", "last_unlocked_jersey_tier_level",
    "last_unlocked_wrists_tier_level",    "last_unlocked_shoes_tier_level",
    "last_unlocked_shorts_tier_level",    "last_unlocked_racket_frame_tier_level",
};

// Gives null for a null pointer as well as for an item of another type, so callers check the
// result once.
CollectionItem* AsCollectionItem(IAvatarItem* item) { return dynamic_cast<CollectionItem*>(item); }

}  // namespace

// ---- cells -----------------------------------------------------------------------

void CharactersSlotsViewsHolder::CollectViews() {
    Platform::GameObject* root = Root();
    if (root == nullptr) return;
    CharacterSlot* found = nullptr;
    // The nearest slot wins: the root itself is tried first, then its parents one by one. The
    // children are searched only when that climb finds nothing.
    for (Platform::GameObject* node = root; node != nullptr && found == nullptr; node = node->Parent())
        found = node->GetComponent<CharacterSlot>();
    if (found == nullptr) found = root->GetComponentInChildren<CharacterSlot>(true);
    slot = Platform::Handle<CharacterSlot>(found);
}

// ---- unlock flow -----------------------------------------------------------------

void CharactersScrollAdapterUnlockController::Start() {
    waiting.clear();
    const auto& entities = scrollAdapter.Entities();
    // Walking down from the end leaves the indices in descending order, which is why front() below
    // is the highest and back() the lowest. With 3, 4 and 7 waiting, the list is 7, 4, 3, so last
    // is 7 and first is 3.
    for (int i = static_cast<int>(entities.size()) - 1; i >= 0; --i) {
        CollectionItem* item = AsCollectionItem(entities[static_cast<std::size_t>(i)]);
        if (item == nullptr) continue;
        if (!item->IsTierLocked() && !item->IsFirstTimeUnlockSeen() && !item->IsSelected())
            waiting.push_back(i);
    }
    if (waiting.empty()) return;

    flowing = true;
    scrollAdapter.SetDragEnabled(false);
    const int last = waiting.front();
    const int first = waiting.back();
    // Never null, since only indices whose cast succeeded were collected. BuildEntities sorts by
    // unlock level first, so the highest index also carries the highest level among the waiting
    // items, and caching that one level covers them all.
    CollectionItem* highest = AsCollectionItem(entities[static_cast<std::size_t>(last)]);
    CacheUnlockedItemTierLevel(scrollAdapter.TabId(),
                               static_cast<std::uint32_t>(highest->GetTierUnlockLevel()));
    scrollAdapter.SmoothScrollTo(
        last, scrollDuration, normalizedViewportOffset, normalizedPivotOffset,
        [this, first, last] { OnAutoScrollToUnlockFinished(first, last); }, true);
}

void CharactersScrollAdapterUnlockController::OnAutoScrollToUnlockFinished(int first, int last) {
    // A row holds the indices 2 * row and 2 * row + 1. For first 3 and last 6 the rows are 1 to 3,
    // that is the cells 2 to 7.
    for (int row = first / 2; row <= last / 2; ++row) {
        if (!scrollAdapter.IsRowVisible(row)) continue;
        const int left = 2 * row;
        const int right = 2 * row + 1;
        for (int index : {left, right}) {
            // Only the left cell of the first row can lie before the range, and only the right
            // cell of the last row can lie after it, so these two tests are enough. For 3 to 6
            // they drop cells 2 and 7.
            if (index == left && index < first) continue;
            if (index == right && index > last) continue;
            auto* holder =
                static_cast<CharactersSlotsViewsHolder*>(scrollAdapter.GetItemViewsHolderIfVisible(index));
            if (holder == nullptr || holder->Slot() == nullptr) continue;
            holder->Slot()->StartUnlockingTransitionIfNotSelected();
        }
    }
    // Saved as soon as the entries have been started, not when they end, so disabling the grid in
    // the middle of an animation does not lose the level.
    SaveAndRelease();
    if (ISoundEvents* sounds = PresentationServices::Current().Sounds)
        sounds->Trigger(CollectionSoundEvent::UnlockCharactersEvent);
}

void CharactersScrollAdapterUnlockController::Stop() {
    // Also runs when no flow is active, as on every disable of the adapter. The cache is then
    // empty, nothing is written and dragging is simply turned on.
    SaveAndRelease();
    scrollAdapter.CancelAnimations();
    for (Platform::ItemViewsHolder* visible : scrollAdapter.VisibleHolders()) {
        auto* holder = static_cast<CharactersSlotsViewsHolder*>(visible);
        // A holder may still carry an index from a longer list; such a cell shows no current
        // entity and is skipped.
        if (holder->ItemIndex() >= static_cast<int>(scrollAdapter.Entities().size())) continue;
        if (CharacterSlot* slot = holder->Slot()) slot->KillUnlockAnimation();
    }
}

void CharactersScrollAdapterUnlockController::CacheUnlockedItemTierLevel(TabID tab, std::uint32_t level) {
    // A cached level belongs to one tab. Carrying it over would raise the level of the new tab by
    // the progress of another.
    if (cachedLevel && cachedTab != tab) cachedLevel.reset();
    cachedTab = tab;
    const std::uint32_t stored = CharacterServices::GetUserSettings().LastUnlockedItemTierLevel(tab);
    // The largest of the three is kept, so the saved level never goes down: with 4 cached, 6
    // stored and 5 passed in, the cache becomes 6 and SaveAndRelease then finds nothing new to
    // write.
    cachedLevel = std::max({cachedLevel.value_or(0), stored, level});
}

void CharactersScrollAdapterUnlockController::SaveAndRelease() {
    flowing = false;
    // Once saved the cache is spent; a view torn down after its services
    // (the end of the program) has nothing to save into.
    IUserSettings* settings = CharacterServices::Current().UserSettings;
    if (cachedLevel && settings != nullptr) {
        const auto tabIndex = static_cast<std::size_t>(cachedTab);
        // The tab's number is the index into the key table, so the table's order has to follow
        // TabID. A tab beyond the table is not saved, and an equal level is not written again.
        if (tabIndex < std::size(LastUnlockedTierLevelKeys) &&
            settings->LastUnlockedItemTierLevel(cachedTab) != *cachedLevel)
            settings->SetUserSetting(LastUnlockedTierLevelKeys[tabIndex], std::to_string(*cachedLevel), true);
        cachedLevel.reset();
    }
    // Outside the condition on purpose of the flow's end: dragging comes back even when there was
    // nothing to save.
    scrollAdapter.SetDragEnabled(true);
}

// ---- adapter ---------------------------------------------------------------------

CharactersScrollAdapter::CharactersScrollAdapter()
    : unlockController(std::make_unique<CharactersScrollAdapterUnlockController>(*this)) {}

CharactersScrollAdapter::~CharactersScrollAdapter() = default;

void CharactersScrollAdapter::Awake() {
    // Set before the base class wakes, so that it starts with the right column count. The row
    // arithmetic in OnAutoScrollToUnlockFinished relies on the same 2.
    parameters.cellsPerRow = 2;
    ScrollViewAdapter::Awake();
}

void CharactersScrollAdapter::OnDisable() {
    // Comes before the base class's own disabling, because Stop still cancels the scroll and walks
    // the visible cells.
    unlockController->Stop();
    ScrollViewAdapter::OnDisable();
}

void CharactersScrollAdapter::OnDestroy() {
    initialized.Reset();
    ScrollViewAdapter::OnDestroy();
}

// Returns pointers to items that the registries own; the grid never deletes them.
std::vector<IAvatarItem*> CharactersScrollAdapter::BuildEntities(TabID tab) {
    std::vector<IAvatarItem*> items;
    if (tab == TabID::Characters) {
        for (CharacterData* character : CharacterHandler::GetAllVisibleCharacters())
            items.push_back(character);
    } else {
        for (Equipment* piece : CharacterManager::Instance().GetVisibleEquipmentsForTab(tab))
            items.push_back(piece);
    }
    const std::vector<CharacterRarity*> rarities = CharacterRarities::GetValues<CharacterRarity>();
    auto rarityIndex = [&rarities](IAvatarItem* item) {
        CollectionItem* collectionItem = AsCollectionItem(item);
        CharacterRarity* rarity = collectionItem != nullptr ? collectionItem->Rarity() : nullptr;
        // A rarity missing from the list, or an item without one, gets the list's size as its
        // index and so sorts behind the known rarities of the same level.
        auto it = std::find(rarities.begin(), rarities.end(), rarity);
        return static_cast<std::ptrdiff_t>(it - rarities.begin());
    };
    auto unlockLevel = [](IAvatarItem* item) {
        CollectionItem* collectionItem = AsCollectionItem(item);
        return collectionItem != nullptr ? collectionItem->GetTierUnlockLevel() : 0;
    };
    // A stable order: ties keep the registry order (the original index).
    struct Keyed {
        std::int32_t level;
        std::ptrdiff_t rarity;
        std::size_t registryIndex;
        IAvatarItem* item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keyed.push_back({unlockLevel(items[i]), rarityIndex(items[i]), i, items[i]});
    // For (level, rarity) pairs (2,1), (1,2), (2,0), (1,2) at registry indices 0 to 3 the order
    // becomes 1, 3, 2, 0: level 1 comes first, its tie is settled by index, then the lower rarity
    // index leads within level 2.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.level != b.level) return a.level < b.level;
        if (a.rarity != b.rarity) return a.rarity < b.rarity;
        return a.registryIndex < b.registryIndex;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].item;
    return items;
}

void CharactersScrollAdapter::FillScrollView(TabID tab, const void* owner,
                                             SlotClickedCallback onCharacterSlotClicked,
                                             std::optional<std::string> focusItemId) {
    // The tab and the focus are stored first because CompleteFill reads both, possibly much later
    // when the view is not ready yet.
    tabId = tab;
    lastClickedItemId = focusItemId ? *focusItemId
                                    : CharacterServices::GetUserSettings().GetUserSetting(
                                          CharacterManager::ConvertTabIDToDataKey(tab));
    // An owner that is already registered keeps its first callback; the one passed here is then
    // dropped.
    AddListener(owner, std::move(onCharacterSlotClicked));
    if (IsInitialized()) {
        CompleteFill();
        return;
    }
    // Until the view is initialized the fill waits for its event. The subscription is released on
    // the first call, so the fill runs once.
    initialized = Initialized.Subscribe([this] {
        initialized.Reset();
        CompleteFill();
    });
}

void CharactersScrollAdapter::CompleteFill() {
    // The entities must be in place before ResetItems, since UpdateViewsHolder looks up each
    // cell's item in them by index.
    entities = BuildEntities(tabId);
    scrollIsFilled = true;
    ResetItems(static_cast<int>(entities.size()));
    // The search stops at 1: a focus on the first entry, like an id that is not found, makes no
    // scroll and leaves the grid where the reset put it. Going backwards picks the last entry if
    // an id occurs twice.
    for (int i = static_cast<int>(entities.size()) - 1; i >= 1; --i) {
        if (entities[static_cast<std::size_t>(i)]->ProductId() == lastClickedItemId) {
            // The base class is named because this class's own ScrollTo, which takes an id, hides
            // the one that takes an index.
            VirtualizedScrollView::ScrollTo(i, 0.5F, 0.5F);
            break;
        }
    }
    // Last, so that a scroll to newly opened items starts from the focused position and has the
    // final entities to search.
    unlockController->Start();
}

std::unique_ptr<CharactersSlotsViewsHolder> CharactersScrollAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<CharactersSlotsViewsHolder>();
    holder->Init(*parameters.itemPrefab.Get(), *Content(), itemIndex);
    return holder;
}

void CharactersScrollAdapter::UpdateViewsHolder(CharactersSlotsViewsHolder& holder) {
    const int index = holder.ItemIndex();
    if (index < 0 || index >= static_cast<int>(entities.size())) return;
    CharacterSlot* slot = holder.Slot();
    if (slot == nullptr) return;
    // A cell can be updated many times while bound. It is added and subscribed only the first
    // time; a second subscription would report each tap twice.
    if (std::find(charactersSlotsViewsGridHolders.begin(), charactersSlotsViewsGridHolders.end(), &holder) ==
        charactersSlotsViewsGridHolders.end()) {
        charactersSlotsViewsGridHolders.push_back(&holder);
        holder.clicked = slot->OnCharacterSlotClickedEvent.Subscribe(
            [this](const std::string& itemId, CharacterSlot& clicked) {
                CharacterSlotClicked(itemId, clicked);
            });
    }
    IAvatarItem* item = entities[static_cast<std::size_t>(index)];
    slot->SetupForDefaultCard(item->GetSlotInfo());
    // Has to follow the set-up, which hides the frame. The instant form keeps the click animation
    // from playing whenever a cell scrolls into view.
    slot->SetSelected(item->ProductId() == lastClickedItemId, true);
}

void CharactersScrollAdapter::Unbind(CharactersSlotsViewsHolder& holder) {
    // Both steps matter before a cell is reused or destroyed: the subscription would otherwise
    // remain on the old binding, and the list holds plain pointers that would outlive the holder.
    holder.clicked.Reset();
    std::erase(charactersSlotsViewsGridHolders, &holder);
}

void CharactersScrollAdapter::OnBeforeDestroyViewsHolder(CharactersSlotsViewsHolder& holder) {
    Unbind(holder);
}
void CharactersScrollAdapter::OnViewsHolderRecycled(CharactersSlotsViewsHolder& holder) { Unbind(holder); }

void CharactersScrollAdapter::CharacterSlotClicked(const std::string& itemId, CharacterSlot&) {
    lastClickedItemId = itemId;
    // Clears the frame on every bound slot, the tapped one too; that slot selects itself again
    // once this handler returns.
    for (CharactersSlotsViewsHolder* holder : charactersSlotsViewsGridHolders) {
        if (CharacterSlot* slot = holder->Slot()) slot->SetSelected(false, true);
    }
    // The loop runs over a copy, so a callback may add or remove listeners without invalidating
    // it. One removed during the loop is still called this time.
    auto listenersNow = listeners;
    for (auto& [owner, callback] : listenersNow) {
        if (callback) callback(tabId, itemId);
    }
}

CharacterSlot* CharactersScrollAdapter::GetSlot(const std::string& itemID) const {
    if (!scrollIsFilled) return nullptr;
    // Only bound cells are searched, so an item of the tab that is scrolled out of reach gives
    // null, and callers have to allow for that.
    for (CharactersSlotsViewsHolder* holder : charactersSlotsViewsGridHolders) {
        CharacterSlot* slot = holder->Slot();
        if (slot != nullptr && slot->ProductID() == itemID) return slot;
    }
    return nullptr;
}

void CharactersScrollAdapter::SetCurrentSlotEquipped() {
    for (CharactersSlotsViewsHolder* holder : charactersSlotsViewsGridHolders) {
        // Writes true or false to each bound slot, so the old mark goes in the same pass that sets
        // the new one.
        if (CharacterSlot* slot = holder->Slot()) slot->SetEquipped(slot->ProductID() == lastClickedItemId);
    }
}

void CharactersScrollAdapter::SetAllSlotsUnequipped() {
    for (CharactersSlotsViewsHolder* holder : charactersSlotsViewsGridHolders) {
        if (CharacterSlot* slot = holder->Slot()) {
            slot->SetEquipped(false);
            slot->SetSelected(false, true);
        }
    }
}

void CharactersScrollAdapter::ResetToLastEquippedItem() {
    // Clearing comes first, as the saved id read below may belong to a different slot than the one
    // now marked. If that slot is not bound, only the id is restored here, and the frame appears
    // when UpdateViewsHolder binds the cell.
    SetAllSlotsUnequipped();
    lastClickedItemId =
        CharacterServices::GetUserSettings().GetUserSetting(CharacterManager::ConvertTabIDToDataKey(tabId));
    if (CharacterSlot* slot = GetSlot(lastClickedItemId)) {
        slot->SetEquipped(true);
        slot->SetSelected(true, true);
    }
}

void CharactersScrollAdapter::RefreshLastClickedSlot() {
    CharacterSlot* slot = GetSlot(lastClickedItemId);
    if (slot == nullptr) return;
    // The item is fetched again to get a fresh slot info; the slot's own copy would still show the
    // old level and cards.
    IAvatarItem* item = CharacterManager::Instance().GetCollectionItem(tabId, lastClickedItemId);
    if (item == nullptr) return;
    slot->SetupForDefaultCard(item->GetSlotInfo());
    // The default set-up hides the frame, so the selection is put back, without the animation.
    slot->SetSelected(true, true);
}

void CharactersScrollAdapter::ScrollTo(const std::string& itemId) {
    if (entities.empty()) return;
    // Stays 0 for an unknown id, so unlike the focus search in CompleteFill this one always
    // scrolls when there are entries.
    int index = 0;
    for (int i = static_cast<int>(entities.size()) - 1; i >= 0; --i) {
        if (entities[static_cast<std::size_t>(i)]->ProductId() == itemId) {
            index = i;
            break;
        }
    }
    VirtualizedScrollView::ScrollTo(index, 0.5F, 0.5F);
}

void CharactersScrollAdapter::KillUnlockAnimation() { unlockController->Stop(); }

void CharactersScrollAdapter::AddListener(const void* owner, SlotClickedCallback callback) {
    for (const auto& entry : listeners) {
        // The first callback of an owner stays. To change it, the owner has to call RemoveListener
        // first.
        if (entry.first == owner) return;
    }
    listeners.emplace_back(owner, std::move(callback));
}

void CharactersScrollAdapter::RemoveListener(const void* owner) {
    // Owners are compared by address only, and an unknown one changes nothing. An entry stays
    // until this call, so an owner whose callback refers to itself has to remove it before it goes
    // away.
    std::erase_if(listeners, [owner](const auto& entry) { return entry.first == owner; });
}

}  // namespace Corvalis::Characters::UI
