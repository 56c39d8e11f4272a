/*
 * Drives the info board, the end banner and the rule banner through a fake match driver and checks
 * which text each shows, for how long and over which other message. The fixture builds the three
 * on bare nodes, reads the message catalogue from the content folder and supplies the texts
 * through a fake localization. A test either asks a banner for a message directly, or writes the
 * match state and then delivers an event, because the choice of message rests on both. Time moves
 * only through Frames, at 0.02 s a frame. The game settings are static, so a test sets those it
 * relies on before the event that reads them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "HudTestSupport.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/hud/InGameMessage.h"
#include "match/hud/InfoBoard.h"
#include "platform/animation/Animator.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/GameEndConditions.h"
#include "simulation/state/GameSettings.h"
#include "support/FakeHudServices.h"

using namespace Corvalis::Match;
using Corvalis::Simulation::GameSettings;
using Platform::GameObject;
namespace GameEvents = Events::Game::GameEvents;
namespace Phases = Gameplay::Phases;

namespace {

// Whether one player has reached a number of points (or sets): a condition
// that tells the two players apart.
class Reached final : public ::BaseGameEndCondition {
public:
    // A player other than 0 or 1 accepts whichever player gets there: Reached(-1, 2, true) holds
    // once one of them has two sets, while Reached(1, 4, false) looks only at player two's points.
    Reached(int player, int amount, bool sets) : player(player), amount(amount), sets(sets) {}
    [[nodiscard]] bool IsSatisfied(const GameState& state) const override {
        auto value = [&](const PlayerState& p) { return sets ? p.SetScore : p.Score; };
        if (player == 0) return value(state.PlayerOne) >= amount;
        if (player == 1) return value(state.PlayerTwo) >= amount;
        return value(state.PlayerOne) >= amount || value(state.PlayerTwo) >= amount;
    }

private:
    int player;  // -1: either
    int amount;
    bool sets;
};

// Holds one of each banner, ready to receive events. Board, end and rule are raw pointers to
// components on their own nodes, so the tests can read one banner without the others affecting it.
class Banners : public HudTest::HudMatchTest {
protected:
    // The message types and both data files are registered before a banner is made or a message is
    // looked up. The panel and its edge image are wired up before the single frame at the end, so
    // the board's first update already finds them.
    Banners() {
        RegisterInGameMessageTypes();
        const std::string folder = std::string(CORVA_CONTENT_DIR) + "/DataAssets/";
        Platform::Assets::DataAssetRegistry::AddDataFile(folder + "InGameMessageCollection.json");
        Platform::Assets::DataAssetRegistry::AddDataFile(folder + "InGameMessageColorGroupCollection.json");
        board = Make<InfoBoard>("Info Board");
        auto* panel = board->GetGameObject()->AddComponent<InGameMessagePanel>();
        panel->edgeImage =
            Platform::Handle<Platform::Image>(GameObject::Create("Edge")->AddComponent<Platform::Image>());
        board->inGameMessagePanel = Platform::Handle<InGameMessagePanel>(panel);
        end = Make<EndMatchBanner>("End Banner");
        rule = Make<MatchRuleBanner>("Rule Banner");
        Frames(1);
    }

    template <class Banner>
    Banner* Make(const char* name) {
        // Header and floatingText refer to the same child node: the text is written there, and
        // that node is what gets switched on and off. The banner's own node stays active and
        // carries the animator.
        GameObject* node = GameObject::Create(name);
        node->AddComponent<Platform::Animator>();
        GameObject* floating = GameObject::Create("Floating");
        floating->SetParent(node);
        auto* banner = node->AddComponent<Banner>();
        banner->header =
            Platform::Handle<Platform::TextComponentBase>(floating->AddComponent<Platform::RichText>());
        banner->floatingText = Platform::Handle<GameObject>(floating);
        return banner;
    }
    static bool Shown(const GameplayMessageHandler* banner) {
        // Reads the child's own active flag, not the banner node's, so it tells whether the text
        // is up and not whether the banner exists.
        return banner->floatingText.Get()->ActiveSelf();
    }
    // The phase change into a new rally, at these scores.
    void NewRally(int p1, int p2, int p1Sets = 0, int p2Sets = 0) {
        // Scores go straight into the history's current frame and must be there before the event
        // is delivered, since the handler works out the set or match point from them.
        State().PlayerOne.Score = p1;
        State().PlayerTwo.Score = p2;
        State().PlayerOne.SetScore = p1Sets;
        State().PlayerTwo.SetScore = p2Sets;
        // The phase being entered is stored in the state and the phase being left travels in the
        // event. Swapping the two would describe a different transition and pick a different
        // message.
        State().GamePhase = std::make_shared<Phases::Repositioning>();
        Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::Serving>());
    }

    // As a member with an initializer this exists before the constructor body runs, so the banners
    // made there already find their texts. The rule banner test edits an entry in place later.
    CorvaTest::FakeLocalization texts{{
        {"match_message_foul", "Foul!"},
        {"match_message_set_point", "Set point"},
        {"match_message_match_point", "Match point"},
        {"match_message_set_break", "Set break"},
        {"match_message_set_n", "Set {0}"},
        {"match_message_match_rule", "First to {0} points"},
        {"match_infoboard_you_win", "You win!"},
        {"match_infoboard_opponent_wins", "Opponent wins"},
    }};
    InfoBoard* board = nullptr;
    EndMatchBanner* end = nullptr;
    MatchRuleBanner* rule = nullptr;
};

TEST_F(Banners, PriorityWinsWhileShownAndAnyPriorityAfterExpiryOnUnscaledTime) {
    Platform::Time::SetTimeScale(0);  // banner times are real time
    ASSERT_NE(InGameMessage::SetPoint(), nullptr);
    ASSERT_FLOAT_EQ(InGameMessage::SetPoint()->duration, 2.0f);
    board->ShowInGameMessage(InGameMessage::SetPoint(), 1);
    EXPECT_EQ(board->HeaderText(), "Set point");
    // The set point lasts 2 s, so after half a second it is still running and its priority 1 still
    // counts.
    Frames(25);  // 0.5 s
    board->ShowInGameMessage(InGameMessage::Foul(), 0);
    EXPECT_EQ(board->HeaderText(), "Set point");
    // An equal priority is refused as well: while a message of priority 1 is up, only a higher one
    // may replace it.
    EXPECT_FALSE(board->CanDisplayNewMessage(1));
    board->ShowInGameMessage(InGameMessage::SetBreak(), 2);
    EXPECT_EQ(board->HeaderText(), "Set break");
    EXPECT_EQ(board->LastPriority(), 2);
    const float setBreakSeconds = InGameMessage::SetBreak()->duration;
    // The length comes from the catalogue, so the frame count is derived from it: a 2 s message
    // would take 100 frames, plus one to step past its end.
    Frames(static_cast<int>(setBreakSeconds / 0.02f) + 1);
    EXPECT_FALSE(board->HasOngoingDisplay());
    EXPECT_FALSE(Shown(board));
    EXPECT_EQ(board->HeaderText(), "");
    // Priority 0 gets through although the last message had priority 2, because a priority only
    // blocks while its message is on screen.
    board->ShowInGameMessage(InGameMessage::Foul(), 0);
    EXPECT_EQ(board->HeaderText(), "Foul!");
    EXPECT_TRUE(Shown(board));
}

TEST_F(Banners, PanelTakesTheMessageColoursEvenWhenTheShownMessageStays) {
    board->ShowInGameMessage(InGameMessage::SetBreak(), 2);
    // The foul is refused as text, at 0 against 2, yet the panel is still recoloured for it. Text
    // and colours can therefore belong to different messages.
    board->ShowInGameMessage(InGameMessage::Foul(), 0);
    EXPECT_EQ(board->HeaderText(), "Set break");
    const InGameMessageColorGroup* foulColours = InGameMessage::Foul()->colorGroup.Get();
    ASSERT_NE(foulColours, nullptr);
    EXPECT_EQ(board->inGameMessagePanel.Get()->edgeImage.Get()->GetColor(), foulColours->edgeColor);
}

TEST_F(Banners, PointTestGivesTheHypotheticalPointToTheLeaderAndATieToPlayerTwo) {
    // Each row is a score before the rally and the condition that ends a set. At 4-3 with five
    // points needed, the leader's extra point makes 5 and ends the set; holding one set already,
    // that makes two and ends the match. At 3-3 the point goes to player two, so a condition on
    // player two reaching 4 holds and the same condition on player one does not.
    struct Case {
        const char* name;
        int p1, p2, p1Sets, p2Sets;
        std::shared_ptr<::IGameEndCondition> setEnd;
        const char* shown;  // "" for nothing
    };
    GameSettings::maxScore = 5;
    const auto maxScore = std::make_shared<::ScoreReachedMax>();
    const Case cases[] = {
        {"leader one point short", 4, 3, 0, 0, maxScore, "Set point"},
        {"the set also ends the match", 4, 3, 1, 0, maxScore, "Match point"},
        {"no point ends the set", 2, 1, 0, 0, maxScore, ""},
        {"tie: player two gets the point", 3, 3, 0, 0, std::make_shared<Reached>(1, 4, false), "Set point"},
        {"tie: player one does not", 3, 3, 0, 0, std::make_shared<Reached>(0, 4, false), ""},
        {"tie on points and sets", 4, 4, 1, 1, maxScore, "Match point"},
        {"two leads and can end the match", 1, 4, 0, 1, maxScore, "Match point"},
    };
    // Two sets for either player end the match, which is what separates "Match point" from "Set
    // point" in the rows.
    GameSettings::MatchEndCondition = std::make_shared<Reached>(-1, 2, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding the text and running 3 s, longer than the 2 s set point, keeps the previous row's
        // message and priority from deciding this one.
        board->HideText();
        Frames(150);  // the last message has expired
        // Must be in place before NewRally, because the condition is consulted while the event is
        // delivered.
        GameSettings::SetEndCondition = c.setEnd;
        NewRally(c.p1, c.p2, c.p1Sets, c.p2Sets);
        EXPECT_EQ(board->HeaderText(), c.shown);
        // The test ran on a copy: the match state is as it was.
        EXPECT_EQ(State().PlayerOne.Score, c.p1);
        EXPECT_EQ(State().PlayerTwo.Score, c.p2);
        EXPECT_EQ(State().PlayerTwo.SetScore, c.p2Sets);
    }
}

TEST_F(Banners, MatchEventsPickTheirMessages) {
    // A foul.
    Deliver<GameEvents::ScoreChanged>(Point(1, true), 2);
    EXPECT_EQ(board->HeaderText(), "Foul!");
    // Priority 0 is why the set break below can take over at once, with no frames in between.
    EXPECT_EQ(board->LastPriority(), 0);
    // Into the set break, over the foul.
    State().GamePhase = std::make_shared<Phases::SetBreak>();
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::SetEnd>(0));
    EXPECT_EQ(board->HeaderText(), "Set break");
    // A set end straight into a new rally announces the set, as written.
    Frames(150);
    State().PlayerOne.SetScore = 1;
    State().GamePhase = std::make_shared<Phases::Repositioning>();
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::SetEnd>(0));
    // One set has been won, so the placeholder is filled with 2, the number of the set about to
    // start.
    EXPECT_EQ(board->HeaderText(), "Set 2");
    // A set end into the match end shows nothing; the match end hides the board.
    Frames(150);
    State().GamePhase = std::make_shared<Phases::MatchEnd>();
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::SetEnd>(0));
    EXPECT_FALSE(Shown(board));
    // Puts a message up first, so that the match end has something to hide.
    board->ShowInGameMessage(InGameMessage::SetPoint(), 1);
    Deliver<GameEvents::GameEnded>(0);
    EXPECT_FALSE(Shown(board));
}

TEST_F(Banners, EndBannerShowsTheResultOverAnythingForTheEndDuration) {
    Platform::Time::SetTimeScale(0);
    // Four seconds are 200 frames. The result is checked after 195, when it must still be up, and
    // after 205, when it must be gone.
    GameSettings::GameEndDuration = 4;
    end->ShowTextBanner("Earlier", 10, 9);  // a higher priority on screen does not block the result
    board->ShowInGameMessage(InGameMessage::SetPoint(), 1);
    Deliver<GameEvents::GameEnded>(0);  // the driver's PlayerId is 0
    EXPECT_EQ(end->HeaderText(), "You win!");
    EXPECT_EQ(end->LastPriority(), EndMatchBanner::Priority);
    EXPECT_TRUE(end->GetComponent<Platform::Animator>()->GetBool(EndMatchBanner::YouWinParameter));
    Frames(195);
    EXPECT_TRUE(Shown(end));
    Frames(10);
    EXPECT_FALSE(Shown(end));
    // A second result on the same banner shows that the animator flag is written for a loss too
    // and does not stay true from the win.
    Deliver<GameEvents::GameEnded>(1);
    EXPECT_EQ(end->HeaderText(), "Opponent wins");
    EXPECT_FALSE(end->GetComponent<Platform::Animator>()->GetBool(EndMatchBanner::YouWinParameter));
}

TEST_F(Banners, RuleBannerFormatsTheSetScoreOnlyIntoAPlaceholder) {
    GameSettings::maxScore = 7;
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::GameViewReady{});
    EXPECT_EQ(rule->HeaderText(), "First to 7 points");
    // An empty argument leaves the text as it is.
    rule->HideText();
    // Four seconds let the earlier rule message run out, so the next one of priority 0 is not
    // refused.
    Frames(200);
    rule->ShowInGameMessage(InGameMessage::MatchRule(), 0, std::string());
    EXPECT_EQ(rule->HeaderText(), "First to {0} points");
    // A text without a placeholder is shown unchanged; so is one that does not format.
    for (const char* text : {"Play!", "Broken {1} text"}) {
        SCOPED_TRACE(text);
        // The text is looked up when the message is shown, so changing the entry here affects the
        // next event. "{1}" asks for a second argument where only one is given, so formatting
        // fails and the raw text is kept.
        texts.texts["match_message_match_rule"] = text;
        rule->HideText();
        Frames(200);
        Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::GameViewReady{});
        EXPECT_EQ(rule->HeaderText(), text);
    }
}

}  // namespace
