/*
 * Checks the key record of one player and frame, and the mixer that stores such keys by player and
 * frame. Keys for the same player and frame are merged into the object stored first, so
 * GetPlayersInput yields at most one key per player. The mixer also keeps the lowest frame added
 * since it was last asked, and drops frames that fall out of a window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/util/Exceptions.h"
#include "simulation/state/InputMixer.h"

using Corvalis::Simulation::InputMixer;

namespace {

std::shared_ptr<InputKey> Key(std::int32_t playerId, std::int32_t frame) {
    return std::make_shared<InputKey>(playerId, frame);
}

}  // namespace

TEST(InputKey, MergeOnlyAddsFlags) {
    InputKey key(0, 4);
    key.Left = true;
    InputKey other(0, 4);
    other.ClearShot = true;

    key.Merge(other);
    EXPECT_TRUE(key.Left);
    EXPECT_TRUE(key.ClearShot);
    EXPECT_TRUE(key.IsActionInput());

    // An empty key for the same frame is the case that would wipe the flags if merging copied them
    // instead of adding them.
    key.Merge(InputKey(0, 4));
    EXPECT_TRUE(key.Left) << "merging never clears a flag";
    EXPECT_TRUE(key.ClearShot);
}

TEST(InputKey, MissDelaysMoveOnlyTheKeysTheyConcern) {
    struct Case {
        const char* name;
        void (*set)(InputKey&);
        std::int32_t expectedAfterPosition;
        std::int32_t expectedAfterAction;
    };
    // Frame 10; delays: stop-move 3, action 5.
    const Case cases[] = {
        {"nothing held", [](InputKey&) {}, 10, 10},
        {"left", [](InputKey& k) { k.Left = true; }, 13, 13},
        {"right", [](InputKey& k) { k.Right = true; }, 13, 13},
        {"smart shot", [](InputKey& k) { k.SmartShot = true; }, 10, 15},
        {"lock", [](InputKey& k) { k.Lock = true; }, 10, 15},
        {"ability", [](InputKey& k) { k.Ability = true; }, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputKey key(1, 10);
        c.set(key);
        key.AddPositionOffset(3);
        EXPECT_EQ(key.keyFrame, c.expectedAfterPosition);
        key.AddActionDelay(5);
        EXPECT_EQ(key.keyFrame, c.expectedAfterAction);
    }
    InputKey any(1, 10);
    // The start delay does not look at the flags: an empty key moves from 10 to 14.
    any.AddStartDelay(4);
    EXPECT_EQ(any.keyFrame, 14);
}

TEST(InputMixer, KeysOfOneFrameMergeIntoTheFirstKeyAdded) {
    InputMixer mixer;
    auto first = Key(0, 7);
    first->Left = true;
    auto second = Key(0, 7);
    second->ClearShot = true;

    mixer.AddInput(first);
    mixer.AddInput(second);

    const auto inputs = mixer.GetPlayersInput(7);
    // Merging writes into the object the caller passed first, so whoever still holds that pointer
    // sees the added flags.
    EXPECT_EQ(inputs[0], first) << "the stored object is the first key";
    EXPECT_TRUE(inputs[0]->Left);
    EXPECT_TRUE(inputs[0]->ClearShot);
    EXPECT_EQ(inputs[1], nullptr);
    // A frame without a key gives null; the key of frame 7 is not carried over.
    EXPECT_EQ(mixer.GetPlayersInput(8)[0], nullptr);
}

TEST(InputMixer, OldKeysAreDiscardedBelowTheWindow) {
    InputMixer mixer;
    for (const std::int32_t frame : {0, 9, 10, 11}) {
        mixer.AddInput(Key(0, frame));
        mixer.AddInput(Key(1, frame));
    }

    // The window reaches back 600 frames from 610. Frames 0 and 9 lie below 10 and go, while 10
    // and 11 stay, for both players.
    mixer.DiscardOldValues(610, 600);

    for (std::size_t player = 0; player < 2; ++player) {
        const auto& map = mixer.PlayerInputs()[player];
        ASSERT_EQ(map.size(), 2u);
        EXPECT_EQ(map.begin()->first, 10) << "frame 10 = 610 - 600 stays";
    }
}

TEST(InputMixer, TheLowestFrameMarkCoversMergesAndResetsWhenRead) {
    InputMixer mixer;
    EXPECT_EQ(mixer.CheckLowestFrameKey(), InputMixer::NoFrameAdded);
    mixer.AddInput(Key(0, 9));
    mixer.AddInput(Key(1, 4));
    mixer.AddInput(Key(1, 4));
    // One mark serves both players, so of 9 and 4 the answer is 4. Reading it sets it back to
    // NoFrameAdded, so a second reader would miss it.
    EXPECT_EQ(mixer.CheckLowestFrameKey(), 4);
    EXPECT_EQ(mixer.CheckLowestFrameKey(), InputMixer::NoFrameAdded);
}

TEST(InputMixer, RefusesPlayerIdsOtherThanZeroAndOne) {
    InputMixer mixer;
    // These are the nearest ids outside the valid range on either side.
    for (const std::int32_t playerId : {2, -1}) {
        SCOPED_TRACE(playerId);
        try {
            mixer.AddInput(Key(playerId, 3));
            FAIL() << "the key was accepted";
        } catch (const Platform::ArgumentOutOfRangeException& error) {
            EXPECT_STREQ(error.what(), "Index was outside the bounds of the array.");
        }
    }
    // The id is refused before anything is stored, so neither the maps nor the lowest-frame mark
    // have changed.
    EXPECT_TRUE(mixer.PlayerInputs()[0].empty());
    EXPECT_TRUE(mixer.PlayerInputs()[1].empty());
    EXPECT_EQ(mixer.CheckLowestFrameKey(), InputMixer::NoFrameAdded) << "nothing was recorded";
}

TEST(InputMixer, DiscardInputEmptiesOnePlayer) {
    InputMixer mixer;
    mixer.AddInput(Key(0, 1));
    mixer.AddInput(Key(1, 1));
    // Only the named player's keys go; the other player's stay.
    mixer.DiscardInput(1);
    EXPECT_EQ(mixer.PlayerInputs()[0].size(), 1u);
    EXPECT_TRUE(mixer.PlayerInputs()[1].empty());
}
