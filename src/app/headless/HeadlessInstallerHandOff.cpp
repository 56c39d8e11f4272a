#include "app/headless/HeadlessInstallerHandOff.h"

#include "app/states/menu/MainMenuFlowController.h"
#include "app/states/menu/MainMenuState.h"
#include "characters/PresentationServices.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/states/ZQStatesManager.h"
#include "core/util/ImageFetcher.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/Overlay.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "ui/widgets/BindActionToButton.h"

namespace Corvalis::Headless {

namespace {

using Install::ApplyLifetime;
using Platform::DiContainer;

// The tutorial's match state without tutorials (issue 65): the tutorial is
// never started, so the state is never entered; were it entered, it would
// go back to the main menu.
class HeadlessTutorialMatchState final : public Orvex::StatesManager::ZQState {
public:
    explicit HeadlessTutorialMatchState(DiContainer& container)
        : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        statesManager.TransitionTo<States::MainMenuState>();
        return Platform::Task<void>::CompletedTask();
    }
};

template <class... Contracts, class T>
void BindInstance(DiContainer& container, T& instance, Install::BindingLifetime lifetime) {
    auto binding = container.Bind<Contracts...>().FromInstance(&instance);
    ApplyLifetime(binding, lifetime);
}

}  // namespace

HeadlessInstallerHandOff::HeadlessInstallerHandOff() = default;

HeadlessInstallerHandOff::~HeadlessInstallerHandOff() {
    if (!processSeamsInstalled_) return;
    if (Orvex::UI::IButtonClickSound::Current() == &ButtonSounds) Orvex::UI::IButtonClickSound::Install(nullptr);
    Orvex::Utility::ImageFetcher::SetHttpClient(nullptr);
    Match::MatchServices matchServices = Match::MatchServices::Current();
    matchServices.Windows = nullptr;
    matchServices.ProfileManager = nullptr;
    Match::MatchServices::Install(matchServices);
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Windows = nullptr;
    Characters::PresentationServices::Install(presentation);
    if (::Gameplay::Phases::ISetBreakWindows::Current() == &SetBreakWindows) {
        ::Gameplay::Phases::ISetBreakWindows::Install(nullptr);
    }
}

std::vector<Install::GameWindowRegistration> HeadlessInstallerHandOff::WindowRegistry() {
    return Window::GameRegistrations();
}

void HeadlessInstallerHandOff::RegisterStandInState(int row, Orvex::StatesManager::ZQStatesManagerSetup& setup,
                                                    bool initialState,
                                                    Orvex::StatesManager::ZQStatesCachingMode cachingMode) {
    if (row != Install::TutorialMatchStateRow) {
        throw Platform::ArgumentException("No stand-in for state row " + std::to_string(row) + ".");
    }
    setup.RegisterState<HeadlessTutorialMatchState>(initialState, cachingMode);
}

void HeadlessInstallerHandOff::BindStandIn(const Install::GameBindingRow& row, DiContainer& container) {
    standInRows_.push_back(row.Number);
    switch (row.Number) {
        case 3: BindInstance<Match::IPlayerProfileManager>(container, Profiles, row.Lifetime); break;
        case 4: BindInstance<States::ILevelUpManager>(container, LevelUps, row.Lifetime); break;
        case 18: BindInstance<States::IAccountDeletion>(container, AccountDeletion, row.Lifetime); break;
        case 31:
            BindInstance<States::IAdPreloader, Match::IAdsServiceLocator>(container, Ads, row.Lifetime);
            break;
        case 36:
            BindInstance<Orvex::PrizeRoad::IPrizeRoadDataProvider>(container, PrizeRoadData, row.Lifetime);
            break;
        case 38: BindInstance<Orvex::Qbx::IQbxViewContainer>(container, QbxViews, row.Lifetime); break;
        // The other rows' subsystems have no seam in the application yet:
        // nothing resolves them.
        default: break;
    }
}

void HeadlessInstallerHandOff::BindSeams(DiContainer& container) {
    container.Bind<States::IGameWindows, Match::IMatchFlowWindows>().FromInstance(&Windows).AsSingle();
    container.Bind<States::ISplashWindow>().FromInstance(&Splash).AsSingle();
    container.Bind<Services::IABTestService>().FromInstance(&ABTests).AsSingle();
    container.Bind<States::ITutorialStarter>().FromInstance(&Tutorials).AsSingle();
    container.Bind<States::IRatePrompt, Match::IRatePopupService>().FromInstance(&RatePrompt).AsSingle();
    container.Bind<States::IPromotionEvents>().FromInstance(&Promotions).AsSingle();
    container.Bind<Services::IMatchStatisticsTracker>().FromInstance(&Statistics).AsSingle();
}

std::shared_ptr<Orvex::InAppPurchasing::IInAppPurchasesService>
HeadlessInstallerHandOff::CreateInAppPurchasesService() {
    return Store;
}

void HeadlessInstallerHandOff::InstallWindowTemplates() {
    auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
    if (!assets.IsInitialized()) assets.Release(assets.InitializeAsync());
    assets.Release(assets.InitializeCatalog(GameWindowsTemplateCatalog()));
}

void HeadlessInstallerHandOff::InstallProcessSeams(DiContainer& container) {
    auto& manager = container.Resolve<GameUIManager>();
    overlayExit_ = std::make_unique<Match::UIManagerOverlayExit>(manager, static_cast<int>(GameUILayers::Overlay));
    container.Bind<Match::IOverlayWindowExit>().FromInstance(overlayExit_.get()).AsSingle();
    ::Gameplay::Phases::ISetBreakWindows::Install(&SetBreakWindows);
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Windows = &Windows;
    Characters::PresentationServices::Install(presentation);
    Match::MatchServices matchServices = Match::MatchServices::Current();
    matchServices.Windows = &Windows;
    matchServices.ProfileManager = &Profiles;
    Match::MatchServices::Install(matchServices);
    Orvex::Utility::ImageFetcher::SetHttpClient(&Http);
    Orvex::UI::IButtonClickSound::Install(&ButtonSounds);
    States::MainMenuFlowController::Instance()->Inject(container);
    processSeamsInstalled_ = true;
}

}  // namespace Corvalis::Headless
