/*
 * Turns match events into banner texts, colours and sounds. The info board and the end banner
 * listen on the match driver's queue and poll in Update, so they follow a driver that appears late
 * or is replaced; the rule banner listens on the global bus and needs no such polling. Callbacks
 * capture a weak handle to their component and check it before use. Catalogue messages pass
 * through ShowInGameMessage, where the priority goes along to the base handler, while the end
 * result is written directly as floating text.
 */
#include "match/hud/InfoBoard.h"

#include <string>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "match/hud/InGameMessage.h"
#include "match/view/AudioEvents.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/GameEndConditions.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"

namespace Corvalis::Match {

namespace {

namespace GameEvents = Events::Game::GameEvents;
namespace Phases = ::Gameplay::Phases;
using Simulation::GameSettings;

// The cast also accepts types derived from Phase, and a null phase gives false.
template <class Phase>
bool Is(const std::shared_ptr<Phases::AGamePhase>& phase) {
    return dynamic_cast<const Phase*>(phase.get()) != nullptr;
}

// The point test on a copy: one more point for the leader (player two on a
// tie) ends the set: MatchPoint when one more won set then ends the match,
// else SetPoint; null when the point does not end the set.
InGameMessage* PointMessage(const ::GameState& state) {
    const auto& setEnd = GameSettings::SetEndCondition;
    const auto& matchEnd = GameSettings::MatchEndCondition;
    // Without a set condition no point can be decisive, so no message is chosen.
    if (setEnd == nullptr) return nullptr;
    ::GameState copy = state.DeepCopy();
    // The steps below change scores, which is why they work on the deep copy and never on the live
    // state. Suppose a set takes 11 points: at 10-7 player one leads, the copy becomes 11-7 and
    // the set test passes; at 9-7 it becomes 10-7 and the result is null.
    const std::int32_t leader = copy.GetPlayerIdWithHighestScore();
    ::PlayerState& player = leader == 0 ? copy.PlayerOne : copy.PlayerTwo;
    player.Score += 1;
    if (!setEnd->IsSatisfied(copy)) return nullptr;
    // The won set is added only after the set test has passed, so the match condition sees the
    // state as if this set were already counted. With no match condition the result is SetPoint.
    player.SetScore += 1;
    return matchEnd != nullptr && matchEnd->IsSatisfied(copy) ? InGameMessage::MatchPoint()
                                                              : InGameMessage::SetPoint();
}

}  // namespace

// ---- panel ----------------------------------------------------------------------

void InGameMessagePanel::SetMessageColors(const InGameMessageColorGroup& colorGroup) {
    if (auto* image = edgeImage.Get()) image->SetColor(colorGroup.edgeColor);
    if (auto* image = backgroundImage.Get()) image->SetColor(colorGroup.messageColor);
    if (auto* image = glowImage.Get()) image->SetColor(colorGroup.glowColor);
}

// ---- info board -----------------------------------------------------------------

void InfoBoard::ShowInGameMessage(const InGameMessage* message, std::int32_t priority,
                                  const std::optional<std::string>& argument) {
    // Catalogue accessors return null for a missing item, and callers here pass the result on
    // unchecked; this test makes such a message a no-op.
    if (message == nullptr) return;
    if (InGameMessagePanel* panel = inGameMessagePanel.Get()) {
        // Colouring comes before the base call and does not depend on its priority decision. A
        // message whose colour group cannot be found leaves the panel in its previous colours.
        if (const InGameMessageColorGroup* group = message->colorGroup.Get()) panel->SetMessageColors(*group);
    }
    GameplayMessageHandler::ShowInGameMessage(message, priority, argument);
}

void InfoBoard::Start() {
    GameplayMessageHandler::Start();
    Subscribe();
}

void InfoBoard::Update() {
    GameplayMessageHandler::Update();
    if (tokens.NeedSubscribing()) {
        // Subscribe refuses to run while tokens are held, so the old driver's tokens have to go
        // first.
        tokens.Reset();
        Subscribe();
    }
}

void InfoBoard::OnDestroy() { tokens.Reset(); }

void InfoBoard::Subscribe() {
    auto* events = MatchEventTokens::CurrentQueue();
    // The emptiness test keeps a second call from doubling the callbacks, which would play each
    // sound twice.
    if (events == nullptr || !tokens.Empty()) return;
    Platform::Handle<InfoBoard> self(this);
    tokens.Add<GameEvents::ScoreChanged>(*events, [self](const GameEvents::ScoreChanged& event) {
        InfoBoard* board = self.Get();
        if (board == nullptr) return;
        PlaySound(event.ScorePlayerId() != 0 ? AudioEvents::scoreloseEvent() : AudioEvents::scorewinEvent());
        // The point sound above has already played, so a foul is heard as the score sound followed
        // by the whistle.
        if (!event.IsFoul()) return;
        board->ShowInGameMessage(InGameMessage::Foul(), 0);
        PlaySound(AudioEvents::whistleEvent());
    });
    tokens.Add<GameEvents::PhaseChanged>(*events, [self](const GameEvents::PhaseChanged& event) {
        InfoBoard* board = self.Get();
        const ::GameState* state = event.GameState();
        if (board == nullptr || state == nullptr) return;
        // Tested before the previous phase: a set end that leads into a break would otherwise fall
        // into the next branch and show nothing.
        if (Is<Phases::SetBreak>(state->GamePhase)) {
            board->ShowInGameMessage(InGameMessage::SetBreak(), 2);
            return;
        }
        // Returns for every phase that follows a set end, so the point test below cannot replace
        // the set number with SetPoint or MatchPoint.
        if (Is<Phases::SetEnd>(event.PreviousPhase)) {
            if (Is<Phases::Repositioning>(state->GamePhase)) {
                board->ShowInGameMessage(InGameMessage::SetN(), 2, std::to_string(state->GetSetNumber()));
            }
            return;
        }
        if (!Is<Phases::Repositioning>(state->GamePhase)) return;
        if (InGameMessage* message = PointMessage(*state)) board->ShowInGameMessage(message, 1);
    });
    tokens.Add<GameEvents::GameEnded>(*events, [self](const GameEvents::GameEnded&) {
        if (InfoBoard* board = self.Get()) board->HideText();
    });
}

// ---- rule banner ----------------------------------------------------------------

void MatchRuleBanner::Start() {
    GameplayMessageHandler::Start();
    Platform::Handle<MatchRuleBanner> self(this);
    viewReadySubscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::GameViewReady>(
            [self](const Orvex::Corvalis::Events::Match::GameViewReady&) {
                if (MatchRuleBanner* banner = self.Get()) {
                    // maxScore is read when the event arrives, so the banner shows the value in
                    // force then, not the one at Start.
                    banner->ShowInGameMessage(InGameMessage::MatchRule(), 0,
                                              std::to_string(GameSettings::maxScore));
                }
            });
}

void MatchRuleBanner::OnDestroy() { viewReadySubscription.Reset(); }

// ---- end banner -----------------------------------------------------------------

void EndMatchBanner::Start() {
    GameplayMessageHandler::Start();
    Subscribe();
}

void EndMatchBanner::Update() {
    GameplayMessageHandler::Update();
    if (tokens.NeedSubscribing()) {
        tokens.Reset();
        Subscribe();
    }
}

void EndMatchBanner::OnDestroy() { tokens.Reset(); }

void EndMatchBanner::Subscribe() {
    auto* events = MatchEventTokens::CurrentQueue();
    if (events == nullptr || !tokens.Empty()) return;
    Platform::Handle<EndMatchBanner> self(this);
    tokens.Add<GameEvents::GameEnded>(*events, [self](const GameEvents::GameEnded& event) {
        EndMatchBanner* banner = self.Get();
        if (banner == nullptr) return;
        // Decided when the event arrives. With PlayerId 0, WinnerId 0 gives the win text and
        // sound; any other id, such as 1, gives the opponent's.
        const bool won = LocalPlayerId() == event.WinnerId;
        const std::string text =
            Orvex::Localization::LocalizationService::GetLocalizedText(won ? YouWinKey : OpponentWinsKey);
        PlaySound(won ? AudioEvents::matchendwinEvent() : AudioEvents::matchendloseEvent());
        banner->ResetAnimation();
        banner->SetFloatingText(text, Priority, static_cast<float>(GameSettings::GameEndDuration));
        // The text and sound do not depend on the animator; without one only this flag is skipped.
        if (Platform::Animator* animator = banner->BannerAnimator()) animator->SetBool(YouWinParameter, won);
    });
}

}  // namespace Corvalis::Match
