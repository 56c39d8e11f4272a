#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/UIHarness.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/Window.h"

namespace CorvaTest {

// The game's window manager on the manual clock, for tests of the game's
// windows: a UIHarness over the game's layers with the bundled window
// registry and popup skins loaded from `contentDir` (its DataAssets folder),
// this library's window templates registered, and the helpers that drive
// windows as a player would. Register the entries (RegisterEntries) and any
// test windows (Register<T>), then Initialize. Needs a live engine (an
// EngineTest fixture); create it after the engine.
class GameWindowHarness
    : public UIHarness<Corvalis::UI::GameUILayers, Corvalis::UI::GameUIGroups, Corvalis::UI::GameUIManager> {
public:
    explicit GameWindowHarness(const std::filesystem::path& contentDir) {
        Corvalis::UI::Window::RegisterTypes();
        Corvalis::UI::GenericPopupSkin::RegisterTypes();
        Corvalis::UI::GameWindowTemplates::Register();
        const std::filesystem::path assets = contentDir / "DataAssets";
        EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(assets / "Windows.json"));
        EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(assets / "GenericPopupSkins.json"));
    }

    // Registers every entry of the registry whose class is known, as the
    // game installer does.
    void RegisterEntries() { (void)Corvalis::UI::Window::RegisterUIs(GetSetup()); }

    // Opens an entry's window (pushed, or replacing the top of its layer)
    // and pumps until the manager is idle.
    bool Open(const Corvalis::UI::Window& entry, bool replaceTop = false) {
        auto request = replaceTop ? entry.ReplaceTopAsync() : entry.EnterAsync(false);
        return PumpUntilIdle() && request.IsCompletedSuccessfully();
    }

    // Pumps until `task` completes and the manager is idle again; whether
    // the task succeeded.
    template <class R>
    bool Settle(const Platform::Task<R>& task) {
        return PumpUntilDone(task) && PumpUntilIdle() && task.IsCompletedSuccessfully();
    }

    // The phone's back button: one frame with it down, then until idle.
    bool PressBack() {
        Platform::Engine::Current().App().platform = Platform::RuntimePlatform::Android;
        Platform::Input::PressKey(Platform::KeyCode::Escape);
        Platform::Engine::Current().RunFrame(FrameSeconds);
        return PumpUntilIdle();
    }

    // Taps a button as a player would: only an active, enabled and
    // interactable button acts. Whether it was shown; then until idle.
    bool Click(Platform::Button* button) {
        if (button == nullptr || !button->IsActiveAndEnabled()) return false;
        button->Click();
        return PumpUntilIdle();
    }
};

}  // namespace CorvaTest
