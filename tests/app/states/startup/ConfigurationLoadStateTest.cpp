// The configuration load state: the bundled configuration, the order of the
// game's start, a parsed event after the exit, a reconnect whose unload of
// the game scene is still pending, and a failing step of the handler.
#include <gtest/gtest.h>

#include "ConnectChainFixture.h"
#include "app/install/ConfigurationBucketLoader.h"
#include "app/install/SceneLoader.h"
#include "core/runtime/RoutineRunner.h"
#include "platform/input/Input.h"
#include "simulation/tuning/ConfigReader.h"
#include "tables/AssetLoader.h"

namespace ConnectChainTest {
namespace {

using S::ConfigurationLoadState;
using S::PromoSystemLoadState;

constexpr const char* NoDownload =
    "[ZQContentVersionManager]: Failed to download new configuration. Invalid latest content version!";

class ConfigurationLoadStateTest : public ConnectChainTest {
protected:
    ConfigurationLoadStateTest() {
        scenesLoaded = GetEngine().OnSceneLoaded([this](Platform::Scene* scene, Platform::LoadSceneMode) {
            calls.Add("scene.Loaded " + scene->Name());
        });
    }
    // The content manager was asked to download: without an announced
    // version it logs that it has nothing to download.
    [[nodiscard]] int Downloads() const {
        int count = 0;
        for (const auto& line : log.Texts(Platform::LogLevel::Error))
            if (line == NoDownload) ++count;
        return count;
    }
    [[nodiscard]] int GameScenesLoaded() const {
        int count = 0;
        for (Platform::Scene* scene : Corvalis::Install::SceneLoader::GetLoadedScenes())
            if (scene->Name() == Corvalis::Match::GameScene::SceneName) ++count;
        return count;
    }

    Platform::Subscription scenesLoaded;
};

class BundledConfigurationTest : public ConfigurationLoadStateTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(BundledConfigurationTest, DecidesTheDownloadAloneAndTheRestRunsUnchanged) {
    ConfigurationLoadState::SetUseBundledConfiguration(GetParam());
    Start<ConfigurationLoadState>();
    ASSERT_TRUE(Reached<PromoSystemLoadState>());
    EXPECT_EQ(Downloads(), GetParam() ? 0 : 1);
    EXPECT_EQ(calls.Count("scene.Loaded Game"), 1);
    EXPECT_EQ(wallet.registrations, 1);
    EXPECT_NE(Corvalis::Match::GameManager::Instance(), nullptr);
    // The loading window is shown on entry, without a text, and hidden by
    // the exit before the next state enters.
    EXPECT_EQ(calls.WithPrefix("windows.").front(), "windows.ShowLoading");
    EXPECT_EQ(windows.loadingTexts.front(), "");
    EXPECT_LT(calls.IndexOf("windows.HideLoading"), calls.IndexOf("state PromoSystemLoadState"));
}

INSTANTIATE_TEST_SUITE_P(Configuration, BundledConfigurationTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Bundled" : "Newest";
                         });

TEST_F(ConfigurationLoadStateTest, ThePromotionStateFollowsTheSceneTheGameManagerAndTheRegistration) {
    Platform::Input::SetMultiTouchEnabled(true);
    wallet.hold = true;
    wallet.onRegister = [this] {
        auto* gameManager = Corvalis::Match::GameManager::Instance();
        const bool started = gameManager != nullptr && !Platform::Input::MultiTouchEnabled();
        calls.Add(started ? "game manager initialised" : "game manager not initialised");
    };
    Start<ConfigurationLoadState>();
    ASSERT_TRUE(Pump([&] { return wallet.registrations == 1; }));
    Settle();
    EXPECT_FALSE(calls.Contains("state PromoSystemLoadState")) << "the registration is awaited";

    wallet.Release();
    ASSERT_TRUE(Reached<PromoSystemLoadState>());
    const std::vector<std::string> order = {"scene.Loaded Game", "game manager initialised",
                                            "wallet.RegisterInAppSkus", "state PromoSystemLoadState"};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(calls.IndexOf(order[i - 1]), calls.IndexOf(order[i])) << order[i];
}

TEST_F(ConfigurationLoadStateTest, AParsedEventAfterTheExitDoesNothing) {
    Start<ConfigurationLoadState>();
    ASSERT_TRUE(Reached<PromoSystemLoadState>());
    Orvex::Corvalis::Debug::ConfigReader::ParsedDataEvent().Raise();
    Settle();
    EXPECT_EQ(Downloads(), 1);
    EXPECT_EQ(calls.Count("scene.Loaded Game"), 1);
    EXPECT_EQ(wallet.registrations, 1);
    EXPECT_EQ(calls.Count("state PromoSystemLoadState"), 1);
}

// A reconnect's clean-up starts the game scene's unload as a routine that is
// not awaited; the chain's next load of the scene must not run beside it, or
// the new game manager finds the old one registered and none is left once
// the old scene is gone.
TEST_F(ConfigurationLoadStateTest, AReconnectWhoseUnloadIsStillPendingGetsARegisteredGameManager) {
    Start<ConfigurationLoadState>();
    ASSERT_TRUE(Reached<PromoSystemLoadState>());
    ASSERT_NE(Corvalis::Match::GameManager::Instance(), nullptr);
    const auto before = Corvalis::Match::GameManager::Instance()->InstanceId();

    Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        Corvalis::Install::SceneLoader::UnloadSceneRoutine(
            Corvalis::Install::ConfigurationBucketLoader::Instance()->GameScene()));
    ASSERT_TRUE(GetEngine().IsSceneUnloadPending(Corvalis::Match::GameScene::SceneName));
    Platform::Task<void> start = ConfigurationLoadState::SetupAndStartGame(manager, container);
    ASSERT_TRUE(Pump([&] { return start.IsCompleted(); }));
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    Frames(3);
    auto* after = Corvalis::Match::GameManager::Instance();
    ASSERT_NE(after, nullptr) << "the new scene's game manager is registered";
    EXPECT_NE(after->InstanceId(), before);
    EXPECT_EQ(GameScenesLoaded(), 1);
    EXPECT_EQ(wallet.registrations, 2);
}

