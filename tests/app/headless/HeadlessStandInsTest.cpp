/*
 * Checks who owns the process-wide seams while a HeadlessStandIns object is alive and after it is
 * gone. One test installs the seams, removes them by call, installs them again and then destroys
 * the object, reading the global accessors after each step. The other shows that the store
 * listener, the purchase service and the wallet are filled by binding to a container, not by
 * construction. Both read process-wide state, so a registration left behind by one test could
 * change what the next one sees.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/headless/HeadlessStandIns.h"
#include "characters/CharacterServices.h"
#include "characters/PresentationServices.h"
#include "match/driver/MatchSeams.h"
#include "monetization/purchases/InAppPurchasesBindings.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/di/DiContainer.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "support/CoreFixture.h"
#include "support/FakeStartupSeams.h"
#include "ui/widgets/BindActionToButton.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/QbxHolders.h"

namespace {

using Corvalis::Headless::HeadlessStandIns;
using Corvalis::Match::MatchServices;
using Orvex::InAppPurchasing::InAppPurchasesBindings;
using Orvex::InAppPurchasing::InAppPurchasesService;

using HeadlessStandInsTest = CorvaTest::CoreTest;

// Whether every process-wide seam the stand-ins fill is theirs (true) or
// none of them is (false).
void ExpectProcessSeams(HeadlessStandIns& standIns, CorvaTest::FakePlayerProfileManager* profiles,
                        bool installed) {
    // Compared as the seam's own type: a stand-in is one base of its class.
    auto expect = [installed](auto* current, auto* stand, const char* seam) {
        // WindowServices fills two seams of different types, so the cast picks the matching base
        // pointer for each comparison.
        auto* own = static_cast<decltype(current)>(stand);
        if (installed) {
            EXPECT_EQ(current, own) << seam;
        } else {
            EXPECT_NE(current, own) << seam;
        }
    };
    expect(&Platform::Ads::AdMediation::Current(), &standIns.AdNetwork, "ad network");
    expect(MatchServices::Current().ProfileManager, profiles, "profile manager");
    expect(::Gameplay::Phases::ISetBreakWindows::Current(), &standIns.SetBreakWindows, "set-break windows");
    expect(Orvex::UI::IButtonClickSound::Current(), &standIns.ButtonSounds, "click sound");
    expect(Corvalis::Characters::PresentationServices::Current().Windows, &standIns.WindowServices,
           "window navigation");
    expect(Corvalis::Characters::CharacterServices::Current().Popups, &standIns.WindowServices,
           "upgrade popups");
    expect(MatchServices::Current().Windows, &standIns.Windows, "match windows");
}

TEST_F(HeadlessStandInsTest, TheProcessSeamsAreTheirsUntilRemovedOrUntilTheyGo) {
    CorvaTest::FakePlayerProfileManager profiles;
    // The optional lets the test end the object's lifetime with reset() and go on to inspect the
    // globals.
    std::optional<HeadlessStandIns> standIns(std::in_place);
    standIns->InstallProcessSeams(&profiles, nullptr);
    ExpectProcessSeams(*standIns, &profiles, true);
    standIns->RemoveProcessSeams();
    // The profile manager is borrowed: it must not stay installed once the
    // stand-ins no longer hold it.
    ExpectProcessSeams(*standIns, &profiles, false);

    // Installed again with no removal after it, so that destruction alone has to clear the seams.
    standIns->InstallProcessSeams(&profiles, nullptr);
    // Taken before reset(), since the member can't be reached through an empty optional;
    // afterwards the pointer is only compared, not dereferenced.
    Platform::Ads::IAdMediationSdk* network = &standIns->AdNetwork;
    standIns.reset();
    // Current() yields a reference here, so the check is for a different object, not for null.
    EXPECT_NE(&Platform::Ads::AdMediation::Current(), network);
    EXPECT_EQ(MatchServices::Current().ProfileManager, nullptr);
    EXPECT_EQ(MatchServices::Current().Windows, nullptr);
    EXPECT_EQ(::Gameplay::Phases::ISetBreakWindows::Current(), nullptr);
}

TEST_F(HeadlessStandInsTest, OnlyTheApplicationsStandInsListenToTheStoreAndTheyLeaveWithThem) {
    // The whole client's purchase service listens to the store bridge; the
    // stand-ins a program does not bind must not take that over.
    std::optional<HeadlessStandIns> standIns(std::in_place);
    EXPECT_EQ(InAppPurchasesBindings::sListener(), nullptr);
    EXPECT_EQ(InAppPurchasesService::Implementation(), nullptr);

    Platform::DiContainer container;
    standIns->BindApplicationStandIns(container);
    auto& store = container.Resolve<Orvex::InAppPurchasing::IInAppPurchasesService>();
    // The container and the static accessor must lead to the same service object.
    EXPECT_EQ(InAppPurchasesService::Implementation(), &store);
    EXPECT_NE(InAppPurchasesBindings::sListener(), nullptr);
    EXPECT_EQ(Orvex::Qbx::Wallet::Implementation(), &standIns->Wallet);

    standIns.reset();
    EXPECT_EQ(InAppPurchasesBindings::sListener(), nullptr);
    EXPECT_EQ(InAppPurchasesService::Implementation(), nullptr);
    EXPECT_EQ(Orvex::Qbx::Wallet::Implementation(), nullptr);
}

}  // namespace
