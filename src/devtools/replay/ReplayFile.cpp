/*
 * Turns a ReplayFileContent into the bytes of a replay file and back. EncodeReplayFile passes one
 * Writer through the header, the state and the two key lists, and DecodeReplayFile passes one
 * Reader through the same sequence. The bytes carry no field names, so each Write function and its
 * Read counterpart must handle the fields in the same order and widths. The two sides report
 * trouble differently: encoding throws an ArgumentException, while decoding returns a
 * ReplayFileError with empty content.
 */
#include "devtools/replay/ReplayFile.h"

#include <cstring>

#include "platform/util/Exceptions.h"

namespace Corvalis::DevTools {

namespace {

// The last phase kind (Gameplay::Phases::GamePhaseKind::MatchEnd).
constexpr std::uint8_t MaxPhaseKind = 8;
// The last modifier type (AttributeModifierType::Override).
constexpr std::uint8_t MaxModifierType = 2;
// The last action-input reference: 0-6 the player's inputs, 7 the idle input,
// 8 an input outside the player's set.
constexpr std::uint8_t LastInputReference = 8;
// The tag byte stored before a modifier's source. WriteAttribute and ReadAttribute both branch on
// these values, so they are part of the file format.
constexpr std::uint8_t SourceText = 0;
constexpr std::uint8_t SourceObject = 1;

constexpr const char* DoesNotFit = "The replay does not fit the replay file format.";

// Appends values to a growing string without checking them, so the Write functions test each limit
// before they cast a value down to a byte.
class Writer {
public:
    void Bytes(const void* data, std::size_t size) { out.append(static_cast<const char*>(data), size); }
    void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        // Shifting gives the low byte first whatever the byte order of the machine: 0x01020304 is
        // stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The unsigned cast keeps the bit pattern, so -1 is stored as FF FF FF FF and Reader::I32 gets
    // -1 back.
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void Bool(bool v) { U8(v ? 1 : 0); }