// Each failing step ends the handler with one logged line and no transition:
// the loading window stays and the machine neither moves nor fails.
struct FailingStep {
    const char* name;
    void (*arrange)();
};
const FailingStep failingSteps[] = {
    {"DataAssets",
     [] { Corvalis::Configuration::AssetLoader::Instance()->SetAssetList({"no-such-data-asset"}); }},
    {"GameScene",
     [] {
         Corvalis::Install::ConfigurationBucketLoader::Instance()->SetGameScene(
             Orvex::Core::SceneReference("Scenes/NoSuchScene"));
     }},
};

class FailingHandlerStepTest : public ConfigurationLoadStateTest,
                               public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingHandlerStepTest, IsLoggedAndTheChainStopsThere) {
    ExpectLoggedExceptions();
    GetParam().arrange();
    Start<ConfigurationLoadState>();
    ASSERT_TRUE(Pump([&] {
        for (const auto& line : log.Texts(Platform::LogLevel::Error))
            if (line.starts_with(ConfigurationLoadState::HandlerFailedPrefix)) return true;
        return false;
    }));
    Settle();
    int failures = 0;
    for (const auto& line : log.Texts(Platform::LogLevel::Error))
        if (line.starts_with(ConfigurationLoadState::HandlerFailedPrefix)) ++failures;
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(calls.Contains("state PromoSystemLoadState"));
    EXPECT_EQ(wallet.registrations, 0);
    EXPECT_TRUE(Active(typeid(ConfigurationLoadState)));
    EXPECT_FALSE(Failed());
    EXPECT_TRUE(windows.loadingShown);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingHandlerStepTest, ::testing::ValuesIn(failingSteps),
                         [](const ::testing::TestParamInfo<FailingStep>& info) { return info.param.name; });

}  // namespace
}  // namespace ConnectChainTest
