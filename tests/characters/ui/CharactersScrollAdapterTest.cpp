/*
 * Fills the jersey grid and follows it through selection, scrolling, clicks and the delayed unlock
 * animation. Filling binds cells only for the rows in view, so a slot can be looked up only while
 * its row is near the scroll position. The saved setting for the last unlocked tier decides
 * whether a fill ends at once or starts a two-second scroll with dragging off. Tests that are not
 * about unlocking set it to 9 beforehand, so that nothing waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharactersUiFixture.h"
#include "platform/engine/Engine.h"

namespace CharactersUiTest {
namespace {

using C::TabID;

class CollectionGrid : public JerseyCollectionTest {
protected:
    // The fixture itself is the listener key, which later lets a test remove it. Without a focus
    // the grid goes to the saved selection.
    void Fill(UI::CharactersScrollAdapter& grid, std::optional<std::string> focus = std::nullopt) {
        grid.FillScrollView(
            TabID::Jersey, this, [this](TabID tab, const std::string& id) { clicks.emplace_back(tab, id); },
            std::move(focus));
    }
    // Searches every state played so far and not just the current one. An index with no bound slot
    // counts as not played.
    static bool Played(UI::CharacterSlot* slot, int hash) {
        if (slot == nullptr) return false;
        const auto& played = slot->unlockAnimator->PlayedStates();
        return std::find(played.begin(), played.end(), hash) != played.end();
    }
    // A frame is 0.02 s, so 100 frames make the two seconds of the unlock scroll.
    static void Frames(int count) { Platform::Engine::Current().RunFrames(count, 0.02); }

    std::vector<std::pair<TabID, std::string>> clicks;
};

TEST_F(CollectionGrid, OrdersByTierUnlockLevelThenRarityKeepingTheRegistryOrder) {
    // Later tests use the positions in this list as indices: j_c is 0, j_a 3, j_d 4, j_e 5, j_h 6
    // and j_g 7. With two cells per row, index 5 is in row 2.
    EXPECT_EQ(Ids(UI::CharactersScrollAdapter::BuildEntities(TabID::Jersey)),
              (std::vector<std::string>{"j_c", "j_f", "j_b", "j_a", "j_d", "j_e", "j_h", "j_g"}));
}

TEST_F(CollectionGrid, FillWaitsForTheViewAndBindsTwoCellsPerRow) {
    record.settings["last_unlocked_jersey_tier_level"] = "9";
    UI::CharactersScrollAdapter* grid = MakeGrid();
    // No frame has run yet, so this fill is kept back until the next one.
    Fill(*grid);
    EXPECT_FALSE(grid->ScrollIsFilled());
    EXPECT_EQ(grid->GetSlot("j_c"), nullptr);  // nothing answers before the first fill

    Frames(1);
    ASSERT_TRUE(grid->ScrollIsFilled());
    EXPECT_EQ(grid->RowCount(), 4);
    // The saved selection (index 5, row 2) is centred: rows 1 to 3 are in view.
    EXPECT_FLOAT_EQ(grid->ScrollPosition(), 100);
    EXPECT_EQ(grid->GetSlot("j_c"), nullptr);
    UI::CharacterSlot* saved = grid->GetSlot("j_e");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(Part(*saved, SlotParts::Frame)->ActiveSelf());
    EXPECT_TRUE(Part(*saved, SlotParts::Equipped)->ActiveSelf());
    EXPECT_EQ(saved->clickAnimationSequencer->CompleteCount(), 1);  // selected instantly
    EXPECT_FALSE(Part(*grid->GetSlot("j_d"), SlotParts::Frame)->ActiveSelf());
    // Three rows in view with two cells each; j_c in row 0 has no cell and gives null.
    EXPECT_EQ(grid->BoundHolders().size(), 6u);

    // The tier-locked item shows its overlay and the "Locked" state; the selected one the unlocked state.
    UI::CharacterSlot* locked = grid->GetSlot("j_g");
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(Part(*locked, SlotParts::Overlay)->ActiveSelf());
    EXPECT_EQ(locked->unlockAnimator->CurrentStateHash(), UI::CharacterSlot::LockedAnimationHash);
    EXPECT_FALSE(Part(*saved, SlotParts::Overlay)->ActiveSelf());
    EXPECT_EQ(saved->unlockAnimator->CurrentStateHash(), UI::CharacterSlot::UnlockedAnimationHash);
    // An unlocked item that is not selected has no state played on it, so its hash stays 0.
    EXPECT_EQ(grid->GetSlot("j_d")->unlockAnimator->CurrentStateHash(), 0);
}

TEST_F(CollectionGrid, FocusOnTheFirstItemScrollsNothingAnyOtherIsCentred) {
    record.settings["last_unlocked_jersey_tier_level"] = "9";
    UI::CharactersScrollAdapter* grid = MakeGrid(2);
    Frames(1);
    Fill(*grid, "j_h");  // index 6, row 3: as far as the grid goes
    // The positions fit rows 100 high with two in view: centring row 3 would need 250 and stops at
    // 4 * 100 - 200 = 200, while row 1 gives 150 - 100 = 50.
    EXPECT_FLOAT_EQ(grid->ScrollPosition(), 200);
    Fill(*grid, "j_c");  // the first item is not searched
    EXPECT_FLOAT_EQ(grid->ScrollPosition(), 200);
    Fill(*grid, "j_a");  // index 3, row 1 centred
    EXPECT_FLOAT_EQ(grid->ScrollPosition(), 50);
    EXPECT_EQ(grid->LastClickedItemId(), "j_a");
}

TEST_F(CollectionGrid, ClicksMoveTheFrameAndRaiseOneCallPerClickHoweverOftenTheTabIsFilled) {
    record.settings["last_unlocked_jersey_tier_level"] = "9";
    UI::CharactersScrollAdapter* grid = MakeGrid();
    Frames(1);
    for (int i = 0; i < 3; ++i) Fill(*grid);
    // Three fills with the same listener leave one registration, so the click below makes one
    // call.
    EXPECT_EQ(grid->ListenerCount(), 1u);

    UI::CharacterSlot* clicked = grid->GetSlot("j_d");
    clicked->button->Click();
    EXPECT_EQ(clicks, (std::vector<std::pair<TabID, std::string>>{{TabID::Jersey, "j_d"}}));
    EXPECT_EQ(grid->LastClickedItemId(), "j_d");
    EXPECT_TRUE(Part(*clicked, SlotParts::Frame)->ActiveSelf());
    EXPECT_TRUE(clicked->clickAnimationSequencer->IsPlaying());  // the animated click
    EXPECT_FALSE(Part(*grid->GetSlot("j_e"), SlotParts::Frame)->ActiveSelf());

    // Back to the saved selection: frame and mark on the saved item only.
    grid->SetCurrentSlotEquipped();
    // This moves the equipped mark to the clicked slot but not the saved selection, which is why
    // the reset can return to j_e.
    EXPECT_TRUE(Part(*clicked, SlotParts::Equipped)->ActiveSelf());
    grid->ResetToLastEquippedItem();
    EXPECT_FALSE(Part(*clicked, SlotParts::Equipped)->ActiveSelf());
    EXPECT_FALSE(Part(*clicked, SlotParts::Frame)->ActiveSelf());
    EXPECT_TRUE(Part(*grid->GetSlot("j_e"), SlotParts::Equipped)->ActiveSelf());
    EXPECT_TRUE(Part(*grid->GetSlot("j_e"), SlotParts::Frame)->ActiveSelf());

    grid->RemoveListener(this);
    grid->GetSlot("j_a")->button->Click();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(CollectionGrid, NothingWaitingKeepsDraggingAndPlaysNoUnlockSound) {
    record.settings["last_unlocked_jersey_tier_level"] = "9";
    UI::CharactersScrollAdapter* grid = MakeGrid();
    Frames(1);
    Fill(*grid);
    EXPECT_TRUE(grid->DragEnabled());
    EXPECT_FALSE(grid->IsAnimating());
    // 2.4 s, longer than an unlock scroll would take, so a sound that was merely delayed would be
    // counted too.
    Frames(120);
    EXPECT_EQ(presentation.sounds.Count(C::CollectionSoundEvent::UnlockCharactersEvent), 0);
}

TEST_F(CollectionGrid, WaitingItemsScrollForTwoSecondsThenPlayTheirUnlockOnce) {
    // Tier t1 seen; t2 (3, 4) and t3 (5, 6) new; 5 is the selected item, 7 tier-locked.
    UI::CharactersScrollAdapter* grid = MakeGrid();
    Frames(1);
    Fill(*grid, "j_c");
    // Listed from the last index to the first. Index 5 is missing because it is selected, and 7
    // because its tier is still locked.
    EXPECT_EQ(grid->UnlockController().WaitingIndices(), (std::vector<int>{6, 4, 3}));
    EXPECT_FALSE(grid->DragEnabled());
    EXPECT_TRUE(grid->IsAnimating());

    Frames(99);  // 1.98 s
    EXPECT_FALSE(Played(SlotAt(*grid, 6), UI::CharacterSlot::UnlockAnimationHash));
    // The tier is not saved while the scroll is running, only when the unlocks play or the grid is
    // disabled.
    EXPECT_EQ(record.GetUserSetting("last_unlocked_jersey_tier_level"), "1");
    Frames(1);  // 2.0 s
    EXPECT_FALSE(grid->IsAnimating());
    for (int index : {3, 4, 6}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Played(SlotAt(*grid, index), UI::CharacterSlot::UnlockAnimationHash));
    }
    EXPECT_FALSE(Played(SlotAt(*grid, 5), UI::CharacterSlot::UnlockAnimationHash));  // the selected item
    EXPECT_FALSE(Played(SlotAt(*grid, 7), UI::CharacterSlot::UnlockAnimationHash));  // past the last
    EXPECT_FALSE(Played(SlotAt(*grid, 2), UI::CharacterSlot::UnlockAnimationHash));  // before the first
    EXPECT_TRUE(grid->DragEnabled());
    EXPECT_EQ(presentation.sounds.Count(C::CollectionSoundEvent::UnlockCharactersEvent), 1);
    EXPECT_EQ(record.GetUserSetting("last_unlocked_jersey_tier_level"), "5");  // the tier of index 6
    EXPECT_EQ(record.writes.back(), (std::pair<std::string, bool>{"last_unlocked_jersey_tier_level", true}));

    // The saved tier now covers every waiting item, so the same fill starts no second scroll.
    Fill(*grid, "j_c");
    EXPECT_TRUE(grid->UnlockController().WaitingIndices().empty());
    EXPECT_TRUE(grid->DragEnabled());
}

TEST_F(CollectionGrid, DisablingDuringTheUnlockScrollSavesStopsAndMarksVisibleSlotsSeen) {
    UI::CharactersScrollAdapter* grid = MakeGrid();
    Frames(1);
    Fill(*grid, "j_c");
    Frames(50);
    ASSERT_TRUE(grid->IsAnimating());
    // Collected before the grid is disabled, because that releases the bound holders and the slots
    // could no longer be looked up by index.
    std::vector<UI::CharacterSlot*> shown;
    for (int index = 0; index < 8; ++index) {
        if (UI::CharacterSlot* slot = SlotAt(*grid, index)) shown.push_back(slot);
    }
    ASSERT_FALSE(shown.empty());
    // At least one padlock must be showing here, or the later check that they are hidden would
    // prove nothing.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](UI::CharacterSlot* slot) {
        return slot->levelBar->GetGameObject()->FindChild(SlotParts::TierPadlock)->ActiveSelf();
    }));

    grid->GetGameObject()->SetActive(false);
    // Disabling saves the same tier that a finished scroll would save, though only one of the two
    // seconds has passed.
    EXPECT_EQ(record.GetUserSetting("last_unlocked_jersey_tier_level"), "5");
    EXPECT_TRUE(grid->DragEnabled());
    EXPECT_FALSE(grid->IsAnimating());
    for (UI::CharacterSlot* slot : shown) {
        SCOPED_TRACE(slot->ProductID());
        EXPECT_TRUE(slot->GetSlotInfo()->SlotLockInfo().IsFirstTimeUnlockSeen);
        EXPECT_FALSE(slot->levelBar->GetGameObject()->FindChild(SlotParts::TierPadlock)->ActiveSelf());
    }
    // Runs past the moment when the scroll would have ended; no sound shows that it was stopped
    // and not just hidden.
    Frames(100);
    EXPECT_EQ(presentation.sounds.Count(C::CollectionSoundEvent::UnlockCharactersEvent), 0);
    EXPECT_TRUE(grid->BoundHolders().empty());
}

}  // namespace
}  // namespace CharactersUiTest
