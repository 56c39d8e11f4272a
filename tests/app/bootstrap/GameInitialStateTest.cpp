#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TablesFixture.h"
#include "app/headless/startup/HeadlessStartupServices.h"
#include "app/install/LandscapeScreenOrientation.h"
#include "app/states/startup/GameInitialState.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "core/util/DeviceInfo.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/assets/ResourceManager.h"
#include "platform/engine/Application.h"
#include "platform/ui/Screen.h"
#include "services/CorvaLocalization.h"
#include "services/SaveData.h"
#include "support/FakeStartupSeams.h"
#include "support/FramePump.h"

using namespace Corvalis::States;
using Platform::DiContainer;
namespace SM = Orvex::StatesManager;

namespace {

CorvaTest::AppCallLog* stateCalls = nullptr;

// Stands in for the connecting state: records its entry.
class ConnectingStandIn final : public SM::ZQState {
public:
    explicit ConnectingStandIn(DiContainer& c) : ZQState(c.Resolve<SM::ZQStatesManager>()) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        if (stateCalls != nullptr) stateCalls->Add("connecting.Enter");
        return Platform::Task<void>::CompletedTask();
    }
};

using Initial = GameInitialState<ConnectingStandIn>;
using Selector = EnvironmentSelectorState<Initial>;

// The English texts, served through the asset-addressing system.
class EnglishTextProvider final : public Platform::Assets::IResourceProvider {
public:
    static constexpr const char* Id = "Tests.StartupEnglishProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const Platform::Assets::ProvideHandle& handle) override {
        handle.Complete(std::make_shared<Platform::Assets::TextAsset>(R"({"play":"Play"})"), true);
    }
};

// One application start: a new container and states machine on the
// start-up scene, run until the connecting state is entered.
class StartupStates : public TablesTest::TablesTest {
protected:
    StartupStates() {
        Frames(1);
        stateCalls = &calls;
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-1";
        Orvex::User::UserService::SetUserData(user);
        Orvex::Core::DeviceInfo::SetSystemLanguage("en-GB");
        auto& system = Orvex::AddressedAssets::ZQAddressedAssets::System();
        system.Manager().AddProvider(std::make_shared<EnglishTextProvider>());
        auto locations = std::make_shared<Platform::Assets::ResourceLocationMap>("startup-tests");
        locations->Add("en_text", std::make_shared<Platform::Assets::ResourceLocation>(
                                      "en_text", "en_text", EnglishTextProvider::Id,
                                      Platform::Assets::TextAsset::TypeName));
        system.AddResourceLocator(locations);
        Platform::Engine::RegisterScene("Scenes/StartupStates", [this](Platform::Scene&) {
            auto* node = Platform::Engine::Current().CreateGameObject("Localization");
            node->AddComponent<Corvalis::Services::CorvaLocalization>();
            auto* badges = Platform::Engine::Current()
                               .CreateGameObject("Badges")
                               ->AddComponent<CorvaTest::FakeNotificationManager>();
            badges->log = &calls;
        });
        GetEngine().LoadScene("Scenes/StartupStates", Platform::LoadSceneMode::Additive);
        seams.accountDeletion.log = &calls;
        seams.levelUp.log = &calls;
        splash.log = &calls;
        profile.log = &calls;
        initialized = Orvex::Core::GlobalEventDispatcher::Subscribe<
            Orvex::Corvalis::Events::Game::OnGameInitializedEvent>([this](const auto&) {
            calls.Add(std::string("event.GameInitialized ") +
                      (Orvex::Localization::LocalizationService::GetLocalizedText("play") == "Play"
                           ? "localised"
                           : "not localised"));
        });
    }
    void TearDown() override {
        initialized.Reset();
        stateCalls = nullptr;
        Corvalis::Services::SaveData::Instance().ClearCachedInfo();
        // The application versions outlive a cleared record (a sign-out
        // keeps them); the next start is a fresh install again.
        Corvalis::Services::SaveData::AppData() = {};
        Orvex::Core::DeviceInfo::SetSystemLanguage("");
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        TablesTest::TearDown();
    }

