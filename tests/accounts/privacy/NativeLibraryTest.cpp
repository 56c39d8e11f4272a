/*
 * Tests how native functions are found and called through NativeEntryPoint, and how the devices
 * behind it answer. An entry point asks the device bound in NativeLibraries for its function on
 * the first call and keeps it until the binding changes. The scripted device records calls and
 * delivers callbacks at a chosen time and on a chosen thread, while the device without services
 * fails set-up and answers requests with errors. The binding is global, so tests that swap the
 * device in the middle put the fixture's own back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "PrivacyFixture.h"
#include "platform/engine/Engine.h"
#include "platform/native/NoServicesNativeDevice.h"

namespace PrivacyTest {
namespace {

namespace Gdpr = Platform::Native::ZrGdpr;
using Platform::Native::INativeDevice;
using Platform::Native::NativeEntryPoint;
using Platform::Native::NativeEntryPointNotFound;
using Platform::Native::NativeLibraries;
using Platform::Native::NativeProc;
using Platform::Native::ScriptedNativeDevice;

// Two different results let a test tell which device's function was really called.
std::int32_t ReturnsSeven() { return 7; }
std::int32_t ReturnsEight() { return 8; }

// A device with one entry point, counting its look-ups.
class CountingDevice final : public INativeDevice {
public:
    explicit CountingDevice(std::int32_t (*proc)()) : proc_(proc) {}
    NativeProc FindEntryPoint(std::string_view library, std::string_view entryPoint) override {
        // Counted before the names are compared, so a look-up that finds nothing counts as well.
        ++lookups;
        if (library != "zrservices" || entryPoint != "zr_answer") return nullptr;
        // NativeProc is only a carrier type. The function may be called only after it is cast back
        // to its real signature, which the NativeEntryPoint template argument supplies.
        return reinterpret_cast<NativeProc>(proc_);
    }
    int lookups = 0;

private:
    std::int32_t (*proc_)();
};

TEST(NativeEntryPoint, IsLookedUpOnItsFirstCallAndKeptUntilAnotherDeviceIsBound) {
    CountingDevice first(&ReturnsSeven);
    CountingDevice second(&ReturnsEight);
    NativeLibraries::SetDevice(&first);
    NativeEntryPoint<std::int32_t()> answer{"zrservices", "zr_answer"};
    EXPECT_EQ(first.lookups, 0) << "nothing is looked up before the first call";
    EXPECT_EQ(answer(), 7);
    EXPECT_EQ(answer(), 7);
    EXPECT_EQ(first.lookups, 1);
    // The same entry point object goes on being used, so the kept function has to be dropped when
    // the binding changes; otherwise the call would still return 7.
    NativeLibraries::SetDevice(&second);
    EXPECT_EQ(answer(), 8) << "an entry point kept from the older device is looked up again";
    EXPECT_EQ(second.lookups, 1);
    // Both devices are locals, so the binding is removed before they are destroyed.
    NativeLibraries::SetDevice(nullptr);
}

TEST(NativeEntryPoint, AMissingEntryPointIsAnErrorNamingItAndItsLibrary) {
    ScriptedNativeDevice device;
    NativeLibraries::SetDevice(&device);
    // Defined under another library than the one asked for below, so the second case fails only if
    // the look-up compares the library as well as the name.
    device.Define<"zr_answer">("zrprime", std::function<std::int32_t()>([] { return 1; }));
    const struct {
        const char* library;
        const char* entryPoint;
    } cases[] = {{"zrservices", "zr_missing"},
                 {"zrservices", "zr_answer"} /* defined in the other library */};
    for (const auto& c : cases) {
        NativeEntryPoint<std::int32_t()> entry{c.library, c.entryPoint};
        try {
            (void)entry();
            ADD_FAILURE() << c.entryPoint << " was found";
        } catch (const NativeEntryPointNotFound& error) {
            EXPECT_EQ(error.Library(), c.library);
            EXPECT_EQ(error.EntryPoint(), c.entryPoint);
            const std::string text = error.what();
            EXPECT_NE(text.find(c.library), std::string::npos) << text;
            EXPECT_NE(text.find(c.entryPoint), std::string::npos) << text;
        }
    }
}

