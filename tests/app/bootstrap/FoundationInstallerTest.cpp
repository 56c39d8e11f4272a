#include <gtest/gtest.h>

#include <thread>

#include "BootstrapFixture.h"
#include "app/content/ZQContentVersionManager.h"
#include "app/install/BootstrapSceneLoader.h"
#include "app/install/FoundationInstaller.h"
#include "app/install/IFoundationCustomizer.h"
#include "app/install/UnobservedTaskFailures.h"
#include "core/persistence/IPersistenceService.h"
#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/states/ZQStatesManager.h"
#include "net/backend/IProtoNetworkHandler.h"
#include "support/FakeInAppPurchasesService.h"
#include "wallet/IQbxService.h"
#include "wallet/remote/IExternalWallet.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

using namespace Corvalis::Install;
using Platform::DiContainer;

namespace {

enum class BootLayer { Window = 0, Popup = 1 };
enum class BootGroup { Menus = 0 };
using BootUIManager = Orvex::UI::UIManager<BootLayer, BootGroup>;

int firstStateEnters = 0;

class FirstState final : public Orvex::StatesManager::ZQState {
public:
    explicit FirstState(DiContainer& container)
        : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        ++firstStateEnters;
        return Platform::Task<void>::CompletedTask();
    }
};

class OwnCustomizer final : public IFoundationCustomizer {
public:
    std::shared_ptr<Orvex::Configuration::IConfigurationLoader> CreateConfigLoader() override {
        return nullptr;
    }
};

// The foundation's contracts in the order the installer binds them.
std::string BoundFlags(DiContainer& c) {
    const bool bound[] = {
        c.HasBinding<Corvalis::Content::ZQContentProjectSettings>(),
        c.HasBinding<Orvex::StatesManager::ZQStatesManager>(),
        c.HasBinding<Orvex::Net::VorlinkComm>(),
        c.HasBinding<Orvex::User::IUserService>(),
        c.HasBinding<Orvex::Persistence::IPersistenceService>(),
        c.HasBinding<Orvex::InAppPurchasing::IInAppPurchasesService>(),
        c.HasBinding<Orvex::Qbx::IQbxService>(),
        c.HasBinding<BootUIManager>(),
        c.HasBinding<IFoundationCustomizer>(),
        c.HasBinding<Corvalis::Content::ZQContentVersionManager>(),
    };
    std::string flags;
    for (bool b : bound) flags += b ? '1' : '0';
    return flags;
}

// A game's installer that records each hook with what was bound by then.
class TestInstaller final : public FoundationInstaller<BootLayer, BootGroup, BootUIManager> {
public:
    using FoundationInstaller::FoundationInstaller;

    std::vector<std::string> hooks;
    std::function<void(DiContainer&)> gameBindings;

protected:
    void Record(const std::string& hook) { hooks.push_back(hook + " " + BoundFlags(Container())); }
    void InstallProjectContextBindings() override {
        Record("InstallProjectContextBindings");
        if (gameBindings) gameBindings(Container());
    }
    void RegisterStates(Orvex::StatesManager::ZQStatesManagerSetup& setup) override {
        Record("RegisterStates");
        setup.RegisterState<FirstState>(true,
                                        Orvex::StatesManager::ZQStatesCachingMode::DiscardInstanceAfterExit);
    }
    void RegisterUIs(UISetup&) override { Record("RegisterUIs"); }
    UIManagerInitializationComponents CreateUIManagerInitializationComponents() override {
        Record("CreateUIManagerInitializationComponents");
        return FoundationInstaller::CreateUIManagerInitializationComponents();
    }
    std::shared_ptr<const Orvex::Net::IGameSpecificMessageExtensionDeserializer> CreateExtensionDeserializer()
        override {
        Record("CreateExtensionDeserializer");
        return nullptr;
    }
    std::shared_ptr<Orvex::InAppPurchasing::IInAppPurchasesService> CreateInAppPurchasesService() override {
        Record("CreateInAppPurchasesService");
        return std::make_shared<CorvaTest::FakeInAppPurchasesService>();
    }
};

class RootInstaller : public BootstrapTest::BootstrapContentTest {
protected:
    RootInstaller() {
        firstStateEnters = 0;
        // What the program's start-up does before anything persists.
        Orvex::Persistence::LocalPersistenceService::SetBasePath();
    }
    void TearDown() override {
        Orvex::User::UserService::SetImplementation(nullptr);
        BootstrapContentTest::TearDown();
    }
    std::unique_ptr<TestInstaller> MakeInstaller() {
        return std::make_unique<TestInstaller>(
            container, std::make_shared<Corvalis::Content::ZQContentProjectSettings>());
    }
    static std::string AssertionOf(TestInstaller& installer) {
        try {
            installer.InstallAndBuild();
        } catch (const Platform::AssertionException& e) {
            return e.what();
        }
        return "<no assertion>";
    }

    DiContainer container;
};