    // Starts the machine on the environment selector; false when the
    // connecting state was not reached.
    bool StartApplication(const std::string& version, bool waitForConnecting = true,
                          Corvalis::Match::IPlayerProfileManager* profileManager = nullptr,
                          ISplashWindow* splashWindow = nullptr) {
        Platform::Application::SetVersion(version);
        runs.push_back(std::make_unique<Run>());
        Run& run = *runs.back();
        auto* node = Platform::GameObject::Create("MainStatesManager");
        run.manager = node->AddComponent<SM::ZQStatesManager>();
        run.container.Bind<SM::ZQStatesManager>().FromInstance(run.manager);
        run.container.Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(
            profileManager != nullptr ? profileManager : &profile);
        run.container.Bind<ILevelUpManager>().FromInstance(&seams.levelUp);
        run.container.Bind<IAccountDeletion>().FromInstance(&seams.accountDeletion);
        run.container.Bind<ISplashWindow>().FromInstance(splashWindow != nullptr ? splashWindow : &splash);
        run.setup = std::make_unique<SM::ZQStatesContainerManagerSetup>(run.container);
        run.setup->RegisterState<Selector>(true, SM::ZQStatesCachingMode::DiscardInstanceAfterExit);
        run.setup->RegisterState<Initial>(false, SM::ZQStatesCachingMode::DiscardInstanceAfterExit);
        run.setup->RegisterState<ConnectingStandIn>();
        run.instantiator = std::make_unique<SM::ZQStatesContainerInstantiator>(run.container);
        run.manager->Initialize(run.instantiator.get(), run.setup.get());
        if (!waitForConnecting) return false;
        const int before = calls.Count("connecting.Enter");
        return CorvaTest::PumpFramesUntil(GetEngine(),
                                          [&] { return calls.Count("connecting.Enter") > before; });
    }

    // The app-version record as stored.
    nlohmann::json StoredAppData() {
        const std::string text = Orvex::Persistence::PersistenceService::Get<std::string>(
            "SaveData", "", Orvex::Persistence::PersistenceScope::User, "user-1");
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text)["appData"];
    }

    struct Run {
        DiContainer container;
        SM::ZQStatesManager* manager = nullptr;
        std::unique_ptr<SM::ZQStatesContainerManagerSetup> setup;
        std::unique_ptr<SM::ZQStatesContainerInstantiator> instantiator;
    };
    std::vector<std::unique_ptr<Run>> runs;
    Orvex::Persistence::VolatilePersistenceService storage;
    CorvaTest::AppCallLog calls;
    CorvaTest::FakeAppStateSeams seams;
    CorvaTest::FakeSplashWindow splash;
    CorvaTest::FakePlayerProfileManager profile;
    Platform::Subscription initialized;
};

TEST_F(StartupStates, TheLocalStartUpRunsInOrderAndAnnouncesItselfOnceBeforeTheConnection) {
    splash.hold = true;
    EXPECT_FALSE(StartApplication("1.0.0", false));
    Frames(5);
    EXPECT_EQ(calls.entries, std::vector<std::string>{"splash.ReplaceTop"})
        << "everything waits for the splash";
    splash.Open();
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return calls.Contains("connecting.Enter"); }));
    Frames(3);
    EXPECT_EQ(calls.entries, (std::vector<std::string>{
                                 "splash.ReplaceTop",
                                 "accountDeletion.CleanLocalUserIfDeadlineSurpassed",
                                 "profile.Initialize",
                                 "levelUp.Initialize",
                                 "badges.Initialize",
                                 "event.GameInitialized localised",
                                 "connecting.Enter",
                             }));
    EXPECT_EQ(Platform::Screen::SleepTimeoutSeconds(), Platform::SleepTimeout::NeverSleep);
    EXPECT_EQ(runs.back()->manager->ActiveStateType(),
              std::optional<SM::StateType>(typeid(ConnectingStandIn)));
}