TEST(NativeEntryPoint, ThePhonesLibrariesAreNotInstalledHere) {
    NativeLibraries::SetDevice(nullptr);
    // Creating the entry point does not throw, since nothing is looked up yet. The error comes
    // from the call, before the null callback could be used.
    NativeEntryPoint<Gdpr::ForgetUserFn> forgetUser{Platform::Native::ZrServices, Gdpr::ForgetUser};
    EXPECT_THROW(forgetUser(nullptr), NativeEntryPointNotFound);
}

// What the scripted callback saw: the results, and whether each arrived on
// the main thread.
struct Answers {
    std::atomic<int> count{0};
    std::atomic<std::int32_t> last{-1};
    std::atomic<bool> onMainThread{false};
};
// Global because the native callback is a plain function pointer and has no argument through which
// a test could pass its own state.
Answers answers;

void RecordAnswer(std::int32_t result) {
    answers.last = result;
    answers.onMainThread = Platform::Engine::Current().IsMainThread();
    // Raised last, so a thread that sees the new count also sees the result and thread flag stored
    // before it.
    ++answers.count;
}

class ScriptedNativeDeviceTest : public PrivacyTest {
protected:
    ScriptedNativeDeviceTest() {
        answers.count = 0;
        answers.last = -1;
    }
    void CallForgetUser() {
        NativeEntryPoint<Gdpr::ForgetUserFn> forgetUser{Platform::Native::ZrServices, Gdpr::ForgetUser};
        // The entry point is local, but the callback is a free function writing to a global, so an
        // answer may arrive long after this method has returned.
        forgetUser(&RecordAnswer);
    }
};

