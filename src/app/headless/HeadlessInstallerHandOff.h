#pragma once

#include <memory>
#include <vector>

#include "app/headless/HeadlessProcessSeams.h"
#include "app/headless/HeadlessRewards.h"
#include "app/headless/HeadlessServices.h"
#include "app/headless/OfflineServices.h"
#include "app/headless/startup/HeadlessLoadServices.h"
#include "app/headless/startup/HeadlessStartupServices.h"
#include "app/install/GameInstaller.h"
#include "app/install/GameWindows.h"
#include "match/results/RewardsSeams.h"
#include "match/view/CatalogueSounds.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/native/NoServicesNativeDevice.h"
#include "platform/store/FakeInAppPurchasesModule.h"
#include "rewards/prizeroad/PrizeRoadState.h"
#include "windowscore/GameWindowServices.h"

namespace Corvalis::Match {
class UIManagerOverlayExit;
}

namespace Corvalis::Headless {

// The prize road's data without prize-road content (issue 53 brings it): a
// tier needs no points and gives no reward.
class HeadlessPrizeRoadDataProvider final : public Orvex::PrizeRoad::IPrizeRoadDataProvider {
public:
    [[nodiscard]] std::int32_t GetMaxPointsForTier(const std::string&, std::uint32_t) override { return 0; }
    [[nodiscard]] std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> CreateRewardForTier(
        const std::string&, std::uint32_t) override {
        return nullptr;
    }
};

// What a headless program hands the game installer: the stand-in windows of
// the registry entries whose class is not built yet (InstallStandInWindows),
// the stand-ins of every row whose subsystem has not landed (each
// bound to the seams it fills, with the row's lifetime) and the seams of the
// windows and services not built yet. It also installs the process-wide
// seams the headless windows and the match read (InstallProcessSeams) and
// takes them away when it goes.
//
// The phone's native store module is played by the scriptable module inside
// a Java VM of the hand-off's own, installed when the hand-off is made: the
// game's purchase service talks to it through the store bridge. It delivers
// every purchase it accepts at once (a program has no one to pay). The VM is
// lenient: calls of other native modules are accepted and do nothing.
//
// Make it before the installer and keep it until the container's services
// are gone (it owns what they borrow). Main thread, engine running.
class HeadlessInstallerHandOff final : public Install::IGameInstallerHandOff {
public:
    HeadlessInstallerHandOff();
    ~HeadlessInstallerHandOff() override;
    HeadlessInstallerHandOff(const HeadlessInstallerHandOff&) = delete;
    HeadlessInstallerHandOff& operator=(const HeadlessInstallerHandOff&) = delete;

    void StandInWindows() override;
    void BindStandIn(const Install::GameBindingRow& row, Platform::DiContainer& container) override;
    void BindSeams(Platform::DiContainer& container) override;
    [[nodiscard]] Orvex::Net::VorlinkCommPlatform NetworkPlatform() override { return Network; }

    // Puts the registered windows' object templates and the tutorial
    // highlight's overlay into the addressed assets (initialising them when
    // they are not): after the installer has registered them, and again after
    // each content install.
    static void InstallWindowTemplates();
    // Once the installer has built the container: the overlay's exit on the
    // window manager, the set break's, the characters' and the match's window
    // seams, the picture fetcher's HTTP client and the buttons' click sound.
    void InstallProcessSeams(Platform::DiContainer& container);

    // The rows the installer handed over, by number, in order.
    [[nodiscard]] const std::vector<int>& StandInRows() const noexcept { return standInRows_; }

    // The sockets of the backend connection (default: the system's, with
    // its trust store).
    Orvex::Net::VorlinkCommPlatform Network;

    Install::GameWindows Windows;
    // The characters' window navigation and upgrade popups, and the rewards
    // window's entry.
    UI::GameWindowServices WindowServices;
    Install::GameSetBreakWindows SetBreakWindows;
    // The ad network the game's ad stack talks to while the process seams
    // are installed.
    HeadlessAdMediationSdk AdNetwork;
    HeadlessPrizeRoadDataProvider PrizeRoadData;
    HeadlessPromoDelegates PromoDelegates;
    Install::GamePrivacyWindows PrivacyWindows;
    OfflineHttpClient Http;
    Match::CatalogueSounds ButtonSounds;
    // The Java VM the store bridge finds, and the store module in it.
    Platform::Java::FakeJavaBridge Java;
    Platform::Store::FakeInAppPurchasesModule StoreModule{Java};
    // The maker's native services libraries, absent: bound while the
    // hand-off lives (it unbinds itself when it goes).
    Platform::Native::NoServicesNativeDevice NativeDevice;

private:
    [[nodiscard]] HeadlessProcessSeams ProcessSeams();

    std::vector<int> standInRows_;
    std::unique_ptr<Match::UIManagerOverlayExit> overlayExit_;
    // The game's profile manager, taken from the container by InstallProcessSeams.
    Match::IPlayerProfileManager* profiles_ = nullptr;
    // The game's pending-purchase skip list, likewise (null when unbound).
    Match::IPendingPurchaseSkipList* pendingPurchases_ = nullptr;
    bool processSeamsInstalled_ = false;
};

}  // namespace Corvalis::Headless
