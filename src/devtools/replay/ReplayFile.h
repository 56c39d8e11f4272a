#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/state/InputKey.h"

namespace Corvalis::DevTools {

// The bytes of a replay file, a fixed schema of our own: nothing in a file
// names a type or a length that is used before it is checked.
//
// Layout (integers little-endian, fixed-point numbers as their 64-bit raw
// value, flags as one byte each unless packed as said):
//   "CRVREPLY"                        8 bytes
//   version                           u32 (FormatVersion)
//   InitialStateFrame, FinalStateFrame  i32, i32
//   the state (RecordedState below, field by field in declaration order;
//     an attribute as raw, minimum, maximum, u8 modifier count and per
//     modifier: value, u8 type, u8 source kind, then the source: a text as
//     u8 length + bytes, an object as u8 player + u8 index)
//   player 0's keys: u32 count, then per key i32 frame + u8 flags
//   player 1's keys: the same
// and nothing after them.
//
// Bump FormatVersion whenever a field is added, removed or reordered, or a
// meaning changes; a reader refuses every other version (the files are a
// developer tool's, read back by the same build), so old files are not
// migrated.
inline constexpr char FormatMagic[8] = {'C', 'R', 'V', 'R', 'E', 'P', 'L', 'Y'};
inline constexpr std::uint32_t FormatVersion = 1;

// Caps checked before anything is allocated: a file above MaxFileBytes is not
// read; a clip is at most MaxClipFrames long (the match history's length);
// an attribute holds at most MaxModifiersPerAttribute modifiers, a text
// source at most MaxSourceTextBytes bytes, an object source names one of at
// most MaxObjectSources objects of a player.
inline constexpr std::size_t MaxFileBytes = 512 * 1024;
inline constexpr std::int32_t MaxClipFrames = 600;
inline constexpr std::size_t MaxModifiersPerAttribute = 32;
inline constexpr std::size_t MaxSourceTextBytes = 64;
inline constexpr std::uint8_t MaxObjectSources = 16;

// No reference (the current input, the last triggered action).
inline constexpr std::uint8_t NoReference = 0xFF;

struct RecordedModifier {
    std::int64_t valueRaw = 0;
    // AttributeModifierType: 0 flat, 1 percentage, 2 override.
    std::uint8_t type = 0;
    // True: `text` is the source; false: object `objectIndex` of player
    // `objectPlayer` (see GameplayRecord for the numbering).
    bool isText = true;
    std::string text;
    std::uint8_t objectPlayer = 0;
    std::uint8_t objectIndex = 0;
    friend bool operator==(const RecordedModifier&, const RecordedModifier&) = default;
};

struct RecordedAttribute {
    std::int64_t raw = 0;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::vector<RecordedModifier> modifiers;
    friend bool operator==(const RecordedAttribute&, const RecordedAttribute&) = default;
};

struct RecordedVector {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const RecordedVector&, const RecordedVector&) = default;
};

inline constexpr std::size_t PlayerAttributeCount = 14;
inline constexpr std::size_t BallAttributeCount = 4;

struct RecordedPlayer {
    std::int32_t id = 0;
    RecordedVector position;
    RecordedVector velocity;
    std::int32_t score = 0;
    std::int32_t setScore = 0;
    std::int64_t movementBlockedUntilRaw = 0;
    std::int64_t nextActionBlockedUntilRaw = 0;
    bool isActionInputLocked = false;
    bool isLeftDown = false;
    bool isRightDown = false;
    bool isMovementInputLocked = false;
    // 0-6: that action input of the player, 7: the idle input, 8: an input
    // outside the player's set (the serve a server is made to serve),
    // NoReference: none.
    std::uint8_t currentInput = NoReference;
    // The action input (numbered as currentInput; 8 is the current input
    // outside the set), then the action in its list; NoReference: none.
    std::uint8_t lastActionInput = NoReference;
    std::uint8_t lastAction = NoReference;
    std::vector<RecordedAttribute> attributes = std::vector<RecordedAttribute>(PlayerAttributeCount);
    friend bool operator==(const RecordedPlayer&, const RecordedPlayer&) = default;
};

struct RecordedBall {
    RecordedVector position;
    RecordedVector velocity;
    std::int32_t lastPlayerIdToTouch = 0;
    std::vector<RecordedAttribute> attributes = std::vector<RecordedAttribute>(BallAttributeCount);
    friend bool operator==(const RecordedBall&, const RecordedBall&) = default;
};

// What one frame of the history holds of its own: every value of the frame
// record. What the match holds once for all its frames (the players'
// set-ups, the random generator, the phase object beyond its kind and clock)
// belongs to the match a clip is loaded into.
struct RecordedState {
    std::int32_t playerIdWithBall = 0;
    bool ballTouchedGround = false;
    std::int32_t winnerId = 0;
    std::int64_t matchDurationRaw = 0;
    RecordedAttribute netWallHeight;
    // Gameplay::Phases::GamePhaseKind, and the phase's ElapsedTime.
    std::uint8_t phaseKind = 0;
    std::int64_t phaseElapsedRaw = 0;
    RecordedBall ball;
    RecordedPlayer players[2];
    friend bool operator==(const RecordedState&, const RecordedState&) = default;
};

struct ReplayFileContent {
    std::int32_t InitialStateFrame = 0;
    std::int32_t FinalStateFrame = 0;
    RecordedState state;
    // Player 0's keys in rising frame order, then player 1's.
    std::vector<InputKey> PlayersInput;
    friend bool operator==(const ReplayFileContent&, const ReplayFileContent&) = default;
};

enum class ReplayFileError {
    None,
    TooLarge,
    Truncated,
    NotAReplay,
    WrongVersion,
    BadFrames,
    BadState,
    BadInputs,
    TrailingBytes,
};

// The error's text for logs and exceptions.
[[nodiscard]] std::string_view ReplayFileErrorText(ReplayFileError error) noexcept;

struct ReplayFileReadResult {
    ReplayFileError error = ReplayFileError::None;
    // Meaningful only without an error.
    ReplayFileContent content;
    [[nodiscard]] bool Ok() const noexcept { return error == ReplayFileError::None; }
};

// The file's bytes. Content outside the caps (frames, counts, text lengths,
// keys out of order or outside the clip) throws Platform::ArgumentException
// "The replay does not fit the replay file format." and nothing is written.
[[nodiscard]] std::string EncodeReplayFile(const ReplayFileContent& content);

// Reads a whole file's bytes, checking everything before it is kept: the
// size cap, the magic and version, 0 <= InitialStateFrame <=
// FinalStateFrame <= InitialStateFrame + MaxClipFrames, the state's enums,
// bounds and counts, the two key lists (keys strictly rising by frame, so at
// most one per player and frame, inside [InitialStateFrame, FinalStateFrame),
// each list at most as long as the clip), and nothing after the last key.
// Never throws for any bytes; any failure gives an error and no content.
[[nodiscard]] ReplayFileReadResult DecodeReplayFile(std::span<const std::uint8_t> bytes);

}  // namespace Corvalis::DevTools
