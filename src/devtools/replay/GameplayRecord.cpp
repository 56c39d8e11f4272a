/*
 * Cuts a clip out of a match history, turns it into file content and back, and puts it into a
 * history again. Saving runs Create, ToFileContent and the encoder; loading runs the decoder,
 * FromFileContent and ApplyToHistory, in that order. The Record and Restore helpers mirror each
 * other field by field, and pointers to effects, inputs and actions travel as small numbers that
 * are looked up again in the loading match. The phase clock takes its own path beside the state,
 * because the phase object is shared between frames. The history is written only in
 * ApplyToHistory, after the lookups have succeeded.
 */
#include "devtools/replay/GameplayRecord.h"

#include <array>
#include <fstream>
#include <memory>

#include "platform/util/Exceptions.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/AActionInput.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/StatesManager.h"

namespace Corvalis::DevTools {

namespace {

using Gameplay::Phases::GamePhaseKind;
using Orvex::Corvalis::Stats::Attribute;
using Orvex::Corvalis::Stats::AttributeModifier;
using Orvex::Corvalis::Stats::AttributeModifierSource;
using Orvex::Corvalis::Stats::AttributeModifierType;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// The inputs of the set use 0 to 6, so these two numbers follow them. They are written to files,
// so changing them changes what existing files mean.
constexpr std::uint8_t IdleInput = 7;
constexpr std::uint8_t OtherInput = 8;

// The objects of a player's set-up that add modifiers in their own name,
// numbered for the file: 0 the ability effect, 1 the stamina effect in force,
// 2 on the stamina rules' effects in rule order. Empty places stay null.
std::array<const void*, MaxObjectSources> ObjectSources(const PlayerState& player) {
    std::array<const void*, MaxObjectSources> sources{};
    if (const auto& ability = player.AbilityState()) sources[0] = ability->AbilityEffect.get();
    if (const auto& stamina = player.StaminaState()) {
        sources[1] = stamina->Effect.get();
        // Stamina rules beyond the array's room get no number. A modifier from such an effect then
        // matches nothing, and Record throws instead of losing it.
        for (std::size_t i = 0; i < stamina->Transitions.size() && i + 2 < sources.size(); ++i)
            sources[i + 2] = stamina->Transitions[i].Effect.get();
    }
    return sources;
}

RecordedAttribute Record(const Attribute& attribute, const GameState& state) {
    RecordedAttribute recorded;
    recorded.raw = attribute.RawValue().RawValue;
    recorded.minimum = attribute.Minimum().RawValue;
    recorded.maximum = attribute.Maximum().RawValue;
    for (const AttributeModifier& modifier : attribute.Modifiers()) {
        RecordedModifier m;
        m.valueRaw = modifier.Value().RawValue;
        m.type = static_cast<std::uint8_t>(modifier.Type());
        if (modifier.Source().IsText()) {
            m.text = std::string(modifier.Source().Text());
        } else {
            m.isText = false;
            bool found = false;
            // Both players are searched, whoever owns the attribute, because a modifier on the
            // ball, the net or one player can come from the other player's effect.
            for (std::uint8_t player = 0; player < 2 && !found; ++player) {
                const auto sources =
                    ObjectSources(GameStateExtensions::GetPlayerStateReadonly(state, player));
                for (std::uint8_t i = 0; i < sources.size() && !found; ++i) {
                    // The lowest number wins. When the stamina effect in force is also the first
                    // rule's effect, the modifier is recorded as 1 and not as 2.
                    if (sources[i] != nullptr && modifier.Source() == AttributeModifierSource(sources[i])) {
                        m.objectPlayer = player;
                        m.objectIndex = i;
                        found = true;
                    }
                }
            }
            if (!found) throw Platform::ArgumentException("The replay does not fit the replay file format.");
        }
        recorded.modifiers.push_back(std::move(m));
    }
    return recorded;
}

// Raw fixed-point values are stored, so a vector comes back bit for bit, with no rounding through
// a float or text.
RecordedVector Record(const FixedVector2& v) { return {v.X().RawValue, v.Y().RawValue}; }

FixedVector2 Restore(const RecordedVector& v) { return {ZRFloat::FromRaw(v.x), ZRFloat::FromRaw(v.y)}; }

[[noreturn]] void ThrowState(const char* what) {
    throw ReplayFileException(ReplayFileError::BadState,
                              std::string("The replay file's state cannot be restored: ") + what + ".");
}

// Object sources are looked up in `references`, the match being loaded into, so the rebuilt
// modifiers carry that match's own effect pointers. The bounds go in before the raw value, and
// modifiers are added in recorded order.
Attribute Restore(const RecordedAttribute& recorded, const GameState& references) {
    Attribute attribute;
    attribute.SetMaximum(ZRFloat::FromRaw(recorded.maximum));
    attribute.SetMinimum(ZRFloat::FromRaw(recorded.minimum));
    attribute.SetRawValue(ZRFloat::FromRaw(recorded.raw));
    for (const RecordedModifier& m : recorded.modifiers) {
        const auto type = static_cast<AttributeModifierType>(m.type);
        if (m.isText) {
            attribute.AddModifier(
                AttributeModifier(ZRFloat::FromRaw(m.valueRaw), type, AttributeModifierSource(m.text)));
            continue;
        }
        const auto sources =
            ObjectSources(GameStateExtensions::GetPlayerStateReadonly(references, m.objectPlayer));
        // A null place means this match's player has no ability or stamina effect under that
        // number, so the modifier would have no source to name.
        if (sources[m.objectIndex] == nullptr) ThrowState("an effect the match does not have");
        attribute.AddModifier(AttributeModifier(ZRFloat::FromRaw(m.valueRaw), type,
                                                AttributeModifierSource(sources[m.objectIndex])));
    }
    return attribute;
}

// 0-6 an input of the player's set, 7 its idle input, else 8.
std::uint8_t InputReference(const PlayerState& player, const PlayerState::ActionInputPointer& input) {
    // Idle is tested before the set, so an idle input that is also listed in the set still gets 7.
    // Otherwise the answer is the place in the set: the third input gives 2.
    if (input == player.noActionInput()) return IdleInput;
    const auto& inputs = player.ActionInputs();
    for (std::uint8_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == input) return i;
    }
    return OtherInput;
}

// The input outside the set that a player of `references` or of the slot of
// the clip's frame is in now (a made serve lives only while it runs).
PlayerState::ActionInputPointer OtherInputOf(std::int32_t playerId, const GameState& slot,
                                             const GameState& newest) {
    // The number 8 says only that the input lies outside the set, not which object it was. The
    // slot of the clip's frame is asked first as the closest match, then the newest state. A
    // player who is in an idle or set input there has nothing to lend and is passed over.
    for (const GameState* state : {&slot, &newest}) {
        const PlayerState& player = GameStateExtensions::GetPlayerStateReadonly(*state, playerId);
        if (player.CurrentActionInput != nullptr &&
            InputReference(player, player.CurrentActionInput) == OtherInput)
            return player.CurrentActionInput;
    }
    return nullptr;
}

// Plain values are copied, while the current input and the last action become numbers, since an
// address means nothing to the match that later loads the file.
RecordedPlayer Record(const PlayerState& player, const GameState& state) {
    RecordedPlayer p;
    p.id = player.Id;
    p.position = Record(player.Position);
    p.velocity = Record(player.Velocity);
    p.score = player.Score;
    p.setScore = player.SetScore;
    p.movementBlockedUntilRaw = player.MovementBlockedUntilTime.RawValue;
    p.nextActionBlockedUntilRaw = player.NextActionBlockedUntilTime.RawValue;
    p.isActionInputLocked = player.IsActionInputLocked;
    p.isLeftDown = player.IsLeftDown;
    p.isRightDown = player.IsRightDown;
    p.isMovementInputLocked = player.isMovementInputLocked;
    const auto& inputs = player.ActionInputs();
    if (player.CurrentActionInput != nullptr) {
        p.currentInput = InputReference(player, player.CurrentActionInput);
    }
    // An action outside the lists of the set's inputs and of the current
    // input is kept as none.
    for (std::uint8_t i = 0; i <= OtherInput && player.LastTriggeredAction != nullptr; ++i) {
        // `i` walks the numbers InputReference gives out: 0 to 6 the set, 7 idle, 8 the current
        // input. The last one counts only when the current input lies outside the set; otherwise
        // it is null and skipped.
        const PlayerState::ActionInputPointer input =
            i == OtherInput ? (p.currentInput == OtherInput ? player.CurrentActionInput : nullptr)
                            : (i == IdleInput ? player.noActionInput() : inputs[i]);
        if (input == nullptr) continue;
        const auto& actions = input->Actions;
        // The action's place is stored in one byte and must stay distinct from NoReference, so
        // places from NoReference upwards are not searched.
        for (std::size_t j = 0; j < actions.size() && j < NoReference; ++j) {
            // The first hit is kept and later ones are ignored. An action listed second in input 3
            // and again in the idle input is recorded as input 3, action 1.
            if (actions[j] == player.LastTriggeredAction && p.lastActionInput == NoReference) {
                p.lastActionInput = i;
                p.lastAction = static_cast<std::uint8_t>(j);
            }
        }
    }
    const auto attributes = player.Attributes();
    // Attributes are matched by position alone, here and in Restore. Reordering what Attributes()
    // returns would put the values of existing files on the wrong attributes.
    for (std::size_t i = 0; i < attributes.size(); ++i) p.attributes[i] = Record(*attributes[i], state);
    return p;
}

// Input and action numbers are resolved against `player`'s own set. A throw part way leaves
// `player` half written, which stays inside the local state that FromFileContent is building.
void Restore(const RecordedPlayer& p, PlayerState& player, const GameState& references,
             const GameState& slot) {
    player.Id = p.id;
    player.Position = Restore(p.position);
    player.Velocity = Restore(p.velocity);
    player.Score = p.score;
    player.SetScore = p.setScore;
    player.MovementBlockedUntilTime = ZRFloat::FromRaw(p.movementBlockedUntilRaw);
    player.NextActionBlockedUntilTime = ZRFloat::FromRaw(p.nextActionBlockedUntilRaw);
    player.IsActionInputLocked = p.isActionInputLocked;
    player.IsLeftDown = p.isLeftDown;
    player.IsRightDown = p.isRightDown;
    player.isMovementInputLocked = p.isMovementInputLocked;
    const auto& inputs = player.ActionInputs();
    if (p.currentInput == NoReference) {
        player.CurrentActionInput = nullptr;
    } else {
        player.CurrentActionInput = p.currentInput == IdleInput    ? player.noActionInput()
                                    : p.currentInput == OtherInput ? OtherInputOf(p.id, slot, references)
                                                                   : inputs[p.currentInput];
        // Reached mainly for number 8, when neither the clip's slot nor the newest state has this
        // player in an input outside the set.
        if (player.CurrentActionInput == nullptr) ThrowState("an action input the match does not have");
    }
    player.LastTriggeredAction = nullptr;
    if (p.lastActionInput != NoReference) {
        // Number 8 is read through CurrentActionInput, so the current input has to be restored
        // before the last action.
        const PlayerState::ActionInputPointer input =
            p.lastActionInput == OtherInput
                ? (p.currentInput == OtherInput ? player.CurrentActionInput : nullptr)
                : (p.lastActionInput == IdleInput ? player.noActionInput() : inputs[p.lastActionInput]);
        // The input may have fewer actions in this match than in the recorded one. A recorded
        // action 3 needs at least four actions; with three it throws instead of reading past the
        // end.
        if (input == nullptr || p.lastAction >= input->Actions.size())
            ThrowState("an action the match does not have");
        player.LastTriggeredAction = input->Actions[p.lastAction];
    }
    const auto attributes = player.Attributes();
    for (std::size_t i = 0; i < attributes.size(); ++i) *attributes[i] = Restore(p.attributes[i], references);
}

// The phase clock is not filled in here. A state reaches only the shared phase object, whose clock
// may belong to a later frame, so each caller sets phaseElapsedRaw from the time it wants.
RecordedState Record(const GameState& state) {
    RecordedState s;
    s.playerIdWithBall = state.PlayerIdWithBall;
    s.ballTouchedGround = state.BallTouchedGround;
    s.winnerId = state.WinnerID;
    s.matchDurationRaw = state.MatchDuration.RawValue;
    s.netWallHeight = Record(state.NetWallHeight, state);
    if (state.GamePhase != nullptr) {
        s.phaseKind = static_cast<std::uint8_t>(state.GamePhase->Kind());
    }
    s.ball.position = Record(state.BallState.Position);
    s.ball.velocity = Record(state.BallState.Velocity);
    s.ball.lastPlayerIdToTouch = state.BallState.LastPlayerIdToTouch;
    const auto ballAttributes = state.BallState.Attributes();
    for (std::size_t i = 0; i < ballAttributes.size(); ++i)
        s.ball.attributes[i] = Record(*ballAttributes[i], state);
    s.players[0] = Record(state.PlayerOne, state);
    s.players[1] = Record(state.PlayerTwo, state);
    return s;
}

// The phase a loaded state refers to: the history's own phase object of the
// recorded kind, else a new one where the phase has nothing beyond the state.
std::shared_ptr<Gameplay::Phases::AGamePhase> RestorePhase(const RecordedState& s, std::int32_t frame,
                                                           const Simulation::StatesManager& history) {
    namespace P = Gameplay::Phases;
    const auto kind = static_cast<GamePhaseKind>(s.phaseKind);
    // An existing phase object is preferred because it keeps its match-wide parts and its
    // identity, which PhaseClockAt compares by pointer. The clip's own slot comes before the
    // newest state, as both may hold different objects of the same kind.
    for (const GameState* candidate : {&history.GetState(frame), &history.GetLastGameStateReadonly()}) {
        if (candidate->GamePhase != nullptr && candidate->GamePhase->Kind() == kind)
            return candidate->GamePhase;
    }
    switch (kind) {
        case GamePhaseKind::NoPhase:
            return std::make_shared<P::NoPhase>();
        case GamePhaseKind::Repositioning:
            return std::make_shared<P::Repositioning>();
        case GamePhaseKind::Serving:
            return std::make_shared<P::Serving>();
        case GamePhaseKind::Playing:
            return std::make_shared<P::Playing>();
        // The scorer serves next, so the state's server is the scorer.
        case GamePhaseKind::ScoreReaction:
            return std::make_shared<P::ScoreReaction>(s.playerIdWithBall);
        case GamePhaseKind::LeaveSetBreak:
            return std::make_shared<P::LeaveSetBreak>();
        case GamePhaseKind::MatchEnd:
            return std::make_shared<P::MatchEnd>();
        case GamePhaseKind::SetEnd:
        case GamePhaseKind::SetBreak:
            break;
    }
    // Reached for the two set phases above when the history holds none of that kind, and for a
    // number that is no listed kind.
    ThrowState("a set phase the match is not in");
}

[[noreturn]] void ThrowFile(ReplayFileError error) {
    throw ReplayFileException(error, std::string(ReplayFileErrorText(error)));
}

// A plain file name: no directory part, not "." or "..".
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Both separators are refused on every platform, so a name with a backslash fails even where
    // that is an ordinary character. A zero character is refused because system calls would end
    // the name there.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

GameplayRecord GameplayRecord::Create(const Simulation::StatesManager& history, std::int32_t minFrame,
                                      std::int32_t maxFrame, std::int32_t simulatedFrame) {
    const std::int32_t newest = simulatedFrame < 0 ? history.LastKeyFrame : simulatedFrame;
    GameplayRecord record;
    record.InitialStateFrame = minFrame;
    record.FinalStateFrame = maxFrame;
    // The deep copy still shares the phase object with the history, so the clock of minFrame is
    // worked out separately on the next line.
    record.InitialState = history.GetGameStateReadonly(minFrame).DeepCopy();
    record.PhaseElapsedTime = PhaseClockAt(history, minFrame, newest);
    for (const auto& inputs : history.InputMixer.PlayerInputs()) {
        // The search starts at the first stored key at or after minFrame, so gaps do no harm. With
        // minFrame 100 and maxFrame 160, keys of frames 100 to 159 are taken. Keys are copied by
        // value, so the record does not depend on the mixer's objects.
        for (auto it = inputs.lower_bound(minFrame); it != inputs.end() && it->first < maxFrame; ++it) {
            if (it->second != nullptr) record.PlayersInput.push_back(*it->second);
        }
    }
    return record;
}

ZRFloat PhaseClockAt(const Simulation::StatesManager& history, std::int32_t frame,
                     std::int32_t simulatedFrame) {
    // The phase object is the match's: its clock reads the time of the last
    // frame it was the phase in. Every step in which it is the phase adds
    // one fixed step to it, also the step that leaves it, so the frame's
    // clock is found back from the frames after it that the history holds.
    const auto& phase = history.GetState(frame).GamePhase;
    if (phase == nullptr) return ZRFloat::Zero;
    // Walks forward while the following frames refer to the same phase object, and stops at
    // simulatedFrame so that slots beyond it are not read.
    std::int32_t last = frame;
    while (last < simulatedFrame && history.GetState(last + 1).GamePhase == phase) ++last;
    // The extra one is the step that left the phase. For frame 10, a phase last seen in frame 14
    // and simulatedFrame 20, that is 4 + 1 = 5 steps to take off. If the phase still holds at 20,
    // it is 10 steps and no extra.
    const std::int32_t steps = last - frame + (last < simulatedFrame ? 1 : 0);
    return phase->ElapsedTime - Simulation::GameSettings::FixedDeltaTime() * ZRFloat(steps);
}

ReplayFileContent ToFileContent(const GameplayRecord& record) {
    ReplayFileContent content;
    content.InitialStateFrame = record.InitialStateFrame;
    content.FinalStateFrame = record.FinalStateFrame;
    content.state = Record(record.InitialState);
    // This has to follow the assignment of the whole state, which would overwrite the clock.
    content.state.phaseElapsedRaw = record.PhaseElapsedTime.RawValue;
    content.PlayersInput = record.PlayersInput;
    return content;
}

GameplayRecord FromFileContent(const ReplayFileContent& content, const Simulation::StatesManager& history) {
    GameplayRecord record;
    record.InitialStateFrame = content.InitialStateFrame;
    record.FinalStateFrame = content.FinalStateFrame;
    record.PlayersInput = content.PlayersInput;
    const GameState& references = history.GetLastGameStateReadonly();
    // Starting from a copy of the newest state means that whatever the file does not carry keeps
    // the newest frame's value.
    GameState state = references.DeepCopy();
    const RecordedState& s = content.state;
    state.PlayerIdWithBall = s.playerIdWithBall;
    state.BallTouchedGround = s.ballTouchedGround;
    state.WinnerID = s.winnerId;
    state.MatchDuration = ZRFloat::FromRaw(s.matchDurationRaw);
    state.NetWallHeight = Restore(s.netWallHeight, references);
    state.BallState.Position = Restore(s.ball.position);
    state.BallState.Velocity = Restore(s.ball.velocity);
    state.BallState.LastPlayerIdToTouch = s.ball.lastPlayerIdToTouch;
    const auto ballAttributes = state.BallState.Attributes();
    for (std::size_t i = 0; i < ballAttributes.size(); ++i)
        *ballAttributes[i] = Restore(s.ball.attributes[i], references);
    // This slot is consulted before ApplyToHistory overwrites it, as it may still hold the input
    // or phase object that the clip names.
    const GameState& slot = history.GetState(content.InitialStateFrame);
    Restore(s.players[0], state.PlayerOne, references, slot);
    Restore(s.players[1], state.PlayerTwo, references, slot);
    state.GamePhase = RestorePhase(s, content.InitialStateFrame, history);
    // The clock stays in the record and is not written to the phase, which may be the history's
    // own object; setting it here would change the running match.
    record.PhaseElapsedTime = ZRFloat::FromRaw(s.phaseElapsedRaw);
    record.InitialState = std::move(state);
    return record;
}

void ApplyToHistory(const GameplayRecord& record, Simulation::StatesManager& history) {
    GameState& slot = history.GetState(record.InitialStateFrame);
    record.InitialState.DeepCopyTo(slot);
    // The phase's clock is the match's, not the frame's: the clip's is put back.
    if (slot.GamePhase != nullptr) slot.GamePhase->ElapsedTime = record.PhaseElapsedTime;
    // Moving the last key frame back makes the clip's first frame the newest one, so frames after
    // it no longer count as simulated.
    history.LastKeyFrame = record.InitialStateFrame;
    // Old inputs are dropped first; otherwise keys of the replaced match would mix with the
    // clip's.
    history.InputMixer.Clear();
    // Each key gets a fresh copy, so the mixer shares nothing with the record's list and the
    // record can be applied again.
    for (const InputKey& key : record.PlayersInput)
        history.InputMixer.AddInput(std::make_shared<InputKey>(key));
}

GameplayRecord LoadReplayFile(const std::filesystem::path& folder, const std::string& fileName,
                              Simulation::StatesManager& history) {
    // Checked before the name is joined to the folder, since a directory part could lead out of
    // it.
    if (!IsPlainFileName(fileName))
        throw ReplayFileException(ReplayFileError::NotAReplay, "A replay is loaded by its plain file name.");
    const std::filesystem::path path = folder / fileName;
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so a missing path, a
    // directory or a failed lookup all end in the same ReplayFileException.
    if (!std::filesystem::is_regular_file(path, error)) ThrowFile(ReplayFileError::NotAReplay);
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowFile(ReplayFileError::NotAReplay);
    // One byte past the cap tells a file above it.
    std::vector<std::uint8_t> bytes(MaxFileBytes + 1);
    // A file shorter than the buffer sets the end and fail flags, which is the normal case, so
    // only the bad flag counts as a failure. The true length comes from gcount: a 300-byte file
    // leaves 300 bytes after the resize.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) ThrowFile(ReplayFileError::Truncated);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const ReplayFileReadResult read = DecodeReplayFile(bytes);
    if (!read.Ok()) ThrowFile(read.error);
    // Decoding and every lookup that can refuse the file are done by the end of this line, before
    // ApplyToHistory makes the first change to the history.
    GameplayRecord record = FromFileContent(read.content, history);
    ApplyToHistory(record, history);
    return record;
}

void SaveReplayFile(const std::filesystem::path& path, const GameplayRecord& record) {
    // Encoding comes before opening because opening empties an existing file; a record that cannot
    // be encoded leaves the old file as it was.
    const std::string bytes = EncodeReplayFile(ToFileContent(record));
    std::ofstream out;
    // Set before the open, so a path that cannot be opened throws too.
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(path, std::ios::binary | std::ios::trunc);
    // The stream closes itself when the write throws.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed explicitly so that a failure while flushing the last bytes throws; the destructor
    // would swallow it.
    out.close();
}

std::uint64_t StateDigest(const GameState& state) {
    // The frame numbers and the input list keep their defaults, so equal states give equal digests
    // whatever frame they stand at.
    ReplayFileContent content;
    content.state = Record(state);
    if (state.GamePhase != nullptr) content.state.phaseElapsedRaw = state.GamePhase->ElapsedTime.RawValue;
    const std::string bytes = EncodeReplayFile(content);
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte of 255 would otherwise widen to 64 set
        // bits and the digest would differ between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        // Unsigned overflow wraps modulo 2^64, which the hash relies on.
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace Corvalis::DevTools
