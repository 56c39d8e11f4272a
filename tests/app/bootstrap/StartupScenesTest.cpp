#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/content/DatadogManager.h"
#include "app/install/BootstrapSceneLoader.h"
#include "app/install/StartupScenes.h"
#include "core/audio/AudioManager.h"
#include "match/view/AudioEvents.h"
#include "match/view/BlurController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Screen.h"
#include "services/CacheCleanerManager.h"
#include "services/CorvaLocalization.h"
#include "services/SaveData.h"
#include "services/WinStreakUpdater.h"
#include "services/game/RewardTokenClaimManager.h"
#include "support/CoreFixture.h"
#include "support/FakeMetricsReporter.h"

using namespace Corvalis::Install;

namespace {

class StartupScenes : public CorvaTest::CoreTest {
protected:
    // The resources a test adds (the bundled sample list, say) are the
    // process's: gone with the test.
    ~StartupScenes() override {
        for (const std::string& name : Platform::Resources::Names()) {
            if (std::find(resourcesBefore.begin(), resourcesBefore.end(), name) == resourcesBefore.end())
                Platform::Resources::Unregister(name);
        }
    }
    // The scenes with a metrics manager that reports nowhere.
    void Register() {
        StartupScenesSettings settings;
        settings.metricsReporterFactory = CorvaTest::FakeMetricsReporter::Factory(record);
        RegisterStartupScenes(settings);
    }
    std::shared_ptr<CorvaTest::FakeMetricsReporter::Record> record =
        std::make_shared<CorvaTest::FakeMetricsReporter::Record>();
    const std::vector<std::string> resourcesBefore = Platform::Resources::Names();
};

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
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(Platform::LogLevel::Error));
}

// The start-up scene makes the sound-event player over the bundled sample
// list before anything asks for one: the catalogue's events resolve, and the
// saved record's sound switches act on that player, the only one.
TEST_F(StartupScenes, TheStartUpSceneMakesTheSoundEventPlayerTheSavedSwitchesActOn) {
    Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
    Register();
    GetEngine().LoadScene(FirstSceneName, Platform::LoadSceneMode::Single);
    Frames(1);
    ASSERT_NE(GetEngine().GetSceneByName(StartupSceneName), nullptr);
    const auto players = GetEngine().FindObjectsOfType<Orvex::Audio::AudioManager>();
    ASSERT_EQ(players.size(), 1u);
    Orvex::Audio::AudioManager* player = players.front();
    ASSERT_NE(player->SampleDictionary(), nullptr);
    EXPECT_EQ(player->SampleDictionary()->Entries().size(),
              static_cast<std::size_t>(Corvalis::Match::AudioEvents::SoundCount));
    Orvex::Audio::AudioEvent* popUp = Corvalis::Match::AudioEvents::PopUpEvent();
    ASSERT_NE(popUp, nullptr);
    EXPECT_NE(popUp->Trigger(), nullptr) << "a sound effect plays on a voice of its own";

    Corvalis::Services::SaveData::AudioSettingsData().SetEffectsEnabled(false);
    EXPECT_EQ(Orvex::Audio::AudioManager::Instance(), player);
    EXPECT_EQ(Corvalis::Match::AudioEvents::ButtonInEvent()->Trigger(), nullptr) << "effects are off";
    Corvalis::Services::SaveData::AudioSettingsData().SetEffectsEnabled(true);
    EXPECT_NE(Corvalis::Match::AudioEvents::ButtonInEvent()->Trigger(), nullptr);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Orvex::Audio::AudioManager>().size(), 1u);
}

// The blur behind the windows is there from the start-up scene on, off
// until a window asks for it: the first request switches it on and keeps
// the exclusion camera sharp when asked, the last one's fade switches it off.
TEST_F(StartupScenes, TheStartUpSceneHoldsTheBlurWhichFollowsTheWindowsRequests) {
    Register();
    GetEngine().LoadScene(FirstSceneName, Platform::LoadSceneMode::Single);
    Frames(1);
    Corvalis::Match::BlurController* blur = Corvalis::Match::BlurController::Existing();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->IsActive());
    ASSERT_NE(blur->ExclusionCamera(), nullptr);
    blur->Activate(false);
    EXPECT_TRUE(blur->IsActive());
    EXPECT_FALSE(blur->ShouldBlurEverything());
    EXPECT_NE(blur->BlurCommandBuffer(), nullptr);
    Frames(10);
    EXPECT_EQ(blur->Intensity(), 1.0f);
    blur->Deactivate();
    Frames(10);
    EXPECT_FALSE(blur->IsEnabled());
    EXPECT_EQ(blur->BlurCommandBuffer(), nullptr);
}

}  // namespace
