#include <gtest/gtest.h>

#include "app/content/DatadogManager.h"
#include "app/install/BootstrapSceneLoader.h"
#include "app/install/StartupScenes.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Screen.h"
#include "services/CacheCleanerManager.h"
#include "services/CorvaLocalization.h"
#include "services/WinStreakUpdater.h"
#include "services/game/RewardTokenClaimManager.h"
#include "support/CoreFixture.h"
#include "support/FakeMetricsReporter.h"

using namespace Corvalis::Install;

namespace {

class StartupScenes : public CorvaTest::CoreTest {};

TEST_F(StartupScenes, TheFirstSceneLoadsTheStartUpSceneWithItsPersistentComponents) {
    auto record = std::make_shared<CorvaTest::FakeMetricsReporter::Record>();
    StartupScenesSettings settings;
    settings.metricsReporterFactory = CorvaTest::FakeMetricsReporter::Factory(record);
    RegisterStartupScenes(settings);
    GetEngine().LoadScene(FirstSceneName, Platform::LoadSceneMode::Single);
    EXPECT_EQ(Platform::Screen::CurrentPictureOrientation(), Platform::ScreenOrientation::LandscapeLeft)
        << "the orientation holds from the first screen on";
    EXPECT_EQ(GetEngine().FindObjectOfType<BootstrapSceneLoader>()->StartedLoads(), 1u);
    Frames(1);
    ASSERT_NE(GetEngine().GetSceneByName(StartupSceneName), nullptr);
    EXPECT_NE(Corvalis::Services::CorvaLocalization::Instance(), nullptr);
    auto* metrics = GetEngine().FindObjectOfType<Corvalis::Content::DatadogManager>();
    ASSERT_NE(metrics, nullptr);
    EXPECT_TRUE(metrics->IsReporting());
    EXPECT_EQ(record->made.size(), 1u);
    EXPECT_NE(GetEngine().FindObjectOfType<Corvalis::Services::RewardTokenClaimManager>(), nullptr);
    EXPECT_NE(GetEngine().FindObjectOfType<Corvalis::Services::RewardTokenClaimExponentialTimeCounter>(),
              nullptr);
    EXPECT_NE(GetEngine().FindObjectOfType<Corvalis::Services::WinStreakUpdater>(), nullptr);
    EXPECT_NE(GetEngine().FindObjectOfType<Corvalis::Services::CacheCleanerManager>(), nullptr);
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

}  // namespace
