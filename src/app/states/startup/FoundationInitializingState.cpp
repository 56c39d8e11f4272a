/*
 * Brings up content versions, configuration, the static service facades and the wallet link in a
 * fixed order, then queues the next state. The constructor collects the services from the
 * container and OnStateEnter uses them step by step, each wait finishing before the next step
 * starts. Only a failed configuration preload is recovered from; other exceptions leave through
 * the enter task, so the steps after them do not run.
 */
#include "app/states/startup/FoundationInitializingState.h"

#include "app/content/ZQContentVersionManager.h"
#include "app/install/IFoundationCustomizer.h"
#include "app/states/startup/WalletBackendLink.h"
#include "core/config/ConfigurationService.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/persistence/UserService.h"
#include "net/backend/VorlinkComm.h"
#include "platform/log/Log.h"
#include "services/game/GameServiceSeams.h"
#include "services/game/WalletPayloads.h"
#include "simulation/stats/IStatsEnvironment.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/IQbxService.h"
#include "wallet/QbxHolders.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace Corvalis::States {

namespace {

// The container keeps the connection as a shared object; the state shares it
// so the wallet link can hold it weakly.
std::shared_ptr<Orvex::Net::VorlinkComm> SharedConnection(Orvex::Net::VorlinkComm& comm) {
    // Locking gives a pointer to the base type, hence the cast. If no shared_ptr owns the object,
    // the lock yields null instead of throwing, and the null passes through the cast to be tested
    // before the wallet is linked.
    return std::static_pointer_cast<Orvex::Net::VorlinkComm>(comm.weak_from_this().lock());
}

}  // namespace

// The two TryResolve members may be null and are tested before use. The references are borrowed,
// so the container's objects must outlive this state.
FoundationInitializingStateBase::FoundationInitializingStateBase(Platform::DiContainer& container)
    : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()),
      contentVersionManager_(container.Resolve<Content::ZQContentVersionManager>()),
      vorlinkComm_(SharedConnection(container.Resolve<Orvex::Net::VorlinkComm>())),
      userService_(container.Resolve<Orvex::User::IUserService>()),
      inAppPurchasesService_(container.Resolve<Orvex::InAppPurchasing::IInAppPurchasesService>()),
      entityProvider_(container.Resolve<Orvex::Qbx::IQbxDataModelEntityProvider>()),
      wallet_(container.Resolve<Orvex::Qbx::IWallet>()),
      qbxService_(container.Resolve<Orvex::Qbx::IQbxService>()),
      qbxServiceBackend_(container.Resolve<Orvex::Qbx::IQbxServiceBackend>()),
      customizer_(container.Resolve<Install::IFoundationCustomizer>()),
      abTests_(container.TryResolve<Services::IABTestService>()),
      statsEnvironment_(container.TryResolve<Orvex::Corvalis::CorvaStats::IStatsEnvironment>()) {}

Platform::Task<void> FoundationInitializingStateBase::OnStateEnter() {
    Platform::Task<void> initializing = contentVersionManager_.InitializeAsync();
    co_await initializing;

    // The loader and, when bound, the A/B-test plug-in are put in place before the preload, so
    // that both are there when the tables are read.
    Orvex::Configuration::ConfigurationService::Setup(customizer_.CreateConfigLoader());

    if (abTests_ != nullptr) abTests_->RegisterConfigurationABTestPlugin();

    // C++ forbids co_await inside a catch block. The exception is therefore kept here and the
    // restore awaited after the block has ended.
    std::exception_ptr preloadFailure;
    try {
        Platform::Task<void> preloading = Orvex::Configuration::ConfigurationService::PreloadAllAsync();
        co_await preloading;
    } catch (...) {
        preloadFailure = std::current_exception();
    }
    if (preloadFailure) {
        // The version is read before the restore starts, so the message names the one current when
        // the preload failed.
        Platform::Log::Error(
            "Failed to load configuration with catalog content version " +
            std::to_string(Orvex::AddressedAssets::ZQAddressedAssets::CurrentContentVersion()) +
            "! \n Exception : " + Platform::Log::DescribeException(preloadFailure));
        // Not guarded: if the restore throws too, the enter task fails and no facade below is set.
        Platform::Task<void> restoring =
            contentVersionManager_.RestoreLastConfigurationAppliedSuccessfully(preloadFailure);
        co_await restoring;
    }

    // The facades receive plain addresses and take no ownership here, so the objects must live as
    // long as the facades are used.
    Orvex::User::UserService::SetImplementation(&userService_);
    Orvex::InAppPurchasing::InAppPurchasesService::SetImplementation(&inAppPurchasesService_);
    Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&entityProvider_);
    Orvex::Qbx::Wallet::SetImplementation(&wallet_);
    Orvex::Qbx::QbxService::SetImplementation(&qbxService_);
    if (statsEnvironment_ != nullptr)
        Orvex::Corvalis::CorvaStats::IStatsEnvironment::Install(statsEnvironment_);

    // Both conditions are needed: a wallet backend that is not remote, or a connection without a
    // shared owner, skips the link and the state still moves on.
    if (auto* remote = Services::RemoteWalletBackend(&qbxServiceBackend_);
        remote != nullptr && vorlinkComm_ != nullptr) {
        ConnectWalletToBackend(vorlinkComm_, *remote);
    }

    TransitionToNext();
}

}  // namespace Corvalis::States
