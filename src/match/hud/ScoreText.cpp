#include "match/hud/ScoreText.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"

namespace Corvalis::Match {

namespace {

void Write(const Platform::Handle<Platform::TextComponentBase>& text, std::int32_t value) {
    if (auto* target = text.Get()) target->SetText(std::to_string(value));
}

}  // namespace

void ScoreText::Start() {
    animator = Platform::Handle<Platform::Animator>(GetComponent<Platform::Animator>());
    ResetScore();
}

Platform::Animator* ScoreText::FindAnimator() {
    if (animator.Get() == nullptr) {
        animator = Platform::Handle<Platform::Animator>(GetComponent<Platform::Animator>());
    }
    return animator.Get();
}

void ScoreText::ResetScore() {
    Write(localScore, 0);
    Write(opponentScore, 0);
}

void ScoreText::SetLocalPlayerScore(std::int32_t score, bool hasAnimation) {
    scoreToUpdate = score;
    if (!hasAnimation) return;
    if (auto* a = FindAnimator()) a->SetTrigger(TriggerPlayer);
}

void ScoreText::SetOpponentPlayerScore(std::int32_t score, bool hasAnimation) {
    scoreToUpdate = score;
    if (!hasAnimation) return;
    if (auto* a = FindAnimator()) a->SetTrigger(TriggerOpponent);
}

void ScoreText::SetLocalScoreFromAnimation() { Write(localScore, scoreToUpdate); }

void ScoreText::SetOpponentScoreFromAnimation() { Write(opponentScore, scoreToUpdate); }

void ScoreText::Refresh() {
    Write(localScore, scoreToUpdate);
    Write(opponentScore, scoreToUpdate);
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
