/*
 * Drives the rating prompt's manager against a scripted native library and checks both directions
 * of the traffic. Going out, creating a manager starts the native prompt, and later operations
 * become native calls that the device records. Coming back, the static callbacks only queue a
 * report, possibly from another thread, and a frame must run before the count, the showing state
 * or the popup hooks change. The start callback and the answer counters are file-level state, so
 * the fixture resets them for each case.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "accounts/services/CApiRateImplementation.h"
#include "accounts/services/RateManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/ScriptedNativeDevice.h"
#include "platform/native/ZrRate.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Native::NativeCall;
using Platform::Native::ZrPrime;
using Platform::Native::ZrServices;
using Vox_ZrServices::Rate::GameRate;
using Vox_ZrServices::Rate::RateManager;
using Vox_ZrServices::Rate::Implementations::CApiRateImplementation;
namespace ZrRate = Platform::Native::ZrRate;
using Strings = std::vector<std::string>;

// The prefix is followed by the manager's version string: GameRate yields this key, while a
// manager answering "2.1" counts under rate_num_shown_version_2.1.
constexpr const char* CountKey = "rate_num_shown_version_versionString";

// What the native side was handed for a client-drawn prompt, and what its
// two answers did.
ZrRate::ShowPromptCallback startedPromptCallback = nullptr;
// The two answers are passed as bare function addresses with no context, so their effect has to
// land in file-level counters.
std::atomic<int> nativeRates{0};
std::atomic<int> nativeCancels{0};
void NativeRate() { ++nativeRates; }
void NativeCancel() { ++nativeCancels; }

// A manager that asks the client to draw the prompt and records what it is
// asked to draw.
class ClientDrawnRate final : public RateManager {
public:
    std::function<void()> rate;
    std::function<void()> cancel;
    Strings events;

    Vox_ZrServices::Rate::Settings::RateSettings GetSettings() override {
        Vox_ZrServices::Rate::Settings::RateSettings settings;
        // Makes the start call carry a prompt callback; with the native popup that argument is
        // null.
        settings.WillUseNativePopup = false;
        return settings;
    }

protected:
    void Awake() override {
        // The base wakes first and Initialize follows, so the native start has already happened
        // when AddComponent returns.
        RateManager::Awake();
        Initialize();
    }
    void CustomRatePopupBehaviour(std::function<void()> rateBehaviour,
                                  std::function<void()> cancelBehaviour) override {
        // Kept and not run, so a case decides when the player answers.
        rate = std::move(rateBehaviour);
        cancel = std::move(cancelBehaviour);
        events.push_back("draw");
    }
    // Disabled while the conditions are met, so a refusal to show can come only from this answer.
    bool RateIsEnabled() override { return false; }
    bool ConditionsAreMet() override { return true; }
    std::string GetVersionString() override { return "2.1"; }
    void OnPopupShown() override { events.push_back("shown"); }
    void OnPopupDismissed() override { events.push_back("dismissed"); }
};

class RateManagerTest : public CorvaTest::EngineTest {
protected:
    RateManagerTest() {
        startedPromptCallback = nullptr;
        nativeRates = 0;
        nativeCancels = 0;
        Platform::Native::DefineZrRateWithoutServices(device);
        // Put in after the default entry points, this start call keeps the prompt callback so that
        // a case can invoke it as the native side would.
        device.Define<ZrRate::StartWithDelegate>(
            ZrServices,
            std::function<ZrRate::StartWithDelegateFn>(
                [](std::int32_t, double, std::int32_t, double, std::int32_t, const char*, const char*,
                   const char*, const char*, ZrRate::Action, ZrRate::Action, ZrRate::Action, ZrRate::Action,
                   ZrRate::ShowPromptCallback prompt, std::int32_t) { startedPromptCallback = prompt; }));
        Platform::Native::NativeLibraries::SetDevice(&device);
    }
    // The engine (and the managers on it) goes before the device they call.
    void TearDown() override {
        EngineTest::TearDown();
        Platform::Native::NativeLibraries::SetDevice(nullptr);
    }

    template <class T>
    T* Create() {
        // The component wakes inside AddComponent, so the start calls are already recorded when
        // the pointer is returned.
        return Platform::GameObject::Create("Rate")->AddComponent<T>();
    }

    Platform::Native::ScriptedNativeDevice device;
};

TEST_F(RateManagerTest, GameRateStartsTheNativePromptWithItsSettingsInTheTablesOrder) {
    GameRate* rate = Create<GameRate>();
    ASSERT_EQ(GameRate::Instance(), rate);

    const std::vector<NativeCall> calls = device.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The library's load helper must run before the start call, and nothing else is called.
    EXPECT_EQ(calls[0], (NativeCall{"zrprime", "zr_connection_load_helper", {}}));
    EXPECT_EQ(calls[1].entryPoint, "zr_rate_startWithDelegate");
    Strings arguments = calls[1].arguments;
    ASSERT_EQ(arguments.size(), 15u);
    for (int i = 9; i < 13; ++i) EXPECT_EQ(arguments[static_cast<std::size_t>(i)], "<pointer>") << i;
    // Arguments 9 to 12 are the four action callbacks, whose addresses have no fixed text. Once
    // they are cut, 15 - 4 = 11 values remain to compare, and the "<null>" among them is the
    // prompt callback at index 13.
    arguments.erase(arguments.begin() + 9, arguments.begin() + 13);
    EXPECT_EQ(arguments, (Strings{"1", "100.000000", "2", "0.000000", "0", "rate_descr", "rate_invite",
                                  "rate_later", "rate_ok", "<null>", "0"}));
    EXPECT_FALSE(rate->IsShowingPopup());

    Platform::Object::DestroyImmediate(rate->GetGameObject());
    EXPECT_EQ(RateManager::Instance(), nullptr);
}

TEST_F(RateManagerTest, ShownPromptsAreCountedOnTheNextFrameUnderTheVersionKey) {
    Platform::PlayerPrefs::SetInt(CountKey, 3);
    GameRate* rate = Create<GameRate>();
    ASSERT_EQ(rate->NumPopupsShownInCurrentVersion(), 3);

    CApiRateImplementation::RateItPopupWillAppearCallback();
    CApiRateImplementation::RateItPopupDidAppearCallback();
    // Reports may come from a native thread; joining it makes sure this one is queued before the
    // checks.
    std::thread native([] { CApiRateImplementation::RateItPopupDidAppearCallback(); });
    native.join();
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(CountKey), 3);  // not at once
    EXPECT_FALSE(rate->IsShowingPopup());

    Frames(1);
    // The stored 3 plus two "did appear" reports gives 5; the "will appear" report does not count.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(CountKey), 5);
    EXPECT_TRUE(rate->IsShowingPopup());

    CApiRateImplementation::RatePopupWillDisappearCallback();
    Frames(1);
    // The popup counts as showing until it has really gone, so "will disappear" alone changes
    // nothing.
    EXPECT_TRUE(rate->IsShowingPopup());
    CApiRateImplementation::RateItPopupDidDisappearCallback();
    Frames(1);
    EXPECT_FALSE(rate->IsShowingPopup());
}

TEST_F(RateManagerTest, ShowingWhenTheNativeSideCannotStillMakesTheShowCall) {
    GameRate* rate = Create<GameRate>();
    for (std::int32_t canShow : {0, 1}) {
        SCOPED_TRACE(canShow);
        device.Define<ZrRate::CanShowRatePopup>(
            ZrServices, std::function<ZrRate::QueryFn>([canShow] { return canShow; }));
        // Each round starts from an empty record, so the count of one belongs to this round's
        // call.
        device.ClearCalls();
        rate->ShowPopupOnConditions();
        // The showing state follows the native query at once, without waiting for a frame,
        // although the show call is made in both rounds.
        EXPECT_EQ(rate->IsShowingPopup(), canShow != 0);
        EXPECT_EQ(device.CallCount("zr_rate_showRatePopup"), 1u);
        rate->ShowPopupOnConditions("after_match");
        EXPECT_EQ(device.CallsOf("zr_rate_showRatePopupWithId").at(0).arguments, Strings{"after_match"});
    }
}

TEST_F(RateManagerTest, ReportsWithoutALiveStartedManagerAreDropped) {
    CApiRateImplementation::RateItPopupDidAppearCallback();  // before any start
    GameRate* rate = Create<GameRate>();
    Frames(2);
    // The default of -1 tells a key that was never written from a stored zero.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(CountKey, -1), -1);

    // A report queued for a manager destroyed before the drain.
    CApiRateImplementation::RateItPopupDidAppearCallback();
    Platform::Object::DestroyImmediate(rate->GetGameObject());
    // A fresh component on its own object lets the queue be drained while no manager is alive to
    // take the report.
    Platform::GameObject::Create("Drain")->AddComponent<CApiRateImplementation>();
    Frames(2);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(CountKey, -1), -1);
}

TEST_F(RateManagerTest, AClientDrawnPromptGetsTheNativeAnswersAsActions) {
    ClientDrawnRate* rate = Create<ClientDrawnRate>();
    ASSERT_NE(startedPromptCallback, nullptr);
    EXPECT_EQ(device.CallsOf("zr_rate_startWithDelegate").at(0).arguments.at(13), "<pointer>");

    startedPromptCallback(&NativeRate, &NativeCancel);
    // The callback may not draw at once; like the other reports it waits for the next frame.
    EXPECT_TRUE(rate->events.empty());
    Frames(1);
    ASSERT_EQ(rate->events, Strings{"draw"});
    rate->rate();
    // The stored action reaches the native function directly, and only the one for the chosen
    // answer.
    EXPECT_EQ(nativeRates.load(), 1);
    EXPECT_EQ(nativeCancels.load(), 0);

    // Its own version key; it never shows by itself (the prompt is disabled).
    CApiRateImplementation::RateItPopupDidAppearCallback();
    CApiRateImplementation::RateItPopupDidDisappearCallback();
    Frames(1);
    EXPECT_EQ(rate->events, (Strings{"draw", "shown", "dismissed"}));
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("rate_num_shown_version_2.1"), 1);
    rate->ShowPopupOnConditions();
    EXPECT_EQ(device.CallCount("zr_rate_showRatePopup"), 0u);
}

TEST_F(RateManagerTest, ForwardsTheRemainingOperations) {
    GameRate* rate = Create<GameRate>();
    // Drops the load and start calls made on creation, so the names below are those of the five
    // operations alone.
    device.ClearCalls();
    rate->Disable();
    rate->Enable();
    rate->ExperienceCompleted();
    EXPECT_FALSE(rate->RequestIgnoreAppOnBackgroundOnce());
    rate->SetNativeLogsEnabled(true);
    Strings names;
    for (const NativeCall& call : device.Calls()) {
        // Only the first argument is added, which is enough to show that true crosses to the
        // native side as 1.
        names.push_back(call.entryPoint + (call.arguments.empty() ? "" : " " + call.arguments[0]));
    }
    EXPECT_EQ(names, (Strings{"zr_rate_disable", "zr_rate_enable", "zr_rate_experienceCompleted",
                              "zr_rate_requestIgnoreAppOnBackgroundOnce", "zr_rate_setLogsEnabled 1"}));
}

}  // namespace
