#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/headless/HeadlessServices.h"
#include "app/headless/OfflineServices.h"
#include "app/headless/startup/HeadlessLoadServices.h"
#include "app/install/GameWindows.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "match/view/CatalogueSounds.h"
#include "monetization/purchases/DefaultInAppPurchasesService.h"
#include "platform/di/DiContainer.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/native/NoServicesNativeDevice.h"
#include "platform/store/FakeInAppPurchasesModule.h"
#include "rewards/prizeroad/PrizeRoadState.h"
#include "windowscore/GameWindowServices.h"

namespace Corvalis::Match {
class IPendingPurchaseSkipList;
class IPlayerProfileManager;
class UIManagerOverlayExit;
}  // namespace Corvalis::Match
namespace Corvalis::UI {
class GameUIManager;
}

namespace Corvalis::Headless {

// The prize road's data without prize-road content: a tier needs no points
// and gives no reward.
class HeadlessPrizeRoadDataProvider final : public Orvex::PrizeRoad::IPrizeRoadDataProvider {
public:
    [[nodiscard]] std::int32_t GetMaxPointsForTier(const std::string&, std::uint32_t) override { return 0; }
    [[nodiscard]] std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> CreateRewardForTier(
        const std::string&, std::uint32_t) override {
        return nullptr;
    }
};

// Every stand-in a headless program puts where the phone's game would have a
// network, a device or a window on screen: the one list both programs use
// (corva-match's HeadlessApplication and the whole client's
// HeadlessInstallerHandOff derive from it), so that a stand-in is written,
// bound and retired here only. Making it installs nothing; each program
// installs the parts it plays:
// - InstallDevice: the phone's native store module, played by the
//   scriptable module inside a Java VM of its own (delivering every purchase
//   it accepts at once: a program has no one to pay; lenient, so calls of
//   other native modules are accepted and do nothing), and the maker's
//   native services libraries, absent.
// - BindWindowSeams: the game's windows (over the window registry), the
//   privacy windows and the rewards window's entry, on a container.
// - BindApplicationStandIns: the services a program without a backend
//   session stands in (tutorials, level-ups, rate prompt, account deletion,
//   menus' promotion hook, wallet and its views, store, matchmaking, ads
//   consent, the wallet server), on a container; the match statistics
//   tracker is handed to the claim manager that counts with it.
// - BindOverlayExit: the tutorial overlay's exit on `manager`, on the layer
//   of the window registry's overlay entry (InvalidOperationException when
//   the registry has none).
// - InstallProcessSeams: the process-wide seams the headless windows and the
//   match read (the set break's windows, the match's window seams with the
//   game's profile manager and pending-purchase skip list, the characters'
//   window navigation and upgrade popups, the picture fetcher's HTTP client,
//   the buttons' click sound) and the ad network the game's ad stack plays
//   through; RemoveProcessSeams empties them again.
// Whatever is still installed when it goes is removed. Main thread, engine
// running; one at a time.
class HeadlessStandIns {
public:
    HeadlessStandIns();
    ~HeadlessStandIns();
    HeadlessStandIns(const HeadlessStandIns&) = delete;
    HeadlessStandIns& operator=(const HeadlessStandIns&) = delete;

    void InstallDevice();
    void BindWindowSeams(Platform::DiContainer& container);
    void BindApplicationStandIns(Platform::DiContainer& container);
    // `manager` outlives every use of the exit.
    void BindOverlayExit(Platform::DiContainer& container, UI::GameUIManager& manager);
    // `profiles` and `pendingPurchases` (either may be null) outlive the
    // installation.
    void InstallProcessSeams(Match::IPlayerProfileManager* profiles,
                             Match::IPendingPurchaseSkipList* pendingPurchases);
    void RemoveProcessSeams();

    // The game's windows over the window registry.
    Install::GameWindows Windows;
    // The characters' window navigation and upgrade popups, and the rewards
    // window's entry.
    UI::GameWindowServices WindowServices;
    Install::GameSetBreakWindows SetBreakWindows;
    Install::GamePrivacyWindows PrivacyWindows;
    // The ad network the game's ad stack plays through: it initialises and
    // serves nothing. Current while the process seams are installed.
    HeadlessAdMediationSdk AdNetwork;
    // The picture fetcher's client: every request fails, nothing is fetched.
    OfflineHttpClient Http;
    // The buttons' click sound, from the sound-event catalogue.
    Match::CatalogueSounds ButtonSounds;

    // The Java VM the store bridge finds, and the store module in it.
    Platform::Java::FakeJavaBridge Java;
    Platform::Store::FakeInAppPurchasesModule StoreModule{Java};
    Platform::Native::NoServicesNativeDevice NativeDevice;

    // The prize road's data and the promotion engine's delegates, for the
    // binding rows whose subsystems a headless program stands in.
    HeadlessPrizeRoadDataProvider PrizeRoadData;
    HeadlessPromoDelegates PromoDelegates;

    // What BindApplicationStandIns binds.
    HeadlessTutorialStarter Tutorials;
    // No consent record: no personalised ads.
    HeadlessTargetedAdsConsent AdsConsent;
    // The wallet server the ad rewards would be claimed from: never reached.
    OfflineQbxRemoteBackend WalletBackend;
    HeadlessLevelUpManager LevelUps;
    HeadlessRatePrompt RatePrompt;
    HeadlessAccountDeletion AccountDeletion;
    HeadlessPromotionEvents Promotions;
    HeadlessQbxViewContainer QbxViews;
    // The payloads of the purchase service BindApplicationStandIns makes.
    Orvex::Persistence::VolatilePersistenceService StoreData;
    HeadlessWallet Wallet;
    OfflineMatchmakingEntry Matchmaking;
    HeadlessMatchStatisticsTracker Statistics;

private:
    // The game's purchase service over the store bridge of whatever Java VM
    // is installed (none unless InstallDevice: every purchase is refused
    // with Error); made by BindApplicationStandIns only, since the service
    // listens to the store bridge from its making on.
    std::unique_ptr<Orvex::InAppPurchasing::DefaultInAppPurchasesService> store_;
    std::unique_ptr<Match::UIManagerOverlayExit> overlayExit_;
    bool deviceInstalled_ = false;
    bool processSeamsInstalled_ = false;
    Match::IPlayerProfileManager* profiles_ = nullptr;
    Match::IPendingPurchaseSkipList* pendingPurchases_ = nullptr;
};

}  // namespace Corvalis::Headless