TEST_F(RootInstaller, BindsTheTwelveStepsInOrderAndStartsTheInitialStateOnTheFirstFrame) {
    auto installer = MakeInstaller();
    installer->InstallAndBuild();
    EXPECT_EQ(installer->hooks, (std::vector<std::string>{
                                    "RegisterStates 1000000000",
                                    "CreateExtensionDeserializer 1100000000",
                                    "CreateUIManagerInitializationComponents 1111111000",
                                    "RegisterUIs 1111111000",
                                    "InstallProjectContextBindings 1111111100",
                                }));
    EXPECT_EQ(BoundFlags(container), "1111111111");
    // The content version manager is non-lazy: the build made it.
    EXPECT_NE(container.TryResolve<Corvalis::Content::ZQContentVersionManager>(), nullptr);
    EXPECT_NE(dynamic_cast<FoundationDefaultCustomizer*>(&container.Resolve<IFoundationCustomizer>()),
              nullptr);
    EXPECT_EQ(Orvex::User::UserService::Implementation(), &container.Resolve<Orvex::User::IUserService>());

    EXPECT_EQ(firstStateEnters, 0);
    Frames(1);
    EXPECT_EQ(firstStateEnters, 1);

    // Both managers live on nodes that survive a single scene load.
    Platform::Engine::RegisterScene("Scenes/BootOther", [](Platform::Scene&) {});
    GetEngine().LoadScene("Scenes/BootOther", Platform::LoadSceneMode::Single);
    Frames(1);
    auto& states = container.Resolve<Orvex::StatesManager::ZQStatesManager>();
    auto& windows = container.Resolve<BootUIManager>();
    EXPECT_EQ(states.GetGameObject()->Name(), StatesManagerNodeName);
    EXPECT_EQ(windows.GetGameObject()->Name(), UIManagerNodeName);
    EXPECT_EQ(states.GetGameObject()->GetScene(), GetEngine().PersistentScene());
    EXPECT_EQ(windows.GetGameObject()->GetScene(), GetEngine().PersistentScene());
    EXPECT_TRUE(windows.IsInitialized());
}

TEST_F(RootInstaller, TheBackendTheWalletAndItsBackendEachHaveOneInstanceUnderTwoContracts) {
    auto installer = MakeInstaller();
    installer->InstallAndBuild();
    EXPECT_EQ(static_cast<Orvex::Net::IProtoNetworkHandler*>(&container.Resolve<Orvex::Net::VorlinkComm>()),
              &container.Resolve<Orvex::Net::IProtoNetworkHandler>());
    EXPECT_EQ(static_cast<Orvex::Qbx::IWallet*>(&container.Resolve<Orvex::Qbx::IExternalWallet>()),
              &container.Resolve<Orvex::Qbx::IWallet>());
    EXPECT_EQ(static_cast<Orvex::Qbx::IQbxServiceBackend*>(
                  &container.Resolve<Orvex::Qbx::IQbxServiceRemoteBackend>()),
              &container.Resolve<Orvex::Qbx::IQbxServiceBackend>());
    EXPECT_EQ(&container.Resolve<Orvex::Qbx::IQbxService>(), &container.Resolve<Orvex::Qbx::IQbxService>());
    // The purchase service is made once, when the wallet service first needs it.
    EXPECT_EQ(
        std::count_if(installer->hooks.begin(), installer->hooks.end(),
                      [](const std::string& h) { return h.rfind("CreateInAppPurchasesService", 0) == 0; }),
        1);
}

TEST_F(RootInstaller, AGamesOwnCustomiserAndContentVersionManagerAreKept) {
    auto installer = MakeInstaller();
    auto customizer = std::make_shared<OwnCustomizer>();
    Corvalis::Content::ZQContentVersionManager* ownManager = nullptr;
    installer->gameBindings = [&](DiContainer& c) {
        c.Bind<IFoundationCustomizer>().FromInstance(customizer);
        c.Bind<Corvalis::Content::ZQContentVersionManager>()
            .FromMethod([&](DiContainer&) {
                auto made = std::make_shared<Corvalis::Content::ZQContentVersionManager>(
                    Corvalis::Content::ZQContentProjectSettings{{"game"}}, nullptr);
                ownManager = made.get();
                return made;
            })
            .AsSingle();
    };
    installer->InstallAndBuild();
    EXPECT_EQ(&container.Resolve<IFoundationCustomizer>(), customizer.get());
    EXPECT_EQ(ownManager, nullptr) << "the game's binding is lazy: the foundation's non-lazy one was skipped";
    EXPECT_EQ(&container.Resolve<Corvalis::Content::ZQContentVersionManager>(), ownManager);
}

