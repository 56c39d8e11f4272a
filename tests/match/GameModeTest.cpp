/*
 * Checks the game modes through the states they create: who holds the ball, which phase the match
 * opens in, where the players stand and what ability they carry. It also checks how a key of the
 * local player is copied for the opponent. The fixture puts fixed avatars into the shared match
 * services before each test body, and the new states take theirs from there. Who serves in the
 * normal mode depends on the profile's match count and on the number queued in `random.ints`, so
 * those tests set both, along with the guarantee, before asking for a state.
 */
#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "characters/CorvaAvatar.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/PlayerState.h"

namespace MatchTest {
namespace {

using Orvex::Tornel::Physics::ZRFloat;

// Both avatars: the bundled first character, without equipment.
class FixedAvatars final : public M::IMatchAvatars {
public:
    std::shared_ptr<const CorvaStats::ICorvaAvatar> LocalPlayerAvatar() override { return Avatar(); }
    std::shared_ptr<const CorvaStats::ICorvaAvatar> BotAvatar() override { return Avatar(); }
    static std::shared_ptr<const CorvaStats::ICorvaAvatar> Avatar() {
        // Each call builds a new avatar, so the two players share the character but not the avatar
        // object.
        return std::make_shared<C::CorvaAvatar>(C::Characters::Values().front(),
                                                std::vector<C::Equipment*>{});
    }
};

class GameModes : public MatchContentTest {
protected:
    GameModes() {
        // Starts from the services in place, which the base fixture's constructor has already had
        // its turn to set, and replaces the avatars alone.
        M::MatchServices services = M::MatchServices::Current();
        services.Avatars = &avatars;
        M::MatchServices::Install(services);
    }
    FixedAvatars avatars;
};

TEST_F(GameModes, EveryBundledModeIsItsOwnKind) {
    EXPECT_EQ(M::GameMode::Values().size(), 7u);
    // The cast gives null for a mode built as another kind, so this checks the concrete class and
    // not just that the mode exists.
    EXPECT_NE(dynamic_cast<M::NormalMode*>(M::GameMode::NormalMode()), nullptr);
    EXPECT_NE(dynamic_cast<M::TutorialMode*>(M::GameMode::Tutorial()), nullptr);
    EXPECT_NE(dynamic_cast<M::MirrorSingleplayerMode*>(M::GameMode::MirrorSinglePlayer()), nullptr);
    EXPECT_EQ(M::GameMode::GetValues<M::TutorialMode>().size(), 1u);
    EXPECT_FALSE(M::GameMode::Tutorial()->HasMatchCountdown());
    EXPECT_TRUE(M::GameMode::NormalMode()->HasMatchCountdown());
}

TEST_F(GameModes, NormalInitialStateServesAndRepositions) {
    auto* normal = dynamic_cast<M::NormalMode*>(M::GameMode::NormalMode());
    normal->SetPlayerProfileManager(&profiles);
    // With 10 matches played and a guarantee of 3 the draw decides, and it gives the ball to
    // player 1.
    random.ints = {1};
    profiles.profile.SetTotalMatches(10);
    normal->guaranteedPlayerOneServingMatches = 3;
    const GameState state = normal->CreateInitialState();
    // Player ids are 0 and 1, so a match without a winner needs a value outside them.
    EXPECT_EQ(state.WinnerID, -1);
    EXPECT_EQ(state.PlayerIdWithBall, 1);
    EXPECT_NE(dynamic_cast<const ::Gameplay::Phases::Repositioning*>(state.GamePhase.get()), nullptr);
    EXPECT_NE(state.PlayerOne.avatar(), nullptr);
    EXPECT_NE(state.PlayerTwo.avatar(), nullptr);
}

// The local player serves while its matches are under the guarantee; a
// guarantee of 0 leaves every match to the draw.
TEST_F(GameModes, ServeGuaranteeByTotalMatches) {
    auto* normal = dynamic_cast<M::NormalMode*>(M::GameMode::NormalMode());
    normal->SetPlayerProfileManager(&profiles);
    struct Row {
        std::int32_t guarantee;
        std::uint32_t matches;
        std::int32_t drawn;
        std::int32_t expected;
    };
    // The guarantee holds while matches < guarantee: 2 of 3 still serves although the draw says 1,
    // while 3 of 3 follows the draw. With a guarantee of 0 even the first match fails 0 < 0 and is
    // drawn.
    const Row rows[] = {{3, 0, 1, 0}, {3, 2, 1, 0}, {3, 3, 1, 1}, {3, 4, 0, 0}, {0, 0, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.guarantee << " / " << row.matches);
        normal->guaranteedPlayerOneServingMatches = row.guarantee;
        profiles.profile.SetTotalMatches(row.matches);
        // Replaces the whole queue, so a draw left unused by a guaranteed row cannot reach the
        // next one.
        random.ints = {row.drawn};
        GameState state;
        normal->SetStartingPlayerWithBall(state);
        EXPECT_EQ(state.PlayerIdWithBall, row.expected);
    }
}

TEST_F(GameModes, TutorialOpponentIsOffCourtWithOneCharge) {
    const GameState state = M::GameMode::Tutorial()->CreateInitialState();
    EXPECT_EQ(state.PlayerIdWithBall, 0);
    EXPECT_NE(dynamic_cast<const ::Gameplay::Phases::NoPhase*>(state.GamePhase.get()), nullptr);
    EXPECT_EQ(state.PlayerTwo.Position.X(), ZRFloat(-999));
    EXPECT_EQ(state.PlayerTwo.Position.Y(), ZRFloat(-999));
    // The single charge of the tutorial ability goes to both players, not just to the opponent.
    for (const PlayerState* player : {&state.PlayerOne, &state.PlayerTwo}) {
        EXPECT_EQ(player->AbilityState()->AbilityId, M::TutorialMode::TutorialAbilityId);
        EXPECT_EQ(player->AbilityState()->NumberOfCharges, 1);
    }
}

TEST(GameModeCopies, OpponentCopyKeepsFrameAndFlagsAndMirrorsOnRequest) {
    InputKey key(0, 42);
    key.ClearShot = key.Ability = key.Left = key.Lock = true;
    InputKey copy = M::GameMode::DuplicateInputKeyForOpponent(key);
    EXPECT_EQ(copy.playerId, 1);
    // With the id set back, one comparison covers the frame and every flag that equality looks at.
    copy.playerId = 0;
    EXPECT_EQ(copy, key);
    M::GameMode::IsMirrorInput = true;
    const InputKey mirrored = M::GameMode::DuplicateInputKeyForOpponent(key);
    // The switch is static and would carry over into later tests, so it is cleared before the
    // checks.
    M::GameMode::IsMirrorInput = false;
    // Mirroring swaps the direction, Left becoming Right, and leaves the frame and the flags
    // without a side as they were.
    EXPECT_TRUE(mirrored.Right);
    EXPECT_FALSE(mirrored.Left);
    EXPECT_EQ(mirrored.keyFrame, 42);
    EXPECT_TRUE(mirrored.ClearShot && mirrored.Ability && mirrored.Lock);
}

}  // namespace
}  // namespace MatchTest
