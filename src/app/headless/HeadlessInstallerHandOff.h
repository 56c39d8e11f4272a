#pragma once

#include <memory>
#include <vector>

#include "app/headless/HeadlessStandIns.h"
#include "app/headless/startup/HeadlessStartupServices.h"
#include "app/install/GameInstaller.h"
#include "match/results/RewardsSeams.h"

namespace Corvalis::Headless {

// What a headless program hands the game installer, from the headless
// stand-ins (HeadlessStandIns): the stand-in windows of the registry entries
// whose class is not built yet (InstallStandInWindows), the stand-ins of
// every row whose subsystem a headless program stands in (each bound to the
// seams it fills, with the row's lifetime) and the window seams
// (BindWindowSeams). It also installs the process-wide seams the headless
// windows and the match read (InstallProcessSeams) and takes them away when
// it goes.
//
// The device's stand-ins are installed when the hand-off is made: the
// game's purchase service talks to the scriptable store module through the
// store bridge.
//
// Make it before the installer and keep it until the container's services
// are gone (it owns what they borrow). Main thread, engine running.
class HeadlessInstallerHandOff final : public Install::IGameInstallerHandOff, public HeadlessStandIns {
public:
    HeadlessInstallerHandOff();
    ~HeadlessInstallerHandOff() override;
    HeadlessInstallerHandOff(const HeadlessInstallerHandOff&) = delete;
    HeadlessInstallerHandOff& operator=(const HeadlessInstallerHandOff&) = delete;

    void StandInWindows() override;
    void BindStandIn(const Install::GameBindingRow& row, Platform::DiContainer& container) override;
    void BindSeams(Platform::DiContainer& container) override;
    [[nodiscard]] Orvex::Net::VorlinkCommPlatform NetworkPlatform() override { return Network; }

    // Puts the registered windows' object templates, the tutorial
    // highlight's overlay and the campaigns' offer layouts (injected from the
    // game installer's container) into the addressed assets (initialising
    // them when they are not): after the installer has registered them, and
    // again after each content install.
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

private:
    std::vector<int> standInRows_;
};

}  // namespace Corvalis::Headless