// Each case in its own test: the engine keeps the environment resources it
// loaded once.
TEST_F(RootInstaller, WithoutABuildEnvironmentTheInstallationStopsBeforeTheBackend) {
    RemoveRouter();
    auto installer = MakeInstaller();
    EXPECT_EQ(AssertionOf(*installer), "BuildEnvironment Settings not found.");
    EXPECT_TRUE(container.HasBinding<Orvex::StatesManager::ZQStatesManager>());
    EXPECT_FALSE(container.HasBinding<Orvex::Net::VorlinkComm>());
    EXPECT_FALSE(container.HasBinding<Orvex::User::IUserService>()) << "nothing after the failed step";
}

TEST_F(RootInstaller, AnEmptyBackendEndpointStopsTheInstallation) {
    WriteRouter("");
    auto installer = MakeInstaller();
    EXPECT_EQ(AssertionOf(*installer), "VorlinkEndPoint not set.");
    EXPECT_FALSE(container.HasBinding<Orvex::Net::VorlinkComm>());
}

TEST_F(RootInstaller, WithoutTheContentProjectSettingsNothingIsBoundButTheFailureHandler) {
    TestInstaller installer(container, nullptr);
    EXPECT_NE(AssertionOf(installer), "<no assertion>");
    EXPECT_EQ(BoundFlags(container), "0000000000");
    EXPECT_TRUE(installer.hooks.empty());
}

TEST_F(RootInstaller, EveryRegisteredStateIsANewObjectAtEachResolve) {
    auto installer = MakeInstaller();
    installer->InstallAndBuild();
    FirstState& one = container.Resolve<FirstState>();
    FirstState& two = container.Resolve<FirstState>();
    EXPECT_NE(&one, &two);
    EXPECT_NE(one.InstanceId(), two.InstanceId());
}

// ---- the bootstrap and the unobserved failures ------------------------------------

class Bootstrap : public CorvaTest::CoreTest {
protected:
    Bootstrap() {
        Platform::Engine::RegisterScene(
            "Scenes/BootUi", [](Platform::Scene&) { Platform::Engine::Current().CreateGameObject("Ui"); });
        Platform::Engine::RegisterScene("Scenes/BootAudio", [](Platform::Scene&) {
            Platform::Engine::Current().CreateGameObject("Audio");
        });
    }
    BootstrapSceneLoader* CreateBootstrap() {
        auto* node = Platform::GameObject::Create("Bootstrap");
        return node->AddComponent<BootstrapSceneLoader>(std::vector<Orvex::Core::SceneReference>{
            Orvex::Core::SceneReference("Scenes/BootUi"), Orvex::Core::SceneReference("Scenes/BootAudio")});
    }
    int Loaded(const std::string& name) {
        int count = 0;
        for (auto* scene : GetEngine().LoadedScenes()) count += scene->Name() == name ? 1 : 0;
        return count;
    }
};

TEST_F(Bootstrap, WithEveryStartUpSceneLoadedItStartsNothing) {
    GetEngine().LoadScene("Scenes/BootUi", Platform::LoadSceneMode::Additive);
    GetEngine().LoadScene("Scenes/BootAudio", Platform::LoadSceneMode::Additive);
    BootstrapSceneLoader* bootstrap = CreateBootstrap();
    EXPECT_EQ(bootstrap->StartedLoads(), 0u);
    EXPECT_EQ(GetEngine().PendingSceneOperationCount(), 0u);
    Frames(3);
    EXPECT_EQ(Loaded("Scenes/BootUi"), 1);
    EXPECT_EQ(Loaded("Scenes/BootAudio"), 1);
}

TEST_F(Bootstrap, TheMissingScenesLoadSideBySideWithoutWaiting) {
    GetEngine().LoadScene("Scenes/BootUi", Platform::LoadSceneMode::Additive);
    BootstrapSceneLoader* bootstrap = CreateBootstrap();
    EXPECT_EQ(bootstrap->StartedLoads(), 1u);
    EXPECT_EQ(Loaded("Scenes/BootAudio"), 0);
    Frames(1);
    EXPECT_EQ(Loaded("Scenes/BootAudio"), 1);
    EXPECT_EQ(Loaded("Scenes/BootUi"), 1);
}

TEST_F(Bootstrap, AnUnobservedTaskFailureIsLoggedAndRaisedOnTheNextFrame) {
    ExpectLoggedExceptions();
    InstallUnobservedTaskFailureHandler();
    {
        auto lost = Platform::Task<void>::FromException(
            std::make_exception_ptr(std::runtime_error("nobody awaited me")));
    }
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Exception, "nobody awaited me"));
    try {
        Frames(1);
        FAIL() << "the next frame must raise the failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "nobody awaited me");
    }
    EXPECT_NO_THROW(Frames(1)) << "raised once";

    // Found on a worker: handed to the main thread, raised on the frame after.
    std::thread worker([] {
        auto lost = Platform::Task<void>::FromException(
            std::make_exception_ptr(std::runtime_error("lost on a worker")));
    });
    worker.join();
    EXPECT_NO_THROW(Frames(1));
    EXPECT_THROW(Frames(1), std::runtime_error);
}

}  // namespace
