#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "app/content/ZQContentProjectSettings.h"
#include "app/install/UIManagerInitializationComponents.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "monetization/ads/IDependencyResolver.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/UIAddressedTemplateLoader.h"
#include "ui/UIContainerInstantiator.h"
#include "ui/UIManager.h"
#include "ui/UIManagerSetup.h"

namespace Orvex::InAppPurchasing {
class IInAppPurchasesService;
}
namespace Orvex::Net {
class IGameSpecificMessageExtensionDeserializer;
}

namespace Corvalis::Install {

// The names of the two persistent manager nodes the root installer creates.
inline constexpr const char* StatesManagerNodeName = "MainStatesManager";
inline constexpr const char* UIManagerNodeName = "MainUIManager";
inline constexpr const char* BuildEnvironmentNotFoundMessage = "BuildEnvironment Settings not found.";
inline constexpr const char* VorlinkEndPointNotSetMessage = "VorlinkEndPoint not set.";

// The part of the root installer that does not depend on the window
// manager's types: every foundation step but the window manager's. See
// FoundationInstaller for the order and the contract.
class FoundationInstallerBase : public IDependencyResolver {
public:
    // `container` is the application-wide container (it outlives the
    // installer's use, the installer outlives the states machine it sets
    // up); `contentProjectSettings` is the asset-addressing project settings
    // object (null fails step 2).
    FoundationInstallerBase(Platform::DiContainer& container,
                            std::shared_ptr<Content::ZQContentProjectSettings> contentProjectSettings);
    ~FoundationInstallerBase() override;
    FoundationInstallerBase(const FoundationInstallerBase&) = delete;
    FoundationInstallerBase& operator=(const FoundationInstallerBase&) = delete;

    // The container's entry point: binds everything, in order. Called once.
    virtual void InstallBindings() = 0;

    // Runs InstallBindings, then builds the container (queued injections,
    // then the non-lazy instances, the content version manager last).
    void InstallAndBuild();

    [[nodiscard]] void* ResolveUntyped(std::type_index contract) override {
        return container_.TryResolveUntyped(contract);
    }

protected:
    // ---- the game's hooks ---------------------------------------------------
    virtual void InstallProjectContextBindings() = 0;
    virtual void RegisterStates(Orvex::StatesManager::ZQStatesManagerSetup& setup) = 0;
    [[nodiscard]] virtual std::shared_ptr<const Orvex::Net::IGameSpecificMessageExtensionDeserializer>
    CreateExtensionDeserializer() {
        return nullptr;
    }
    virtual void ConstructAndBindNetworkServices();
    virtual void ConstructAndBindQBX();
    // The purchase service bound under IInAppPurchasesService (the game's
    // store bridge; headless programs bind a stand-in).
    [[nodiscard]] virtual std::shared_ptr<Orvex::InAppPurchasing::IInAppPurchasesService>
    CreateInAppPurchasesService() = 0;
    // The sockets and reachability the backend connection uses; the
    // default is the system's.
    [[nodiscard]] virtual Orvex::Net::VorlinkCommPlatform NetworkPlatform() { return {}; }

    // ---- the steps, in InstallBindings order ---------------------------------
    void RegisterUnobservedTaskFailureHandler();  // 1
    void BindContentProjectSettings();            // 2
    void ConstructAndBindStatesManager();         // 3
    void ConstructAndBindUserService();           // 5
    void BindPersistenceService();                // 6
    void BindInAppPurchasesService();             // 7
    void BindDefaultCustomizerIfNotBound();       // 11
    void BindContentVersionManagerIfNotBound();   // 12

    [[nodiscard]] Platform::DiContainer& Container() noexcept { return container_; }

private:
    Platform::DiContainer& container_;
    std::shared_ptr<Content::ZQContentProjectSettings> contentProjectSettings_;
    std::unique_ptr<Orvex::StatesManager::ZQStatesContainerInstantiator> statesInstantiator_;
    std::unique_ptr<Orvex::StatesManager::ZQStatesContainerManagerSetup> statesSetup_;
};

// The root dependency-injection installer, generic over the window-layer
// enumeration, the window-group enumeration and the window-manager
// component. InstallBindings binds, in this order:
//  1. the handler of unobserved task failures (UnobservedTaskFailures.h);
//  2. ZQContentProjectSettings to the given instance (asserted set);
//  3. the states machine: RegisterStates on a container setup, a
//     ZQStatesManager on the persistent node "MainStatesManager",
//     initialised (it queues the initial state), bound as itself; every
//     registered state is bound transient, so each resolve is a new object;
//  4. the backend connection of the selected build environment's endpoint
//     ("BuildEnvironment Settings not found.", "VorlinkEndPoint not set."),
//     with CreateExtensionDeserializer() and a 20 s read time-out, as
//     VorlinkComm and IProtoNetworkHandler (one instance);
//  5. a DefaultUserService asset made its own implementation, as IUserService;
//  6. IPersistenceService to LocalPersistenceService, single;
//  7. IInAppPurchasesService to CreateInAppPurchasesService(), single;
//  8. the wallet service (ConstructAndBindQBX): IWallet/IExternalWallet and
//     IQbxServiceBackend/IQbxServiceRemoteBackend each one instance;
//  9. the window manager: RegisterUIs on a new setup, a TManager on the
//     persistent node "MainUIManager", initialised with the components of
//     CreateUIManagerInitializationComponents(), bound as TManager;
// 10. InstallProjectContextBindings() (the game's own bindings);
// 11. IFoundationCustomizer to FoundationDefaultCustomizer, if not bound;
// 12. ZQContentVersionManager, single and non-lazy, if not bound.
// A game that binds its own customiser or content version manager in step
// 10 keeps it. A failed assertion throws Platform::AssertionException and
// stops the installation. Main thread, engine running.
template <class TLayer, class TGroup, class TManager>
class FoundationInstaller : public FoundationInstallerBase {
public:
    using UISetup = Orvex::UI::UIManagerSetup<TLayer, TGroup>;

    using FoundationInstallerBase::FoundationInstallerBase;

    void InstallBindings() override {
        RegisterUnobservedTaskFailureHandler();
        BindContentProjectSettings();
        ConstructAndBindStatesManager();
        ConstructAndBindNetworkServices();
        ConstructAndBindUserService();
        BindPersistenceService();
        BindInAppPurchasesService();
        ConstructAndBindQBX();
        ConstructAndBindUIManager();
        InstallProjectContextBindings();
        BindDefaultCustomizerIfNotBound();
        BindContentVersionManagerIfNotBound();
    }

protected:
    virtual void RegisterUIs(UISetup& setup) = 0;
    [[nodiscard]] virtual UIManagerInitializationComponents CreateUIManagerInitializationComponents() {
        return UIManagerInitializationComponents(
            std::make_shared<Orvex::UI::UIContainerInstantiator>(Container()),
            std::make_shared<Orvex::UI::UIAddressedTemplateLoader>());
    }

    void ConstructAndBindUIManager() {
        UIManagerInitializationComponents components = CreateUIManagerInitializationComponents();
        auto setup = std::make_shared<UISetup>();
        RegisterUIs(*setup);
        Platform::GameObject* node = Platform::GameObject::Create(UIManagerNodeName);
        auto* manager = node->AddComponent<TManager>();
        manager->Initialize(components.TemplateLoader(), components.Instantiator(), setup);
        Platform::Object::DontDestroyOnLoad(node);
        Container().template Bind<TManager>().FromInstance(manager);
    }
};

}  // namespace Corvalis::Install
