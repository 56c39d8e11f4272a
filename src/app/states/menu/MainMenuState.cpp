/*
 * Enters the main menu: it puts the menu window up, takes the loading window down, then starts the
 * optional ad preload and the purchase refresh. The container constructor builds the state and
 * calls Inject, which resolves the services and hands them to Construct; with the other
 * constructor, Construct or Inject has to run before the first entry.
 */
#include "app/states/menu/MainMenuState.h"

#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchSeams.h"
#include "platform/di/DiContainer.h"
#include "platform/util/Exceptions.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"
#include "wallet/IInAppPurchasesService.h"

namespace Corvalis::States {

MainMenuState::MainMenuState(Orvex::StatesManager::ZQStatesManager& manager) : ZQState(manager) {}

MainMenuState::MainMenuState(Platform::DiContainer& container)
    : MainMenuState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()) {
    Inject(container);
}

void MainMenuState::Construct(Match::IPlayerProfileManager& playerProfileManager,
                              IAdPreloader& adsServiceLocator,
                              Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService,
                              IGameWindows& windows) {
    playerProfileManager_ = &playerProfileManager;
    adsServiceLocator_ = &adsServiceLocator;
    inAppPurchasesService_ = &inAppPurchasesService;
    windows_ = &windows;
}

void MainMenuState::Inject(Platform::DiContainer& container) {
    Construct(container.Resolve<Match::IPlayerProfileManager>(), container.Resolve<IAdPreloader>(),
              container.Resolve<Orvex::InAppPurchasing::IInAppPurchasesService>(),
              container.Resolve<IGameWindows>());
}

Platform::Task<void> MainMenuState::OnStateEnter() {
    // Construct sets the four pointers together from references, so this one check covers the
    // services used further down as well.
    if (windows_ == nullptr)
        throw Platform::InvalidOperationException(LogPrefix() + "entered before Construct.");
    Platform::Task<void> replacing = windows_->ReplaceTopAsync(GameWindow::MainMenu);
    co_await replacing;
    // Hiding waits until the menu's replacement has completed, so the loading window stays up
    // while the menu window is being put in place. If the replacement fails, the steps from here
    // on don't run.
    Platform::Task<void> hiding = windows_->HideLoadingAsync();
    co_await hiding;
    if (Configuration::KillSwitchChecker::IsFeatureActive(Configuration::Feature::ProgressiveAds())) {
        adsServiceLocator_->PreloadProgressiveRewardedVideo();
    }
    inAppPurchasesService_->ForceUpdate();
}

}  // namespace Corvalis::States
