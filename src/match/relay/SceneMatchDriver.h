#pragma once

#include "match/relay/IRelayMatchDriver.h"

namespace Corvalis::Match {

// The relay's view of the match scene's driver: MatchManager::Instance(),
// looked up at every call, so it follows the scene's driver as the scene
// loads and unloads. Without a driver it reads side 0, not playing and no
// history, and hands nothing in. Main thread.
class SceneMatchDriver final : public IRelayMatchDriver {
public:
    [[nodiscard]] std::int32_t PlayerId() const override;
    [[nodiscard]] bool IsPlaying() const override;
    [[nodiscard]] std::int32_t LastKeyFrame() const override;
    [[nodiscard]] std::int32_t OldestHeldFrame() const override;
    void AddInput(const InputKey& inputKey) override;
    void ReceivedEndMatchMessage(const EndMatchMessage& message) override;
};

}  // namespace Corvalis::Match