// Each case walks the same four steps and checks the running total after each. "Next frame", for
// example, reads 0 after the call, 0 after the release, 1 after the frame and still 1 after the
// join, so a later step must not answer twice.
TEST_F(ScriptedNativeDeviceTest, EachAnswerModeSendsTheAnswerWhenAndWhereItSays) {
    const struct {
        AnswerMode mode;
        const char* name;
        // A value of -1 means the step is not checked. A worker may answer at any moment, so its
        // total is certain only after the join.
        int afterCall;     // answers right after the call
        int afterRelease;  // after releasing the held answers
        int afterFrame;    // after one frame
        int afterJoin;     // after joining the workers
        bool onMainThread;
    } cases[] = {
        {AnswerMode::Now, "now", 1, 1, 1, 1, true},
        {AnswerMode::Held, "held", 0, 1, 1, 1, true},
        {AnswerMode::NextFrame, "next frame", 0, 0, 1, 1, true},
        {AnswerMode::WorkerThread, "worker", -1, -1, -1, 1, false},
        {AnswerMode::Never, "never", 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.count = 0;
        gdpr.SetForgetUserResult(2);
        device.SetAnswerMode(Gdpr::ForgetUser, c.mode);
        CallForgetUser();
        if (c.afterCall >= 0) EXPECT_EQ(answers.count, c.afterCall);
        device.ReleaseHeld();
        if (c.afterRelease >= 0) EXPECT_EQ(answers.count, c.afterRelease);
        Frames(1);
        if (c.afterFrame >= 0) EXPECT_EQ(answers.count, c.afterFrame);
        device.JoinWorkers();
        EXPECT_EQ(answers.count, c.afterJoin);
        // With no answer there is no result or thread to compare, so the thread column of "never"
        // is not used.
        if (c.afterJoin > 0) {
            EXPECT_EQ(answers.last, 2);
            EXPECT_EQ(answers.onMainThread, c.onMainThread);
        }
    }
}

TEST_F(ScriptedNativeDeviceTest, CallsAreRecordedWithTheirArgumentsCopied) {
    NativeEntryPoint<Gdpr::SetupWithCustomTokenFn> setup{Platform::Native::ZrServices,
                                                         Gdpr::SetupWithCustomToken};
    {
        // The strings are overwritten or destroyed before the calls are compared, so a device that
        // kept only the pointers could not report "user-1" and "token".
        std::string user = "user-1";
        std::string token = "token";
        (void)setup(user.c_str(), token.c_str(), "https://plinth", nullptr);
        user.assign("overwritten");
    }
    NativeEntryPoint<Gdpr::FetchCurrentConsentsFn> fetch{Platform::Native::ZrServices,
                                                         Gdpr::FetchCurrentConsents};
    // A missing callback is recorded as "<null>", while a missing string, as in the set-up call
    // above, is recorded as "(null)".
    fetch(nullptr, 1);
    EXPECT_EQ(
        device.Calls(),
        (std::vector<NativeCall>{
            {"zrservices", "zr_gdpr_setupWithCustomToken", {"user-1", "token", "https://plinth", "(null)"}},
            {"zrservices", "zr_gdpr_fetchCurrentConsents", {"<null>", "1"}},
        }));
    EXPECT_EQ(device.CallCount(Gdpr::FetchCurrentConsents), 1u);
}

TEST_F(ScriptedNativeDeviceTest, AnEntryPointOfAnUnboundScriptedDeviceIsAClearError) {
    NativeEntryPoint<Gdpr::ForgetUserFn> forgetUser{Platform::Native::ZrServices, Gdpr::ForgetUser};
    // Takes the resolved function out of the entry point, so the call below skips the look-up that
    // would otherwise notice the changed binding. The function itself has to detect that its
    // device is no longer bound.
    auto function = forgetUser.Get();
    NativeLibraries::SetDevice(nullptr);
    EXPECT_THROW(function(&RecordAnswer), Platform::InvalidOperationException);
    // Restores the binding the fixture made, so that its teardown finds the device it expects.
    NativeLibraries::SetDevice(&device);
}

// What the device without the maker's services answered.
struct NoServiceAnswers {
    std::vector<std::string> seen;
};
// The lambdas below are handed over as plain function pointers and cannot capture, so they write
// here. Being global, it is cleared before use.
NoServiceAnswers noService;

TEST_F(ScriptedNativeDeviceTest, WithoutTheServicesSetUpFailsAndEachRequestAnswersItsUnknownErrorNextFrame) {
    Platform::Native::NoServicesNativeDevice noServices;
    NativeLibraries::SetDevice(&noServices);
    noService.seen.clear();
    using namespace Gdpr;
    const auto library = Platform::Native::ZrServices;
    NativeEntryPoint<SetupWithCustomTokenFn> setup{library, SetupWithCustomToken};
    NativeEntryPoint<SetUserAnswerFn> answer{library, SetUserAnswer};
    NativeEntryPoint<SetUserConsentApiVersionFn> version{library, SetUserConsentApiVersion};
    NativeEntryPoint<FetchCurrentConsentsFn> consents{library, FetchCurrentConsents};
    NativeEntryPoint<ForgetUserFn> forget{library, ForgetUser};
    NativeEntryPoint<FetchForgetStatusFn> status{library, FetchForgetStatus};
    NativeEntryPoint<CancelForgetUserFn> cancel{library, CancelForgetUser};
    // Set-up and the user's answer report failure at once through their return value, 0, and the
    // version call returns nothing. None of the three adds an entry to the list checked below.
    EXPECT_EQ(setup("user", "token", "https://plinth", ""), 0);
    EXPECT_EQ(answer(1, 1), 0);
    version(1);
    consents(
        [](std::int32_t result, const void* records, std::int32_t count) {
            noService.seen.push_back("consents " + std::to_string(result) + " " + std::to_string(count) +
                                     (records == nullptr ? " none" : " some"));
        },
        0);
    forget([](std::int32_t result) { noService.seen.push_back("forget " + std::to_string(result)); });
    status([](std::int32_t result, std::int64_t seconds) {
        noService.seen.push_back("status " + std::to_string(result) + " " + std::to_string(seconds));
    });
    cancel([](std::int32_t result) { noService.seen.push_back("cancel " + std::to_string(result)); });
    EXPECT_TRUE(noService.seen.empty()) << "nothing answers inside the call";
    Frames(1);
    // The answers come in the order of the requests, each with its own error number. The consents
    // answer is 9 with a count of 0 and a null record pointer, so a receiver must not read records
    // from it.
    EXPECT_EQ(noService.seen,
              (std::vector<std::string>{"consents 9 0 none", "forget 4", "status 10 0", "cancel 6"}));
    // The device bound above is a local, so the fixture's own has to be bound again before that
    // one is destroyed.
    NativeLibraries::SetDevice(&device);
}

}  // namespace
}  // namespace PrivacyTest
