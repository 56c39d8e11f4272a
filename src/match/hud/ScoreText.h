#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Animator;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Match {

// The score display of both players. Either setter writes the one pending
// score; the score animations write it into their side's text when the
// number changes (SetLocalScoreFromAnimation, SetOpponentScoreFromAnimation,
// sent by name as animation events). The texts are borrowed from the scene
// and held weakly; the animator is the one on the same node. Main thread.
class ScoreText final : public Platform::Component {
public:
    static constexpr const char* TriggerPlayer = "triggerPlayer";
    static constexpr const char* TriggerOpponent = "triggerOpponent";

    Platform::Handle<Platform::TextComponentBase> localScore;
    Platform::Handle<Platform::TextComponentBase> opponentScore;

    // Both texts "0".
    void ResetScore();
    void SetLocalPlayerScore(std::int32_t score, bool hasAnimation);
    void SetOpponentPlayerScore(std::int32_t score, bool hasAnimation);
    void SetLocalScoreFromAnimation();
    void SetOpponentScoreFromAnimation();
    // The pending score into both texts, local first.
    void Refresh();

    [[nodiscard]] std::int32_t ScoreToUpdate() const noexcept { return scoreToUpdate; }

protected:
    void Start() override;
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

private:
    Platform::Animator* FindAnimator();

    Platform::Handle<Platform::Animator> animator;
    std::int32_t scoreToUpdate = 0;
};

}  // namespace Corvalis::Match
