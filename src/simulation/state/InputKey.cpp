/*
 * Combines the button flags of two keys and shifts a key to a later frame by the bot's delays; the
 * overloads taking a settings row only look up the delay and pass it on.
 */
#include "simulation/state/InputKey.h"

#include "tables/GameTables.h"

// playerId and keyFrame stay as they are and are not compared, so the caller must pair keys of the
// same player and frame.
void InputKey::Merge(const InputKey& newInput) noexcept {
    JumpShot = JumpShot || newInput.JumpShot;
    ClearShot = ClearShot || newInput.ClearShot;
    DropShot = DropShot || newInput.DropShot;
    SmartShot = SmartShot || newInput.SmartShot;
    Right = Right || newInput.Right;
    Left = Left || newInput.Left;
    Ability = Ability || newInput.Ability;
    Lock = Lock || newInput.Lock;
}

void InputKey::AddPositionOffset(std::int32_t stopMoveFrameDelay) noexcept {
    if (Right || Left) keyFrame += stopMoveFrameDelay;
}

void InputKey::AddStartDelay(std::int32_t startReactionFrameDelay) noexcept {
    keyFrame += startReactionFrameDelay;
}

void InputKey::AddActionDelay(std::int32_t startShotFrameDelay) noexcept {
    // Lock counts here although IsActionInput leaves it out. The delays add up: frame 100 with
    // Right and ClearShot set, a move delay of 3 and a shot delay of 5 ends at 108.
    if (ClearShot || DropShot || JumpShot || SmartShot || Lock) keyFrame += startShotFrameDelay;
}

void InputKey::AddPositionOffset(const Corvalis::Configuration::BotsSetting& botSettings) noexcept {
    AddPositionOffset(botSettings.StopMoveFrameDelay());
}

void InputKey::AddStartDelay(const Corvalis::Configuration::BotsSetting& botSettings) noexcept {
    AddStartDelay(botSettings.StartReactionFrameDelay());
}

void InputKey::AddActionDelay(const Corvalis::Configuration::BotsSetting& botSettings) noexcept {
    AddActionDelay(botSettings.StartShotFrameDelay());
}
