/*
 * Fills the dependency container with the game's foundation: states, network link, user,
 * persistence, purchases and wallet. InstallAndBuild runs the bindings and then resolves the
 * container's roots; the other methods are the separate binding steps. The states manager, the
 * network link and the user service are built on the spot and bound as finished instances, while
 * most of the wallet stack is bound as recipes that look up their dependencies when run. Those
 * recipes pass plain pointers to resolved services, so the container must keep a service alive as
 * long as its users.
 */
#include "app/install/FoundationInstaller.h"

#include "app/content/ZQContentVersionManager.h"
#include "app/install/IFoundationCustomizer.h"
#include "app/install/UnobservedTaskFailures.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/persistence/DefaultUserService.h"
#include "core/persistence/LocalPersistenceService.h"
#include "core/states/ZQStatesManager.h"
#include "net/backend/IProtoNetworkHandler.h"
#include "net/transport/TcpChannel.h"
#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/DefaultQbxService.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/QbxExpressionHandlers.h"
#include "wallet/QbxExpressionSolvers.h"
#include "wallet/expressions/DefaultExpressionSolver.h"
#include "wallet/remote/DefaultExternalWallet.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace Corvalis::Install {

using Platform::DiContainer;
namespace Qbx = Orvex::Qbx;

FoundationInstallerBase::FoundationInstallerBase(
    DiContainer& container, std::shared_ptr<Content::ZQContentProjectSettings> contentProjectSettings)
    : container_(container), contentProjectSettings_(std::move(contentProjectSettings)) {}

FoundationInstallerBase::~FoundationInstallerBase() = default;

void FoundationInstallerBase::InstallAndBuild() {
    // Bindings come first because resolving a root needs its whole dependency chain to be bound.
    InstallBindings();
    container_.ResolveRoots();
}

void FoundationInstallerBase::RegisterUnobservedTaskFailureHandler() {
    InstallUnobservedTaskFailureHandler();
}

void FoundationInstallerBase::BindContentProjectSettings() {
    // Stops the installation here, with a clear message, instead of binding a null object that
    // would surface later in some consumer.
    if (contentProjectSettings_ == nullptr) {
        throw Platform::AssertionException("The content project settings object is not set.");
    }
    container_.Bind<Content::ZQContentProjectSettings>().FromInstance(contentProjectSettings_);
}

void FoundationInstallerBase::ConstructAndBindStatesManager() {
    // The manager receives plain pointers to these two helpers, so the installer owns them as
    // members and has to live as long as the manager uses them.
    statesInstantiator_ = std::make_unique<Orvex::StatesManager::ZQStatesContainerInstantiator>(container_);
    statesSetup_ = std::make_unique<Orvex::StatesManager::ZQStatesContainerManagerSetup>(container_);
    // The states are registered before Initialize is given the setup, so the manager never starts
    // from an empty one.
    RegisterStates(*statesSetup_);
    Platform::GameObject* node = Platform::GameObject::Create(StatesManagerNodeName);
    auto* manager = node->AddComponent<Orvex::StatesManager::ZQStatesManager>();
    manager->Initialize(statesInstantiator_.get(), statesSetup_.get());
    // Keeps the node, and the manager on it, across scene loads; the container's binding would
    // otherwise point to a destroyed component.
    Platform::Object::DontDestroyOnLoad(node);
    container_.Bind<Orvex::StatesManager::ZQStatesManager>().FromInstance(manager);
}

void FoundationInstallerBase::ConstructAndBindNetworkServices() {
    auto* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    // A missing router and a router without settings both end as null here and share one message;
    // an empty endpoint is reported separately below.
    auto* settings = router != nullptr ? router->Settings() : nullptr;
    if (settings == nullptr) throw Platform::AssertionException(BuildEnvironmentNotFoundMessage);
    const std::string& endpoint = settings->NetworkSettings().vorlinkEndpoint;
    if (endpoint.empty()) throw Platform::AssertionException(VorlinkEndPointNotSetMessage);
    std::shared_ptr<Orvex::Net::VorlinkComm> comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
        endpoint, CreateExtensionDeserializer(), Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
        NetworkPlatform());
    // One object is bound under both types, so code asking for the concrete link and code asking
    // for the handler interface use the same connection.
    container_.Bind<Orvex::Net::VorlinkComm, Orvex::Net::IProtoNetworkHandler>().FromInstance(comm);
}

void FoundationInstallerBase::ConstructAndBindUserService() {
    // Created through the engine as an asset and bound as a ready instance, so the container does
    // not construct it.
    auto* userService =
        Platform::Engine::Current().CreateAsset<Orvex::User::DefaultUserService>("DefaultUserService");
    userService->SetSelfAsImplementation();
    container_.Bind<Orvex::User::IUserService>().FromInstance(userService);
}

