/*
 * Keeps one pending score and writes it to the texts in a separate step. A setter stores the
 * number and may fire a trigger; the text changes when an animation event arrives by name or
 * Refresh is called.
 */
#include "match/hud/ScoreText.h"

#include <string>

#include "match/hud/HudSupport.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"

namespace Corvalis::Match {

void ScoreText::Start() {
    animator = Platform::Handle<Platform::Animator>(GetComponent<Platform::Animator>());
    ResetScore();
}

// Looks again while the handle is empty, so a setter called before Start still finds the animator.
Platform::Animator* ScoreText::FindAnimator() {
    if (animator.Get() == nullptr) {
        animator = Platform::Handle<Platform::Animator>(GetComponent<Platform::Animator>());
    }
    return animator.Get();
}

// Writes the texts only; the pending score stays as it was.
void ScoreText::ResetScore() {
    WriteNumber(localScore, 0);
    WriteNumber(opponentScore, 0);
}

void ScoreText::SetLocalPlayerScore(std::int32_t score, bool hasAnimation) {
    scoreToUpdate = score;
    // Without animation the number just waits for Refresh.
    if (!hasAnimation) return;
    if (auto* a = FindAnimator()) a->SetTrigger(TriggerPlayer);
}

void ScoreText::SetOpponentPlayerScore(std::int32_t score, bool hasAnimation) {
    scoreToUpdate = score;
    if (!hasAnimation) return;
    if (auto* a = FindAnimator()) a->SetTrigger(TriggerOpponent);
}

void ScoreText::SetLocalScoreFromAnimation() { WriteNumber(localScore, scoreToUpdate); }

void ScoreText::SetOpponentScoreFromAnimation() { WriteNumber(opponentScore, scoreToUpdate); }

// Both sides get the same number, so this suits equal scores, such as 0 and 0 after a set end.
void ScoreText::Refresh() {
    WriteNumber(localScore, scoreToUpdate);
    WriteNumber(opponentScore, scoreToUpdate);
}

bool ScoreText::ReceiveMessage(std::string_view method, const Platform::MessageArgument&) {
    if (method == "SetLocalScoreFromAnimation") {
        SetLocalScoreFromAnimation();
        return true;
    }
    if (method == "SetOpponentScoreFromAnimation") {
        SetOpponentScoreFromAnimation();
        return true;
    }
    return false;
}

}  // namespace Corvalis::Match
