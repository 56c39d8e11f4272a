#include "simulation/state/InputKey.h"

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
    if (ClearShot || DropShot || JumpShot || SmartShot || Lock) keyFrame += startShotFrameDelay;
}