TEST_F(StartupStates, TheAppVersionRecordFollowsAFreshInstallAndAnUpdate) {
    struct Start {
        const char* version;
        const char* previous;
        const char* last;
    } starts[] = {
        {"1.0.0", "1.0.0", "1.0.0"},  // fresh install
        {"1.1.0", "1.0.0", "1.1.0"},  // update
        {"1.1.0", "1.0.0", "1.1.0"},  // the same version again
        {"1.2.0", "1.1.0", "1.2.0"},  // the next update
    };
    bool first = true;
    for (const auto& start : starts) {
        SCOPED_TRACE(start.version);
        ASSERT_TRUE(StartApplication(start.version));
        const auto& record = Corvalis::Services::SaveData::AppData();
        EXPECT_EQ(record.previousAppVersion, std::optional<std::string>(start.previous));
        EXPECT_EQ(record.lastAppVersion, std::optional<std::string>(start.last));
        if (first) {
            // A fresh install has no compatible record: the user record was
            // dropped and nothing could be saved. The login signs in and saves.
            EXPECT_EQ(Orvex::User::UserService::GetUserData(), nullptr);
            auto user = std::make_shared<Orvex::User::UserData>();
            user->UserId = "user-1";
            Orvex::User::UserService::SetUserData(user);
            Corvalis::Services::SaveData::Instance().Save();
            first = false;
            continue;
        }
        const nlohmann::json stored = StoredAppData();
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(stored["previousAppVersion"], start.previous) << "the record is saved";
        EXPECT_EQ(stored["lastAppVersion"], start.last);
    }
    EXPECT_EQ(calls.Count("event.GameInitialized localised"), 4) << "once per start";
}

TEST_F(StartupStates, TheHeadlessStandInsCarryTheChainToTheConnection) {
    Corvalis::Headless::HeadlessPlayerProfileManager profileManager;
    ASSERT_TRUE(StartApplication("1.0.0", true, &profileManager));
    EXPECT_TRUE(profileManager.IsInitialized());
    EXPECT_EQ(profileManager.PlayerProfile().XP, 0u);
    EXPECT_EQ(calls.Count("splash.ReplaceTop"), 1);
    EXPECT_EQ(calls.Count("event.GameInitialized localised"), 1);
}

TEST_F(StartupStates, LandscapeOrientationFollowsTheDeviceOnlyBetweenTheLandscapeSides) {
    Platform::GameObject::Create("Orientation")
        ->AddComponent<Corvalis::Install::LandscapeScreenOrientation>();
    EXPECT_EQ(Platform::Screen::Orientation(), Platform::ScreenOrientation::AutoRotation);
    EXPECT_FALSE(Platform::Screen::AutorotateToPortrait());
    EXPECT_FALSE(Platform::Screen::AutorotateToPortraitUpsideDown());
    EXPECT_EQ(Platform::Screen::CurrentPictureOrientation(), Platform::ScreenOrientation::LandscapeLeft);
    const struct {
        Platform::DeviceOrientation turn;
        Platform::ScreenOrientation picture;
    } turns[] = {
        {Platform::DeviceOrientation::LandscapeRight, Platform::ScreenOrientation::LandscapeRight},
        {Platform::DeviceOrientation::Portrait, Platform::ScreenOrientation::LandscapeRight},
        {Platform::DeviceOrientation::LandscapeLeft, Platform::ScreenOrientation::LandscapeLeft},
        {Platform::DeviceOrientation::PortraitUpsideDown, Platform::ScreenOrientation::LandscapeLeft},
        {Platform::DeviceOrientation::FaceUp, Platform::ScreenOrientation::LandscapeLeft},
        {Platform::DeviceOrientation::LandscapeRight, Platform::ScreenOrientation::LandscapeRight},
    };
    for (const auto& t : turns) {
        Platform::Screen::SetDeviceOrientation(t.turn);
        EXPECT_EQ(Platform::Screen::CurrentPictureOrientation(), t.picture) << static_cast<int>(t.turn);
    }
}

}  // namespace
