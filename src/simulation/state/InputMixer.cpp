#include "simulation/state/InputMixer.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/util/Exceptions.h"

namespace Corvalis::Simulation {

namespace {

std::size_t PlayerIndex(std::int32_t playerId) {
    if (playerId != 0 && playerId != 1) {
        throw Platform::ArgumentOutOfRangeException("Index was outside the bounds of the array.");
    }
    return static_cast<std::size_t>(playerId);
}

}  // namespace

void InputMixer::Clear() {
    for (InputMap& map : playerInputs) map = InputMap();
}

void InputMixer::AddInput(const KeyPointer& inputKey) {
    if (inputKey == nullptr) throw Platform::NullReferenceException();
    InputMap& map = playerInputs[PlayerIndex(inputKey->playerId)];
    const std::int32_t frame = inputKey->keyFrame;
    // Keys mostly arrive for the newest frame or the one after it: those are
    // placed at the map's end without a search from the root.
    if (map.empty() || std::prev(map.end())->first < frame) {
        map.emplace_hint(map.end(), frame, inputKey);
    } else if (const auto last = std::prev(map.end()); last->first == frame) {
        last->second->Merge(*inputKey);
    } else {
        const auto [position, inserted] = map.try_emplace(frame, inputKey);
        if (!inserted) position->second->Merge(*inputKey);
    }
    lowestFrameAdded = std::min(lowestFrameAdded, inputKey->keyFrame);
}

std::array<InputMixer::KeyPointer, 2> InputMixer::GetPlayersInput(std::int32_t keyFrame) const {
    return {GetInput(playerInputs[0], keyFrame), GetInput(playerInputs[1], keyFrame)};
}

InputMixer::KeyPointer InputMixer::GetInput(const InputMap& history, std::int32_t keyFrame) {
    // The frame asked for is mostly the newest one held, or one not held yet.
    if (history.empty()) return nullptr;
    const auto last = std::prev(history.end());
    if (last->first == keyFrame) return last->second;
    if (last->first < keyFrame) return nullptr;
    const auto it = history.find(keyFrame);
    return it == history.end() ? nullptr : it->second;
}

void InputMixer::DiscardOldValues(std::int32_t nextKeyFrame, std::int32_t maxHistory) {
    // Computed in 64 bits: the bound of a frame near the integer limits must not wrap.
    const std::int64_t lowestKept = std::int64_t{nextKeyFrame} - maxHistory;
    for (InputMap& map : playerInputs) {
        auto end = map.begin();
        while (end != map.end() && end->first < lowestKept) ++end;
        map.erase(map.begin(), end);
    }
}

std::int32_t InputMixer::CheckLowestFrameKey() noexcept {
    return std::exchange(lowestFrameAdded, NoFrameAdded);
}

void InputMixer::DiscardInput(std::int32_t playerId) { playerInputs[PlayerIndex(playerId)].clear(); }

}  // namespace Corvalis::Simulation
