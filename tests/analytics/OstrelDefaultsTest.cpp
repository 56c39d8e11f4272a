/*
 * Checks the default facts about device, app and platform that analytics reports, along with the
 * logger and the global parameters. Table tests feed the conversion functions directly. The
 * fixture tests first install device facts, a manual clock and a fake Java bridge as process-wide
 * state, then ask the defaults for their answers and take that state out again. Device id answers
 * arrive by callback: on Android from a worker thread, so those tests pump frames until an atomic
 * shows the answer is in, and on Linux before the call returns. Failures are observed through
 * captured log lines.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analytics/GlobalParameters.h"
#include "analytics/OstrelDefaults.h"
#include "analytics/OstrelLogger.h"
#include "core/util/DeviceInfo.h"
#include "platform/engine/Application.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/ui/Screen.h"
#include "platform/util/WallClock.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"

namespace {

using Orvex::Ostrel::GlobalParameters;
using Orvex::Ostrel::OstrelDefaults;
using Orvex::Ostrel::OstrelLogger;
using Platform::LogLevel;

TEST(OstrelDefaultsTables, TimezoneGivesSignHoursAndMinutes) {
    struct Case {
        std::int64_t offsetSeconds;
        const char* text;
    };
    // The sign is written once and the digits come from the magnitude: -12600 seconds is
    // "GMT-03:30", not four hours rounded down plus a half. At -2700 seconds the hours are zero
    // and the minus must still appear.
    const Case cases[] = {
        {0, "GMT+00:00"},         {-3 * 3600 - 1800, "GMT-03:30"}, {5 * 3600 + 1800, "GMT+05:30"},
        {-3 * 3600, "GMT-03:00"}, {14 * 3600, "GMT+14:00"},        {-45 * 60, "GMT-00:45"}};
    for (const Case& test : cases) {
        EXPECT_EQ(OstrelDefaults::TimezoneText(test.offsetSeconds), test.text);
    }
}

TEST(OstrelDefaultsTables, DeviceTypeFromModelOrScreenDiagonal) {
    struct Case {
        const char* platform;
        const char* model;
        double width, height, dpi;
        const char* type;
    };
    // Android rows go by the diagonal in inches: 1080 by 1920 pixels is about 2203 pixels corner
    // to corner, and divided by 420 dpi that is 5.2. A dpi of 0 makes the quotient infinite and
    // still counts as a tablet. The iOS rows have no screen size, so their answer can come from
    // the model alone. A model or platform that is not recognised is quoted in the answer.
    const Case cases[] = {
        {"android", "", 1080, 1920, 420, "Phone"},   // about 5.2 inches
        {"android", "", 1600, 2560, 320, "Tablet"},  // about 9.4 inches
        {"android", "", 1080, 1920, 0, "Tablet"},
        {"android", "", 0, 0, 0, "Tablet"},  // not a number
        {"ios", "iPhone12,1", 0, 0, 0, "Phone"},
        {"ios", "iPod9,1", 0, 0, 0, "Phone"},
        {"ios", "iPad8,1", 0, 0, 0, "Tablet"},
        {"ios", "AppleTV5,3", 0, 0, 0, "Unknown (model=\"AppleTV5,3\")"},
        {"linux", "x", 1080, 1920, 420, "Unknown (platform=\"linux\")"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(OstrelDefaults::DeviceTypeOf(test.platform, test.model, test.width, test.height, test.dpi),
                  test.type)
            << test.platform << " " << test.model << " " << test.dpi;
    }
}

TEST(OstrelDefaultsTables, DeviceIdChecksAndResults) {
    struct Case {
        std::optional<std::string> id;
        const char* state;
        bool valid;
        const char* result;
    };
    const std::string zero = "00000000-0000-0000-0000-000000000000";
    // The tracking state outranks the id: "disabled" gives "limited" even with a valid id. Under
    // "enabled" the id's validity decides between "success" and "unknown", and a state such as
    // "restricted" gives "unknown" although its id is valid. Null and blank ids are invalid, but
    // no particular format is demanded, as "id" passes.
    const Case cases[] = {
        {"38400000-8cf0-11bd-b23e-10b96e40000d", "enabled", true, "success"},
        {zero, "enabled", false, "unknown"},
        {zero, "disabled", false, "limited"},
        {"38400000-8cf0-11bd-b23e-10b96e40000d", "disabled", true, "limited"},
        {std::nullopt, "exception", false, "error"},
        {"", "enabled", false, "unknown"},
        {" \t\n", "enabled", false, "unknown"},
        {"id", "restricted", true, "unknown"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(OstrelDefaults::IsDeviceIdValid(test.id), test.valid) << test.id.value_or("(null)");
        EXPECT_EQ(OstrelDefaults::DeviceIdResult(test.id, test.state), test.result)
            << test.id.value_or("(null)") << " " << test.state;
    }
}

TEST(OstrelDefaultsTables, LanguagePlatformAndEngineYear) {
    EXPECT_EQ(OstrelDefaults::LanguageCode(0), "af");
    EXPECT_EQ(OstrelDefaults::LanguageCode(10), "en");
    EXPECT_EQ(OstrelDefaults::LanguageCode(31), "sr");
    EXPECT_EQ(OstrelDefaults::LanguageCode(40), "zh");
    EXPECT_EQ(OstrelDefaults::LanguageCode(41), "zh");
    EXPECT_EQ(OstrelDefaults::LanguageCode(42), "--");
    EXPECT_EQ(OstrelDefaults::LanguageCode(43), "??");
    EXPECT_EQ(OstrelDefaults::LanguageCode(-1), "??");

    EXPECT_EQ(OstrelDefaults::PlatformName(13), "linux");
    EXPECT_EQ(OstrelDefaults::PlatformName(11), "android");
    EXPECT_EQ(OstrelDefaults::PlatformName(8), "ios");
    EXPECT_EQ(OstrelDefaults::PlatformName(20), "win_arm");
    EXPECT_EQ(OstrelDefaults::PlatformName(31), "tvos");
    // A number without a name gives "?", whether it lies between named ones or below them.
    EXPECT_EQ(OstrelDefaults::PlatformName(16), "?");
    EXPECT_EQ(OstrelDefaults::PlatformName(3), "?");

    // Text that begins with a four-digit year yields that year. "201" has too few digits and
    // "v5.1.2" starts with a letter, so both fall back to 2020.
    EXPECT_EQ(OstrelDefaults::EngineVersionYear("2022.3.21f1"), 2022);
    EXPECT_EQ(OstrelDefaults::EngineVersionYear("2018.4.0f1"), 2018);
    EXPECT_EQ(OstrelDefaults::EngineVersionYear("201"), 2020);
    EXPECT_EQ(OstrelDefaults::EngineVersionYear("v5.1.2"), 2020);
}

TEST(OstrelDefaultsTables, ClientModuleVersionIsTheLibraryVersionAndEngineWord) {
    const std::string version = OstrelDefaults::ClientModuleVersion();
    EXPECT_EQ(version, std::string(OstrelDefaults::LibraryVersion()) + "-" +
                           std::string(OstrelDefaults::EngineWord()));
    // Three dots mean four parts, of which the metrics header keeps the first three.
    int dots = 0;
    for (char c : OstrelDefaults::LibraryVersion()) dots += c == '.';
    EXPECT_EQ(dots, 3);
    // Plain lower-case letters cannot bring in a further dot or dash that would blur where the
    // version ends.
    for (char c : OstrelDefaults::EngineWord()) EXPECT_TRUE(c >= 'a' && c <= 'z') << version;
}

TEST(GlobalParametersTest, SerialisesBothMembersInOrderWithNullForMissing) {
    GlobalParameters parameters;
    // Both keys are present from the start, with null for a value not yet set. Events differ here:
    // they leave unset fields out.
    EXPECT_EQ(parameters.Serialize(), R"({"user_id":null,"session_id":null})");
    parameters.SetUserId("123");
    parameters.SetSessionId("a\"b");
    EXPECT_EQ(parameters.Serialize(), R"({"user_id":"123","session_id":"a\"b"})");
}

TEST(OstrelLoggerTest, SwitchesListenersAndVerboseLines) {
    CorvaTest::LogCapture log;
    OstrelLogger logger;
    std::vector<std::string> infos, warnings, errors;
    logger.OnLogInfoReceived = [&](const std::string& line) { infos.push_back(line); };
    logger.OnLogWarningReceived = [&](const std::string& line) { warnings.push_back(line); };
    logger.OnLogErrorReceived = [&](const std::string& line) { errors.push_back(line); };

    logger.Info("shown");
    // With the default switches a verbose line is dropped altogether: it shows up neither at the
    // listener nor in the engine log below.
    logger.Info("verbose", true);
    logger.Warning("careful");
    logger.Error("broken");
    EXPECT_EQ(infos, std::vector<std::string>{"shown"});
    EXPECT_EQ(warnings, std::vector<std::string>{"careful"});
    EXPECT_EQ(errors, std::vector<std::string>{"broken"});
    // The engine log gets the prefixed line, whereas the listeners above received the bare text.
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Ostrel: shown"});
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Ostrel: careful"});
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Ostrel: broken"});

    // This switch silences the engine log alone. The listener still hears the next error, while
    // the engine's error count stays at 1.
    logger.UseEngineLog = false;
    logger.Error("listener only");
    EXPECT_EQ(errors.back(), "listener only");
    EXPECT_EQ(log.Count(LogLevel::Error), 1U);
    // The level switches cut off the listeners as well, so their counts stay at two errors, one
    // warning and one info line.
    logger.LogErrors = false;
    logger.LogWarnings = false;
    logger.LogInfo = false;
    logger.Error("muted");
    logger.Warning("muted");
    logger.Info("muted");
    EXPECT_EQ(errors.size(), 2U);
    EXPECT_EQ(warnings.size(), 1U);
    EXPECT_EQ(infos.size(), 1U);
}

// The engine's facts as the defaults read them.
class OstrelDefaultsTest : public CorvaTest::CoreTest {
protected:
    OstrelDefaultsTest() {
        Orvex::Core::DeviceFacts facts;
        facts.deviceModel = "Pixel 7";
        facts.processorType = "ARM64 FP ASIMD AES";
        facts.processorCount = 8;
        facts.systemMemoryMegabytes = 7680;
        facts.operatingSystem = "Android OS 14 / API-34";
        facts.screenDpi = 420;
        Orvex::Core::DeviceInfo::SetDeviceFacts(facts);
        // At 420 dpi this screen measures about 2632 pixels, or 6.3 inches, corner to corner,
        // which makes the device a phone.
        Platform::Screen::SetResolution(1080, 2400);
        // 210 minutes behind UTC is three and a half hours, read back below as "GMT-03:30".
        clock.SetLocalUtcOffset(std::chrono::minutes(-210));
        Platform::WallClock::SetCurrent(&clock);
        Platform::Java::JavaInterop::SetCurrent(&java);
    }
    ~OstrelDefaultsTest() override {
        // The clock and the bridge are members of this fixture, so the static pointers to them are
        // cleared before the members are destroyed. A later test could otherwise reach a dead
        // object.
        Platform::Java::JavaInterop::SetCurrent(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
        Orvex::Core::DeviceInfo::SetDeviceFacts(std::nullopt);
    }

    Platform::ManualWallClock clock;
    Platform::Java::FakeJavaBridge java;
};

TEST_F(OstrelDefaultsTest, SynchronousFactsComeFromTheEngine) {
    Platform::Application::SetPlatform(Platform::RuntimePlatform::Android);
    EXPECT_EQ(OstrelDefaults::Platform(), "android");
    EXPECT_EQ(OstrelDefaults::Timezone(), "GMT-03:30");
    EXPECT_EQ(OstrelDefaults::DeviceType(), "Phone");
    EXPECT_EQ(OstrelDefaults::DeviceName(), "Pixel 7");
    EXPECT_EQ(OstrelDefaults::DeviceNrCores(), 8);
    EXPECT_EQ(OstrelDefaults::DeviceRam(), 7680);
    EXPECT_EQ(OstrelDefaults::DeviceDisplayWidth(), 1080);
    EXPECT_EQ(OstrelDefaults::DeviceDisplayHeight(), 2400);
    // On Android the bundle id stands in for the vendor id.
    EXPECT_EQ(OstrelDefaults::VendorId(), OstrelDefaults::BundleId());
    // The vendor id exists only on iOS; a missing one is an error and empty text.
    Platform::Application::SetPlatform(Platform::RuntimePlatform::IPhonePlayer);
    // The fixture's facts carry no vendor id, and on iOS there is no fallback to the bundle id.
    EXPECT_EQ(OstrelDefaults::VendorId(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Ostrel: Failed to obtain Vendor Id, please make sure ZQOstrel's "
                             "link.xml is under Assets folder."));
    Platform::Application::SetPlatform(Platform::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(OstrelDefaults::Platform(), "linux");
    // The screen facts have not changed, yet the type is now unknown, because the platform is
    // considered before the diagonal.
    EXPECT_EQ(OstrelDefaults::DeviceType(), "Unknown (platform=\"linux\")");
}

TEST_F(OstrelDefaultsTest, AndroidDeviceIdIsReadOnAWorkerBetweenAttachAndDetach) {
    Platform::Application::SetPlatform(Platform::RuntimePlatform::Android);
    // Were this false, the request would not go through the Java bridge and the checks below would
    // be meaningless.
    ASSERT_TRUE(OstrelDefaults::ShouldUseCustomDeviceIdImplementation());
    // The bridge answers with JSON text in which an empty "exception" member goes along with a
    // successful read.
    java.DefineStatics(
        OstrelDefaults::AndroidBridgeClass,
        [](const std::string& method, const Platform::Java::JavaArgs&) -> Platform::Java::JavaValue {
            if (method == "isAdTrackingEnabled") {
                return std::string(R"({"adTrackingState":"enabled","exception":""})");
            }
            return std::string(R"({"advertisingId":"ad-1","exception":""})");
        });
    // The worker writes the plain variables below first and this flag last. Once the test thread
    // reads true, the id and thread id are therefore visible to it without a lock.
    std::atomic<bool> done{false};
    std::string id;
    std::thread::id thread;
    OstrelDefaults::DeviceId([&](const std::string& answer) {
        id = answer;
        thread = std::this_thread::get_id();
        done = true;
    });
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return done.load(); }));
    EXPECT_EQ(id, "ad-1");
    // The callback runs on the worker itself, so a caller must not assume it is back on its own
    // thread.
    EXPECT_NE(thread, std::this_thread::get_id());
    // A native thread has to be attached to the Java machine before it calls in and detached
    // before it ends. One of each shows that the pair is balanced.
    EXPECT_EQ(java.AttachCount(thread), 1);
    EXPECT_EQ(java.DetachCount(thread), 1);
    EXPECT_EQ(java.StaticCalls(OstrelDefaults::AndroidBridgeClass, "getAdvertisingId").size(), 1U);
}

TEST_F(OstrelDefaultsTest, AndroidFailuresStillAnswerWithWhatWasRead) {
    Platform::Application::SetPlatform(Platform::RuntimePlatform::Android);
    // No bridge class defined: the first call throws.
    std::atomic<int> answers{0};
    // The starting values differ from the expected ones, so a callback that stored nothing would
    // be noticed. Both callbacks store their answer before raising the counter, which makes the
    // answers readable once it reaches 2.
    std::string id = "unset";
    bool tracking = true;
    OstrelDefaults::DeviceId([&](const std::string& answer) {
        id = answer;
        ++answers;
    });
    OstrelDefaults::AdvertisingTrackingEnabled([&](bool enabled) {
        tracking = enabled;
        ++answers;
    });
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return answers.load() == 2; }));
    EXPECT_EQ(id, "");
    EXPECT_FALSE(tracking);
    // The two requests warn separately, and the tracking request uses the same wording about the
    // advertising id.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2U);
    for (const std::string& line : log.Texts(LogLevel::Warning)) {
        // The comparison stops at the colon, since what follows depends on the exception.
        EXPECT_EQ(line.rfind("Ostrel: Exception caught when trying to obtain Google Advertising Id:", 0), 0U)
            << line;
    }
}

TEST_F(OstrelDefaultsTest, WithoutAnAdvertisingIdTheEngineRouteAnswersAtOnce) {
    Platform::Application::SetPlatform(Platform::RuntimePlatform::LinuxPlayer);
    // An optional stays empty until its callback has run. Checking right after the calls, with no
    // frame pumped, therefore shows that both answers came before the calls returned.
    std::optional<std::string> id;
    std::optional<bool> tracking;
    OstrelDefaults::DeviceId([&](const std::string& answer) { id = answer; });
    OstrelDefaults::AdvertisingTrackingEnabled([&](bool enabled) { tracking = enabled; });
    EXPECT_EQ(id, "");
    EXPECT_EQ(tracking, false);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2U);
    // The fake records calls made to it, so an empty list shows that this route never touches
    // Java.
    EXPECT_TRUE(java.Calls().empty());
}

}  // namespace
