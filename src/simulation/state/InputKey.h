#pragma once

#include <cstdint>

namespace Corvalis::Configuration {
class BotsSetting;  // a row of the bots-settings configuration table
}

// One player's input for one simulation frame: which buttons were held. A
// frame without a key for a player means that nothing was pressed. Keys are
// plain data (the peer relay sends them whole); the input mixer keeps the
// first key added for a frame and merges later ones into it.
class InputKey {
public:
    InputKey() = default;
    InputKey(std::int32_t playerId, std::int32_t keyFrame) noexcept
        : playerId(playerId), keyFrame(keyFrame) {}

    // Each flag becomes its own value OR newInput's; merging never clears a flag.
    void Merge(const InputKey& newInput) noexcept;
    // ClearShot, DropShot, JumpShot or SmartShot is set.
    [[nodiscard]] bool IsActionInput() const noexcept {
        return ClearShot || DropShot || JumpShot || SmartShot;
    }

    // The bot's miss modifiers, with the frame delays of its bots-settings row:
    // when Right or Left is set, keyFrame grows by stopMoveFrameDelay.
    void AddPositionOffset(const Corvalis::Configuration::BotsSetting& botSettings) noexcept;
    // keyFrame grows by startReactionFrameDelay.
    void AddStartDelay(const Corvalis::Configuration::BotsSetting& botSettings) noexcept;
    // When ClearShot, DropShot, JumpShot, SmartShot or Lock is set, keyFrame
    // grows by startShotFrameDelay.
    void AddActionDelay(const Corvalis::Configuration::BotsSetting& botSettings) noexcept;
    // The same with the delays given directly.
    void AddPositionOffset(std::int32_t stopMoveFrameDelay) noexcept;
    void AddStartDelay(std::int32_t startReactionFrameDelay) noexcept;
    void AddActionDelay(std::int32_t startShotFrameDelay) noexcept;

    friend bool operator==(const InputKey&, const InputKey&) = default;

    std::int32_t playerId = 0;
    // The simulation frame the input belongs to.
    std::int32_t keyFrame = 0;
    bool JumpShot = false;
    bool ClearShot = false;
    bool DropShot = false;
    bool SmartShot = false;
    bool Right = false;
    bool Left = false;
    bool Ability = false;
    bool Lock = false;
};
