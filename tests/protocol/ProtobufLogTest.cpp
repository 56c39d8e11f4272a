#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "protocol/ProtobufLog.h"
#include "protocol/user/MessageSupport.h"
#include "support/LogCapture.h"
#include "vorlink_common.pb.h"

using Platform::LogLevel;
using Protocol::LogLineLimiter;
using Protocol::ProtobufLog;

namespace {

TEST(LogLineLimiter, WritesTheFirstLinesOfEachWindowAndCountsTheRest) {
    struct Step {
        double now;
        bool write;
        std::uint64_t leftOut;
    };
    const Step steps[] = {
        {0.0, true, 0},
        {1.0, true, 0},
        {2.0, false, 0},
        {9.9, false, 0},
        // The next window opens with the first line at or after its end and
        // reports what the previous one left out.
        {25.0, true, 2},
        {26.0, true, 0},
        {27.0, false, 0},
        // A clock that went back opens a window too.
        {3.0, true, 1},
        {4.0, true, 0},
        {100.0, true, 0},
    };
    LogLineLimiter limiter(2, 10.0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        const LogLineLimiter::Verdict verdict = limiter.Admit(step.now);
        EXPECT_EQ(verdict.write, step.write);
        EXPECT_EQ(verdict.leftOut, step.leftOut);
    }
    (void)limiter.Admit(100.5);
    limiter.Reset();
    EXPECT_EQ(limiter.Admit(101.0).leftOut, 0u) << "a reset forgets the open window's count";
}

class ProtobufLogTest : public ::testing::Test {
protected:
    ProtobufLogTest() {
        ProtobufLog::SetClock([this] { return now; });
    }
    ~ProtobufLogTest() override { ProtobufLog::SetClock(nullptr); }

    // An endpoint whose url (field 2) holds bytes that are not UTF-8: the
    // run time refuses the message and logs why.
    static bool DecodeInvalidUtf8() {
        constexpr std::string_view bytes("\x12\x02\xC3\x28", 4);
        return Protocol::Decode<vorlink::common_proto::NetworkEndpoint>(bytes).has_value();
    }

    double now = 1000.0;
    CorvaTest::LogCapture log;
};

TEST_F(ProtobufLogTest, RuntimeLinesReachTheLogFacadeLimitedPerWindow) {
    ASSERT_FALSE(DecodeInvalidUtf8());
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(
        errors[0].starts_with("[Protobuf] String field 'vorlink.common_proto.NetworkEndpoint.url' "
                              "contains invalid UTF-8 data"))
        << errors[0];

    for (int i = 0; i < 30; ++i) ASSERT_FALSE(DecodeInvalidUtf8());
    EXPECT_EQ(log.Count(LogLevel::Error), ProtobufLog::LinesPerWindow);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    now += ProtobufLog::WindowSeconds;
    ASSERT_FALSE(DecodeInvalidUtf8());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[Protobuf] 21 more lines were left out."});
    EXPECT_EQ(log.Count(LogLevel::Error), ProtobufLog::LinesPerWindow + 1);
}

}  // namespace
