#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "devtools/replay/ReplayFile.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputKey.h"

namespace Corvalis::Simulation {
class StatesManager;
}

namespace Corvalis::DevTools {

// A replay file that cannot be loaded (unreadable, malformed, or naming what
// the match it is loaded into does not have): the history is left as it was.
class ReplayFileException final : public std::runtime_error {
public:
    ReplayFileException(ReplayFileError error, const std::string& message)
        : std::runtime_error(message), error_(error) {}
    [[nodiscard]] ReplayFileError Error() const noexcept { return error_; }

private:
    ReplayFileError error_;
};

// One clip of a match: the state of its first frame and the inputs that
// follow it.
//
// The state is the frame's record as the history holds it. The objects a
// match keeps once for all its frames (each player's set-up with its action
// inputs, stamina and ability states and avatar; the random generator, which
// each step reseeds; the rally phase object) stay shared with the history the
// clip came from; in a file the frame's own values are kept, and the phase
// by its kind and clock, and the modifiers that the stamina and ability
// effects added by the number of their effect (see ObjectSourceIndex). A
// clip loaded into a match that stands where the clip starts (its shared
// objects as they were at that frame) therefore replays exactly as it was
// played.
struct GameplayRecord {
    std::int32_t InitialStateFrame = 0;
    std::int32_t FinalStateFrame = 0;
    GameState InitialState;
    // Every stored key with InitialStateFrame <= frame < FinalStateFrame:
    // player 0's in rising frame order, then player 1's.
    std::vector<InputKey> PlayersInput;
    // The rally phase's clock at InitialStateFrame. The phase object is the
    // match's, shared with later frames, so its clock is kept beside it and
    // put back when the record is applied.
    Orvex::Tornel::Physics::ZRFloat PhaseElapsedTime;

    // The clip [minFrame, maxFrame) of `history`: a deep copy of minFrame's
    // state (a frame the history no longer holds throws its out-of-range
    // failure) and the keys of that range. `simulatedFrame` is the newest
    // frame the history simulated, whose time the phase objects' clocks
    // read: its last key frame unless that was moved back since (a
    // scrub); negative means the last key frame.
    [[nodiscard]] static GameplayRecord Create(const Simulation::StatesManager& history,
                                               std::int32_t minFrame, std::int32_t maxFrame,
                                               std::int32_t simulatedFrame = -1);
};

// The clock of the phase object that `history`'s slot of `frame` refers to,
// as it read at that frame (see GameplayRecord::Create for
// `simulatedFrame`); zero without a phase.
[[nodiscard]] Orvex::Tornel::Physics::ZRFloat PhaseClockAt(const Simulation::StatesManager& history,
                                                           std::int32_t frame, std::int32_t simulatedFrame);

// The record as a file holds it. A modifier whose source is an object other
// than the players' effects throws Platform::ArgumentException "The replay
// does not fit the replay file format.".
[[nodiscard]] ReplayFileContent ToFileContent(const GameplayRecord& record);

// The record of a file's content, its state built over `history`'s newest
// state (which lends the objects the match keeps once) with the file's own
// values; the rally phase is the history's phase object of that kind (the
// one of InitialStateFrame's slot, else the newest), else a new one for the
// phases that have no match-wide parts. Throws ReplayFileException
// (BadState) when the match cannot give what the file names (a phase, an
// effect or an action input it lacks); `history` is only read.
[[nodiscard]] GameplayRecord FromFileContent(const ReplayFileContent& content,
                                             const Simulation::StatesManager& history);

// Writes the record's state into `history`'s slot of InitialStateFrame,
// makes InitialStateFrame the last key frame and replaces the stored inputs
// with the record's, in list order.
void ApplyToHistory(const GameplayRecord& record, Simulation::StatesManager& history);

// The file `fileName` in `folder`, read whole and checked, then applied to
// `history` (FromFileContent, ApplyToHistory). Only a plain file name is
// taken (no separator, not "." or ".."); a missing or unreadable file, one
// above the size cap, or any content DecodeReplayFile refuses throws
// ReplayFileException, and the history is unchanged.
GameplayRecord LoadReplayFile(const std::filesystem::path& folder, const std::string& fileName,
                              Simulation::StatesManager& history);

// Writes the record to `path` whole (an existing file is replaced). The file
// is closed also when writing fails; the failure (std::ios_base::failure or
// the format's ArgumentException) is passed on after the file is closed.
void SaveReplayFile(const std::filesystem::path& path, const GameplayRecord& record);

// A digest of a frame's values (FNV-1a over the state's file bytes) with its
// phase's kind and clock as the phase object holds it now: two frames with
// equal digests hold the same positions, scores, attributes and phase. Read
// for the newest frame (an older frame's phase clock has moved on since). For
// checking that a replay reaches the frames it was recorded from.
[[nodiscard]] std::uint64_t StateDigest(const GameState& state);

}  // namespace Corvalis::DevTools