void FoundationInstallerBase::BindPersistenceService() {
    container_.Bind<Orvex::Persistence::IPersistenceService>()
        .To<Orvex::Persistence::LocalPersistenceService>()
        .AsSingle();
}

void FoundationInstallerBase::BindInAppPurchasesService() {
    container_.Bind<Orvex::InAppPurchasing::IInAppPurchasesService>()
        .FromMethod([this](DiContainer&) { return CreateInAppPurchasesService(); })
        .AsSingle();
}

void FoundationInstallerBase::ConstructAndBindQBX() {
    // The order of these bindings is not the order of construction: a recipe may name a type bound
    // further down, as long as everything is bound before the first resolve.
    DiContainer& c = container_;
    c.Bind<Qbx::IQbxDataModelEntityProvider>().To<Qbx::ConfigurationQbxDataModelEntityProvider>().AsSingle();
    // An alias, not a second wallet. The expression solvers ask for IWallet and the remote backend
    // for IExternalWallet; separate bindings would let them work on different wallets.
    c.Bind<Qbx::IWallet>().FromResolve<Qbx::IExternalWallet>();
    c.Bind<Qbx::IExternalWallet>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Qbx::DefaultExternalWallet>(
                &d.Resolve<Qbx::IQbxDataModelEntityProvider>());
        })
        .AsSingle();
    c.Bind<Qbx::IBundleDictionaryHandler>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Qbx::DefaultBundleDictionaryHandler>(
                &d.Resolve<Qbx::IQbxDataModelEntityProvider>());
        })
        .AsSingle();
    c.Bind<Qbx::IQbxFunctionsHandler>().To<Qbx::DefaultQbxFunctionsHandler>().AsSingle();
    c.Bind<Qbx::IExpressionSolver>().To<Qbx::DefaultExpressionSolver>().AsSingle();
    c.Bind<Qbx::IConditionExpressionSolver>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Qbx::DefaultConditionExpressionSolver>(
                &d.Resolve<Qbx::IExpressionSolver>(), &d.Resolve<Qbx::IWallet>(),
                &d.Resolve<Qbx::IBundleDictionaryHandler>(), &d.Resolve<Qbx::IQbxFunctionsHandler>());
        })
        .AsSingle();
    c.Bind<Qbx::IBundleExpressionSolver>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Qbx::DefaultBundleExpressionSolver>(
                &d.Resolve<Qbx::IExpressionSolver>(), &d.Resolve<Qbx::IWallet>(),
                &d.Resolve<Qbx::IBundleDictionaryHandler>(), &d.Resolve<Qbx::IQbxFunctionsHandler>());
        })
        .AsSingle();
    // Same pattern as the wallet: the service asks for the general backend and gets the one remote
    // backend. Binding another remote backend therefore changes both.
    c.Bind<Qbx::IQbxServiceBackend>().FromResolve<Qbx::IQbxServiceRemoteBackend>();
    c.Bind<Qbx::IQbxServiceRemoteBackend>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Qbx::DefaultQbxServiceRemoteBackend>(
                &d.Resolve<Qbx::IQbxDataModelEntityProvider>(), &d.Resolve<Qbx::IExternalWallet>(),
                &d.Resolve<Qbx::IConditionExpressionSolver>(), &d.Resolve<Qbx::IBundleExpressionSolver>(),
                &d.Resolve<Orvex::InAppPurchasing::IInAppPurchasesService>());
        })
        .AsSingle();
    // The top of the wallet stack. Resolving it pulls in the data provider, the backend with its
    // wallet and solvers, the purchases service and the user service, so the steps that bind the
    // last two must have run by then.
    c.Bind<Qbx::IQbxService>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Qbx::DefaultQbxService>(
                &d.Resolve<Qbx::IQbxDataModelEntityProvider>(), &d.Resolve<Qbx::IQbxServiceBackend>(),
                &d.Resolve<Orvex::InAppPurchasing::IInAppPurchasesService>(),
                &d.Resolve<Orvex::User::IUserService>());
        })
        .AsSingle();
}

void FoundationInstallerBase::BindDefaultCustomizerIfNotBound() {
    // Takes effect only when no customizer is bound yet, so a game's own customizer has to be
    // bound before this step.
    container_.BindIfNotBound<IFoundationCustomizer>().To<FoundationDefaultCustomizer>().AsSingle();
}

void FoundationInstallerBase::BindContentVersionManagerIfNotBound() {
    // Needs the content settings and the network handler, which other steps here bind. An earlier
    // binding of the manager wins over this one.
    container_.BindIfNotBound<Content::ZQContentVersionManager>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Content::ZQContentVersionManager>(
                d.Resolve<Content::ZQContentProjectSettings>(),
                &d.Resolve<Orvex::Net::IProtoNetworkHandler>());
        })
        .AsSingle()
        .NonLazy();
}

}  // namespace Corvalis::Install
