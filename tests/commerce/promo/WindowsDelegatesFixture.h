/*
 * Extends the delegates' fixture with a window manager harness, so that tests can drive code that
 * opens shop popups and then fetch the pending-purchase popup to inspect it.
 */
#pragma once

#include "DelegatesFixture.h"
#include "platform/engine/GameObject.h"
#include "support/FakeShopSeams.h"
#include "support/GameWindowHarness.h"
#include "windows/menus/CorvaPendingPurchasePopup.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/Window.h"

namespace DelegatesTest {

// The delegates' fixture with the game's window manager: the bundled window
// registry and the shop's popups, their services faked.
class WindowsDelegatesTest : public DelegatesTest {
protected:
    WindowsDelegatesTest() {
        Corvalis::UI::MenusShopTemplates::Register();
        Platform::DiContainer& c = ui.Container();
        // The container receives addresses of fixture members, and the three bindings are in place
        // before the window entries are registered and initialized.
        c.Bind<Corvalis::UI::IHeartbeatTimeout>().FromInstance(&heartbeat);
        c.Bind<Corvalis::UI::IPendingPurchaseHandler>().FromInstance(&handler);
        c.Bind<Corvalis::UI::IPendingTransactionStarter>().FromInstance(&starter);
        ui.RegisterEntries();
        ui.Initialize();
    }

    [[nodiscard]] Corvalis::UI::CorvaPendingPurchasePopup* PendingPopup() {
        return ui.Manager().GetInstanceFromType<Corvalis::UI::CorvaPendingPurchasePopup>();
    }

    // The fakes are declared before the harness, so they are destroyed after it and the addresses
    // bound in its container stay valid throughout its lifetime.
    CorvaTest::FakeHeartbeatTimeout heartbeat;
    CorvaTest::FakePendingPurchaseHandler handler;
    CorvaTest::FakePendingTransactionStarter starter;
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
};

}  // namespace DelegatesTest
