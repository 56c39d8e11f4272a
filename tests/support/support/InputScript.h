#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "simulation/state/InputKey.h"

namespace CorvaTest {

// A consumable a script applies to a player at a frame.
struct ScriptedUse {
    std::int32_t PlayerId = 0;
    std::string ProductId;
};

// A recorded match's inputs, by frame. Text: one line per key, "frame player
// keys", or "first-last player keys" for keys held over a range of frames;
// keys are letters joined by '+': L and R move, C, D, S and J are the clear,
// drop, smart and jump buttons, A the ability. "frame player use <product>"
// applies a consumable. '#' starts a comment.
struct InputScript {
    std::map<std::int32_t, std::vector<InputKey>> Keys;
    std::map<std::int32_t, std::vector<ScriptedUse>> Uses;

    // std::runtime_error "<path>:<line>: <what is wrong>" for an unreadable
    // file, a player other than 0 or 1, an empty or reversed range, or an
    // unknown key letter.
    [[nodiscard]] static InputScript Read(const std::filesystem::path& path);
};

}  // namespace CorvaTest
