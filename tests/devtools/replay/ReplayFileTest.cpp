/*
 * Checks the replay file's encoding as plain bytes, without an engine or a match. Sample builds
 * one valid content; the tests send it through the encoder and decoder, cut the encoded bytes at
 * each possible length, and spoil one field at a time. The two directions fail differently: the
 * decoder returns an error code with its result, while the encoder throws an ArgumentException.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "devtools/replay/ReplayFile.h"
#include "platform/util/Exceptions.h"

namespace {

namespace D = Corvalis::DevTools;

// The span only views the string's memory. Callers pass temporaries, which live until the decode
// call's full expression ends, so the span must not be kept longer.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A clip with both modifier sources, references and keys of both players.
D::ReplayFileContent Sample() {
    D::ReplayFileContent content;
    content.InitialStateFrame = 100;
    // The final frame is exclusive for keys: with a clip from 100 to 160 the last key may sit at
    // 159, which `last` below uses.
    content.FinalStateFrame = 160;
    content.state.phaseKind = 3;
    content.state.phaseElapsedRaw = -5;
    content.state.netWallHeight = {16384, 0, 1 << 20, {}};
    for (auto& a : content.state.ball.attributes) a = {1, -2, 3, {}};
    for (auto& p : content.state.players) {
        for (auto& a : p.attributes) a = {7, 0, 1 << 24, {}};
    }
    content.state.players[1].id = 1;
    content.state.players[0].currentInput = 7;
    content.state.players[1].lastActionInput = 2;
    content.state.players[1].lastAction = 0;
    D::RecordedModifier text;
    text.valueRaw = -300;
    text.type = 1;
    text.text = "Racket";
    D::RecordedModifier object;
    object.isText = false;
    object.type = 2;
    object.objectPlayer = 1;
    object.objectIndex = 3;
    content.state.players[0].attributes[4].modifiers = {text, object};
    InputKey first(0, 100);
    first.Right = true;
    InputKey last(0, 159);
    last.Lock = true;
    last.JumpShot = true;
    InputKey other(1, 120);
    other.Ability = true;
    // Keys must be ordered by player and then by rising frame: 0 at 100, 0 at 159, 1 at 120.
    content.PlayersInput = {first, last, other};
    return content;
}

TEST(ReplayFile, ARecordReadsBackAsItWasWritten) {
    const D::ReplayFileContent content = Sample();
    const D::ReplayFileReadResult read = D::DecodeReplayFile(Bytes(D::EncodeReplayFile(content)));
    ASSERT_TRUE(read.Ok()) << D::ReplayFileErrorText(read.error);
    EXPECT_EQ(read.content, content);
}

TEST(ReplayFile, EveryCutOfAFileIsRefused) {
    const std::string bytes = D::EncodeReplayFile(Sample());
    // Starts with an empty input and stops one byte short of the whole, so the complete file is
    // not among the cuts.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        const D::ReplayFileReadResult read = D::DecodeReplayFile(Bytes(bytes.substr(0, size)));
        EXPECT_EQ(read.error, D::ReplayFileError::Truncated);
        EXPECT_TRUE(read.content.PlayersInput.empty());
    }
}

TEST(ReplayFile, ContentOutsideTheFormatIsNotWritten) {
    struct Case {
        const char* what;
        void (*spoil)(D::ReplayFileContent&);
    };
    const Case cases[] = {
        {"clip longer than the history", [](D::ReplayFileContent& c) { c.FinalStateFrame = 701; }},
        {"frames reversed", [](D::ReplayFileContent& c) { c.FinalStateFrame = 99; }},
        {"key at the final frame", [](D::ReplayFileContent& c) { c.PlayersInput[1].keyFrame = 160; }},
        {"keys out of order",
         [](D::ReplayFileContent& c) { std::swap(c.PlayersInput[0], c.PlayersInput[1]); }},
        {"two keys in one frame", [](D::ReplayFileContent& c) { c.PlayersInput[1].keyFrame = 100; }},
        {"a third player", [](D::ReplayFileContent& c) { c.PlayersInput[2].playerId = 2; }},
        {"a long source text",
         [](D::ReplayFileContent& c) { c.state.players[0].attributes[4].modifiers[0].text.assign(65, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample for each case, so the exception can come only from the one field spoilt.
        D::ReplayFileContent content = Sample();
        c.spoil(content);
        EXPECT_THROW((void)D::EncodeReplayFile(content), Platform::ArgumentException);
    }
}

}  // namespace
