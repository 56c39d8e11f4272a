#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MatchTestSupport.h"
#include "core/runtime/RoutineRunner.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchScene.h"
#include "options/DeveloperSettings.h"
#include "platform/di/DiContainer.h"
#include "services/SaveData.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "support/GameWindowHarness.h"
#include "tutorial/TutorialConstants.h"
#include "tutorial/TutorialServiceContainer.h"
#include "windows/profile/LevelUpManager.h"

namespace TutorialTest {

namespace M = Corvalis::Match;
namespace T = Corvalis::Tutorial;
using Corvalis::Services::SaveData;
using TutorialId = T::TutorialConstants::TutorialId;

// The game as the tutorial sees it: the bundled content with the collection
// and match seams as fakes (MatchContentTest), the game's window manager with
// the registry's entries, and the tutorial's service container holding a
// level-up service and the fake profile manager. Every tutorial starts
// unfinished and every switch off. StartMatch loads the match scene and
// prepares a tutorial match (its history stands still until play starts).
class TutorialGame : public MatchTest::MatchContentTest {
protected:
    TutorialGame() {
        Corvalis::DevTools::DeveloperSettings::Reset();
        for (const T::TutorialConstantInfo& row : T::TutorialConstants::tutorials())
            Setting(row.GetTutorialId(), "0");
        services.Bind<Corvalis::UI::LevelUpManager>().FromInstance(&levelUps);
        services.Bind<M::IPlayerProfileManager>().FromInstance(&profiles);
        T::TutorialServiceContainer::Install(&services);
    }
    void SetUp() override {
        ui.RegisterEntries();
        ui.Initialize();
    }
    void TearDown() override {
        T::TutorialServiceContainer::Install(nullptr);
        Corvalis::DevTools::DeveloperSettings::Reset();
        SaveData::Instance().ClearCachedInfo();
        MatchContentTest::TearDown();
    }

    static void Setting(const std::string& key, const std::string& value) {
        SaveData::UserSettingsData().UserSettings[key] = value;
    }
    static void Complete(TutorialId id) { Setting(T::TutorialConstants::GetId(id), "1"); }

    void StartMatch() {
        M::MatchScene::Register();
        GetEngine().LoadScene(M::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
        Frames(1);
        driver = M::MatchManager::Instance();
        ASSERT_NE(driver, nullptr);
        auto card = std::make_shared<M::CorvaTierCardData>();
        card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
        card->GameplayTierSetting =
            Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>("tier1");
        Orvex::Framework::Routines::RoutineRunner::StartRoutine(
            driver->StartMatchRoutine({M::GameMode::Tutorial(), card, false}), driver);
        Frames(3);
        ASSERT_NE(driver->StateManager(), nullptr);
    }
    // The state of the current key frame (the one the tutorial acts on).
    GameState& State() {
        Corvalis::Simulation::StatesManager& history = *driver->StateManager();
        return history.GetState(history.CurrentKeyFrame);
    }

    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    Corvalis::UI::LevelUpManager levelUps{nullptr, nullptr};
    Platform::DiContainer services;
    M::MatchManager* driver = nullptr;
};

}  // namespace TutorialTest