    std::string out;
};

// Reads from a bounded span; a read past the end marks the reader failed and
// gives zeros, so a caller checks once after a group of reads.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    [[nodiscard]] bool Take(void* data, std::size_t size) {
        // Compares with the bytes left instead of computing offset + size, which could overflow;
        // offset never passes the end, so the subtraction cannot wrap. With 10 bytes and offset 8,
        // a read of 4 fails because 2 < 4. The offset then stays at 8, and the failed flag makes
        // later reads fail too, even ones that would fit.
        if (failed || bytes.size() - offset < size) {
            failed = true;
            std::memset(data, 0, size);
            return false;
        }
        std::memcpy(data, bytes.data() + offset, size);
        offset += size;
        return true;
    }
    std::uint8_t U8() {
        std::uint8_t v = 0;
        (void)Take(&v, 1);
        return v;
    }
    std::uint32_t U32() {
        std::uint8_t b[4];
        (void)Take(b, 4);
        std::uint32_t v = 0;
        // Works from the last stored byte down, undoing the writer's order: 04 03 02 01 grows from
        // 0x01 through 0x0102 and 0x010203 to 0x01020304.
        for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() {
        std::uint8_t b[8];
        (void)Take(b, 8);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
        return static_cast<std::int64_t>(v);
    }
    // A stored flag must be 0 or 1.
    bool Bool(bool& bad) {
        const std::uint8_t v = U8();
        // The flag is raised here but not lowered, so one variable can collect the outcome of many
        // reads. A read past the end gives 0 and leaves it alone; that case shows in the failed
        // member.
        if (v > 1) bad = true;
        return v == 1;
    }
    [[nodiscard]] std::size_t Remaining() const noexcept { return bytes.size() - offset; }

    bool failed = false;

private:
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

// Gives each flag its own bit, which UnpackFlags must mirror: JumpShot with Right gives 1 + 16 =
// 17. All eight bits are in use, so every byte value is a valid set of flags and the decoder has
// nothing to refuse here.
std::uint8_t PackFlags(const InputKey& key) {
    return static_cast<std::uint8_t>((key.JumpShot ? 1 : 0) | (key.ClearShot ? 2 : 0) |
                                     (key.DropShot ? 4 : 0) | (key.SmartShot ? 8 : 0) | (key.Right ? 16 : 0) |
                                     (key.Left ? 32 : 0) | (key.Ability ? 64 : 0) | (key.Lock ? 128 : 0));
}

void UnpackFlags(std::uint8_t flags, InputKey& key) {
    key.JumpShot = (flags & 1) != 0;
    key.ClearShot = (flags & 2) != 0;
    key.DropShot = (flags & 4) != 0;
    key.SmartShot = (flags & 8) != 0;
    key.Right = (flags & 16) != 0;
    key.Left = (flags & 32) != 0;
    key.Ability = (flags & 64) != 0;
    key.Lock = (flags & 128) != 0;
}

// Accepts 0 up to the last value, and the marker for no reference. With a last value of 8, both 8
// and 0xFF pass and 9 does not.
bool IsReference(std::uint8_t v, std::uint8_t last) { return v <= last || v == NoReference; }

// ---- writing ---------------------------------------------------------------

void WriteAttribute(Writer& w, const RecordedAttribute& a) {
    // The cap of 32 also guarantees that the count fits the single byte written below.
    if (a.modifiers.size() > MaxModifiersPerAttribute) throw Platform::ArgumentException(DoesNotFit);
    w.I64(a.raw);
    w.I64(a.minimum);
    w.I64(a.maximum);
    w.U8(static_cast<std::uint8_t>(a.modifiers.size()));
    for (const RecordedModifier& m : a.modifiers) {
        // Can throw after part of the attribute is written. The partial bytes sit in the Writer
        // local to EncodeReplayFile and are destroyed with it.
        if (m.type > MaxModifierType) throw Platform::ArgumentException(DoesNotFit);
        w.I64(m.valueRaw);
        w.U8(m.type);
        if (m.isText) {
            // Checked before the length is narrowed to one byte. The text is stored without a
            // terminator, so the reader depends on that length.
            if (m.text.size() > MaxSourceTextBytes) throw Platform::ArgumentException(DoesNotFit);
            w.U8(SourceText);
            w.U8(static_cast<std::uint8_t>(m.text.size()));
            w.Bytes(m.text.data(), m.text.size());
        } else {
            if (m.objectPlayer > 1 || m.objectIndex >= MaxObjectSources)
                throw Platform::ArgumentException(DoesNotFit);
            w.U8(SourceObject);
            w.U8(m.objectPlayer);
            w.U8(m.objectIndex);
        }
    }
}

void WriteVector(Writer& w, const RecordedVector& v) {
    w.I64(v.x);
    w.I64(v.y);
}

void WriteState(Writer& w, const RecordedState& s) {
    // The number of ball attributes is not stored; the reader expects exactly BallAttributeCount
    // of them. A vector of another size would shift every field after it, so it is refused here,
    // and the player loop does the same for its attributes.
    if (s.phaseKind > MaxPhaseKind || s.ball.attributes.size() != BallAttributeCount)
        throw Platform::ArgumentException(DoesNotFit);
    w.I32(s.playerIdWithBall);
    w.Bool(s.ballTouchedGround);
    w.I32(s.winnerId);
    w.I64(s.matchDurationRaw);
    WriteAttribute(w, s.netWallHeight);
    w.U8(s.phaseKind);
    w.I64(s.phaseElapsedRaw);
    WriteVector(w, s.ball.position);
    WriteVector(w, s.ball.velocity);
    w.I32(s.ball.lastPlayerIdToTouch);
    for (const RecordedAttribute& a : s.ball.attributes) WriteAttribute(w, a);
    for (const RecordedPlayer& p : s.players) {
        if (p.attributes.size() != PlayerAttributeCount || !IsReference(p.currentInput, LastInputReference) ||
            !IsReference(p.lastActionInput, LastInputReference))
            throw Platform::ArgumentException(DoesNotFit);
        w.I32(p.id);
        WriteVector(w, p.position);
        WriteVector(w, p.velocity);
        w.I32(p.score);
        w.I32(p.setScore);
        w.I64(p.movementBlockedUntilRaw);
        w.I64(p.nextActionBlockedUntilRaw);
        w.Bool(p.isActionInputLocked);
        w.Bool(p.isLeftDown);
        w.Bool(p.isRightDown);
        w.Bool(p.isMovementInputLocked);
        w.U8(p.currentInput);
        w.U8(p.lastActionInput);
        w.U8(p.lastAction);
        for (const RecordedAttribute& a : p.attributes) WriteAttribute(w, a);
    }
}

// ---- reading ---------------------------------------------------------------

bool ReadAttribute(Reader& r, RecordedAttribute& a) {
    a.raw = r.I64();
    a.minimum = r.I64();
    a.maximum = r.I64();
    const std::uint8_t count = r.U8();
    // The failed test matters because a read past the end gives a count of 0, which would look
    // like an attribute without modifiers. Testing the count before the reserve keeps a file from
    // asking for more than 32 entries.
    if (r.failed || count > MaxModifiersPerAttribute) return false;
    a.modifiers.clear();
    a.modifiers.reserve(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        RecordedModifier m;
        m.valueRaw = r.I64();
        m.type = r.U8();
        const std::uint8_t kind = r.U8();
        // Tested before the kind is used, since a failed read gives 0, which equals SourceText.
        if (r.failed || m.type > MaxModifierType) return false;
        if (kind == SourceText) {
            const std::uint8_t length = r.U8();
            if (r.failed || length > MaxSourceTextBytes) return false;
            // At most 64 bytes are allocated, because the length has passed its cap by now.
            m.text.resize(length);
            if (!r.Take(m.text.data(), length)) return false;
        } else if (kind == SourceObject) {
            // A new modifier starts as a text source, so only this branch has to change the flag;
            // its text stays empty.
            m.isText = false;
            m.objectPlayer = r.U8();
            m.objectIndex = r.U8();
            if (r.failed || m.objectPlayer > 1 || m.objectIndex >= MaxObjectSources) return false;
        } else {
            return false;
        }
        a.modifiers.push_back(std::move(m));
    }
    // The bounds must be in order and the maximum must not be zero: 0 to 10 passes, while 10 to 5
    // and 0 to 0 are refused.
    return a.minimum <= a.maximum && a.maximum != 0;
}

void ReadVector(Reader& r, RecordedVector& v) {
    v.x = r.I64();
    v.y = r.I64();
}

bool ReadState(Reader& r, RecordedState& s) {
    // Collects malformed flags from the whole state; it is looked at once, in the final return.
    bool bad = false;
    s.playerIdWithBall = r.I32();
    s.ballTouchedGround = r.Bool(bad);
    s.winnerId = r.I32();
    s.matchDurationRaw = r.I64();
    if (!ReadAttribute(r, s.netWallHeight)) return false;
    s.phaseKind = r.U8();
    s.phaseElapsedRaw = r.I64();
    ReadVector(r, s.ball.position);
    ReadVector(r, s.ball.velocity);
    s.ball.lastPlayerIdToTouch = r.I32();
    // The loop count comes from the vector's default size, not from the file, so the state passed
    // in must still have its default attribute vectors. The same holds for the players below.
    for (RecordedAttribute& a : s.ball.attributes) {
        if (!ReadAttribute(r, a)) return false;
    }
    if (s.phaseKind > MaxPhaseKind || s.playerIdWithBall < 0 || s.playerIdWithBall > 1) return false;
    for (std::size_t i = 0; i < 2; ++i) {
        RecordedPlayer& p = s.players[i];
        p.id = r.I32();
        ReadVector(r, p.position);
        ReadVector(r, p.velocity);
        p.score = r.I32();
        p.setScore = r.I32();
        p.movementBlockedUntilRaw = r.I64();
        p.nextActionBlockedUntilRaw = r.I64();
        p.isActionInputLocked = r.Bool(bad);
        p.isLeftDown = r.Bool(bad);
        p.isRightDown = r.Bool(bad);
        p.isMovementInputLocked = r.Bool(bad);
        p.currentInput = r.U8();
        p.lastActionInput = r.U8();
        p.lastAction = r.U8();
        // The stored id must equal the slot, so player 0 comes first. The last action needs both
        // its input and its index or neither: input 2 with action 0 passes, input 0xFF with action
        // 0 does not.
        if (r.failed || p.id != static_cast<std::int32_t>(i) ||
            !IsReference(p.currentInput, LastInputReference) ||
            !IsReference(p.lastActionInput, LastInputReference) ||
            ((p.lastActionInput == NoReference) != (p.lastAction == NoReference)))
            return false;
        for (RecordedAttribute& a : p.attributes) {
            if (!ReadAttribute(r, a)) return false;
        }
    }
    return !bad && !r.failed;
}

}  // namespace

std::string_view ReplayFileErrorText(ReplayFileError error) noexcept {
    // There is no default case; a value outside the enumeration falls through to the text after
    // the switch.
    switch (error) {
        case ReplayFileError::None:
            return "No error.";
        case ReplayFileError::TooLarge:
            return "The replay file is too large.";
        case ReplayFileError::Truncated:
            return "The replay file is truncated.";
        case ReplayFileError::NotAReplay:
            return "The file is not a replay file.";
        case ReplayFileError::WrongVersion:
            return "The replay file has another format version.";
        case ReplayFileError::BadFrames:
            return "The replay file's frames are out of range.";
        case ReplayFileError::BadState:
            return "The replay file's state is malformed.";
        case ReplayFileError::BadInputs:
            return "The replay file's inputs are out of order or out of range.";
        case ReplayFileError::TrailingBytes:
            return "The replay file has bytes after its inputs.";
    }
    return "Unknown replay file error.";
}

std::string EncodeReplayFile(const ReplayFileContent& content) {
    const std::int32_t first = content.InitialStateFrame;
    const std::int32_t last = content.FinalStateFrame;
    // The order of the tests matters: once first is known to be at least 0 and last at least
    // first, the subtraction cannot overflow. Equal frames are allowed and leave no room for keys;
    // a difference of 600 passes and 601 throws.
    if (first < 0 || last < first || last - first > MaxClipFrames)
        throw Platform::ArgumentException(DoesNotFit);
    Writer w;
    w.Bytes(FormatMagic, sizeof FormatMagic);
    w.U32(FormatVersion);
    w.I32(first);
    w.I32(last);
    WriteState(w, content.state);
    // Each player's list takes two passes, because the count stands before the keys: the first
    // checks and counts, the second writes. Keys of the two players may be interleaved in the
    // content, since only the order within one player is compared.
    for (std::int32_t player = 0; player < 2; ++player) {
        std::uint32_t count = 0;
        // One below the first frame, so that a key on the first frame passes the strict
        // comparison.
        std::int32_t previous = first - 1;
        for (const InputKey& key : content.PlayersInput) {
            if (key.playerId != player) continue;
            // For a clip from 10 to 13, frames 10, 11 and 12 are allowed. A second key of the same
            // player on 11 is refused, as is any key on 13.
            if (key.keyFrame <= previous || key.keyFrame >= last)
                throw Platform::ArgumentException(DoesNotFit);
            previous = key.keyFrame;
            ++count;
        }
        w.U32(count);
        for (const InputKey& key : content.PlayersInput) {
            if (key.playerId != player) continue;
            w.I32(key.keyFrame);
            w.U8(PackFlags(key));
        }
    }
    // Both passes above skip keys of any other player id. This loop refuses such content, which
    // would otherwise lose those keys without notice.
    for (const InputKey& key : content.PlayersInput) {
        if (key.playerId != 0 && key.playerId != 1) throw Platform::ArgumentException(DoesNotFit);
    }
    // The string is a member of a local object, so a plain return would copy it.
    return std::move(w.out);
}

ReplayFileReadResult DecodeReplayFile(std::span<const std::uint8_t> bytes) {
    ReplayFileReadResult result;
    // Replaces the whole result, so that fields already read do not reach the caller along with an
    // error.
    const auto fail = [&result](ReplayFileError error) {
        result = ReplayFileReadResult{};
        result.error = error;
        return result;
    };
    if (bytes.size() > MaxFileBytes) return fail(ReplayFileError::TooLarge);
    Reader r(bytes);
    char magic[sizeof FormatMagic];
    // Input shorter than the magic counts as truncated, whatever its bytes are.
    if (!r.Take(magic, sizeof magic)) return fail(ReplayFileError::Truncated);
    if (std::memcmp(magic, FormatMagic, sizeof magic) != 0) return fail(ReplayFileError::NotAReplay);
    const std::uint32_t version = r.U32();
    if (r.failed) return fail(ReplayFileError::Truncated);
    // Decided before any later field is read, because the layout after this point depends on the
    // version.
    if (version != FormatVersion) return fail(ReplayFileError::WrongVersion);
    ReplayFileContent& content = result.content;
    content.InitialStateFrame = r.I32();
    content.FinalStateFrame = r.I32();
    if (r.failed) return fail(ReplayFileError::Truncated);
    const std::int32_t first = content.InitialStateFrame;
    const std::int32_t last = content.FinalStateFrame;
    if (first < 0 || last < first || last - first > MaxClipFrames) return fail(ReplayFileError::BadFrames);
    if (!ReadState(r, content.state))
        return fail(r.failed ? ReplayFileError::Truncated : ReplayFileError::BadState);
    const auto clipFrames = static_cast<std::uint32_t>(last - first);
    for (std::int32_t player = 0; player < 2; ++player) {
        const std::uint32_t count = r.U32();
        if (r.failed) return fail(ReplayFileError::Truncated);
        // Keys rise strictly inside the clip, so there can be at most one for each frame: a clip
        // from 10 to 13 holds up to 3 for each player.
        if (count > clipFrames) return fail(ReplayFileError::BadInputs);
        // Five bytes a key: a count the rest of the file cannot hold is a cut file.
        if (r.Remaining() / 5 < count) return fail(ReplayFileError::Truncated);
        std::int32_t previous = first - 1;
        for (std::uint32_t i = 0; i < count; ++i) {
            InputKey key(player, r.I32());
            UnpackFlags(r.U8(), key);
            if (r.failed) return fail(ReplayFileError::Truncated);
            if (key.keyFrame <= previous || key.keyFrame >= last) return fail(ReplayFileError::BadInputs);
            previous = key.keyFrame;
            // Player 0's keys are all appended before player 1's, which gives the order that
            // ReplayFileContent describes.
            content.PlayersInput.push_back(key);
        }
    }
    if (r.Remaining() != 0) return fail(ReplayFileError::TrailingBytes);
    return result;
}

}  // namespace Corvalis::DevTools
