#pragma once

#include <memory>

#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"

namespace Orvex::Net {
class VorlinkComm;
}
namespace Orvex::User {
class IUserService;
}
namespace Orvex::InAppPurchasing {
class IInAppPurchasesService;
}
namespace Orvex::Qbx {
class IQbxDataModelEntityProvider;
class IWallet;
class IQbxService;
class IQbxServiceBackend;
}  // namespace Orvex::Qbx
namespace Orvex::Corvalis::CorvaStats {
class IStatsEnvironment;
}
namespace Corvalis::Content {
class ZQContentVersionManager;
}
namespace Corvalis::Install {
class IFoundationCustomizer;
}
namespace Corvalis::Services {
class IABTestService;
}

namespace Corvalis::States {

inline constexpr const char* ConfigurationLoadFailedFormat =
    "Failed to load configuration with catalog content version {0}! \n Exception : {1}";

// The work of the first application state, whatever state follows it. See
// FoundationInitializingState.
class FoundationInitializingStateBase : public Orvex::StatesManager::ZQState {
public:
    // Everything from the container; the A/B-test service and the stats
    // environment only when the game binds them.
    explicit FoundationInitializingStateBase(Platform::DiContainer& container);

protected:
    Platform::Task<void> OnStateEnter() override;
    // Queues the transition to the next state.
    virtual void TransitionToNext() = 0;

private:
    Content::ZQContentVersionManager& contentVersionManager_;
    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm_;
    Orvex::User::IUserService& userService_;
    Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService_;
    Orvex::Qbx::IQbxDataModelEntityProvider& entityProvider_;
    Orvex::Qbx::IWallet& wallet_;
    Orvex::Qbx::IQbxService& qbxService_;
    Orvex::Qbx::IQbxServiceBackend& qbxServiceBackend_;
    Install::IFoundationCustomizer& customizer_;
    Services::IABTestService* abTests_;
    const Orvex::Corvalis::CorvaStats::IStatsEnvironment* statsEnvironment_;
};

// The first application state: brings the data services up before any game
// state runs, then hands over to TNext. OnStateEnter, in order:
//  1. awaits the content versions' initialisation;
//  2. installs the customiser's configuration loader;
//  3. registers the A/B-test configuration plug-in;
//  4. preloads every configuration table; a failure logs
//     ConfigurationLoadFailedFormat (the current content version, the error)
//     and awaits the restore of the last content version that loaded;
//  5. sets the static facades: user, purchase, entity provider, wallet,
//     wallet service (and the stats environment when bound);
//  6. links a remote wallet backend to the backend connection
//     (WalletBackendLink.h);
//  7. queues the transition to TNext.
// Any other failure (and one of the restore) fails the enter task and the
// states machine stops. Entered once per run: the listeners of step 6 are
// added once.
template <class TNext>
class FoundationInitializingState final : public FoundationInitializingStateBase {
public:
    using FoundationInitializingStateBase::FoundationInitializingStateBase;

protected:
    void TransitionToNext() override { TransitionTo<TNext>(); }
};

}  // namespace Corvalis::States
