#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "TutorialGameFixture.h"
#include "match/hud/Overlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/routines/Coroutine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "simulation/abilities/AbilityState.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windowscore/Fade.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/Window.h"

namespace TutorialTest {

using Corvalis::UI::Window;

// Runs routines as a step would, on a node of its own.
class RoutineHost final : public Platform::Component {};

// The tutorial game with the windows the tutorial's toolbox opens (the fade,
// the overlay, the match-side windows) and a host node running routines.
class Toolbox : public TutorialGame {
protected:
    Toolbox() {
        // The windows the toolbox opens: the fade (an image over everything),
        // the overlay closing its own layer, and the match-side windows.
        (void)Orvex::UI::UIType::Of<Corvalis::UI::Fade>();
        (void)Orvex::UI::UIType::Of<M::Overlay>();
        Corvalis::UI::GameWindowTemplates::RegisterTemplate("Windows/Fade", [](Platform::GameObject& root) {
            root.AddComponent<Platform::Canvas>();
            root.AddComponent<Platform::CanvasGroup>();
            auto* fade = root.AddComponent<Corvalis::UI::Fade>();
            fade->image = root.AddComponent<Platform::Image>();
        });
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            "Windows/Overlay", [this](Platform::GameObject& root) {
                M::Overlay::BuildTemplate(root);
                root.GetComponent<M::Overlay>()->windowExit = overlayExit.get();
            });
        Corvalis::UI::MatchWindowTemplates::Register();
        host = Platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    }
    void SetUp() override {
        TutorialGame::SetUp();
        overlayExit = std::make_unique<M::UIManagerOverlayExit>(ui.Manager(),
                                                                static_cast<int>(Window::Overlay()->layer));
        Corvalis::UI::GameWindowTemplates::InstallCatalog();
    }
    void TearDown() override {
        Platform::Time::SetTimeScale(1);
        TutorialGame::TearDown();
    }

    Platform::Coroutine Start(Platform::Enumerator routine) {
        return host->StartCoroutine(std::move(routine));
    }
    // Runs the routine to its end; the frames it took (-1: not within `maxFrames`).
    int FramesOf(Platform::Enumerator routine, int maxFrames = 500) {
        Platform::Coroutine run = Start(std::move(routine));
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frames(1);
            if (run.IsDone()) return frame;
        }
        return -1;
    }
    // Starts both in the same frame and runs until both ended; their frames.
    std::pair<int, int> FramesOfBoth(Platform::Enumerator first, Platform::Enumerator second) {
        Platform::Coroutine a = Start(std::move(first));
        Platform::Coroutine b = Start(std::move(second));
        int doneA = -1;
        int doneB = -1;
        for (int frame = 1; frame <= 500 && (doneA < 0 || doneB < 0); ++frame) {
            Frames(1);
            if (doneA < 0 && a.IsDone()) doneA = frame;
            if (doneB < 0 && b.IsDone()) doneB = frame;
        }
        return {doneA, doneB};
    }
    Corvalis::UI::Fade* OpenFade() { return Window::GetOpenInstance<Corvalis::UI::Fade>(); }
    AbilitySystem::AbilityState& Ability(int player) {
        return *GameStateExtensions::GetPlayerState(State(), player).AbilityState();
    }

    std::unique_ptr<M::UIManagerOverlayExit> overlayExit;
    RoutineHost* host = nullptr;
};

// The toolbox over a prepared tutorial match.
class MatchToolbox : public Toolbox {
protected:
    void SetUp() override {
        Toolbox::SetUp();
        windows.open = false;  // the match stays prepared until a test plays it
        StartMatch();
    }
};

}  // namespace TutorialTest
