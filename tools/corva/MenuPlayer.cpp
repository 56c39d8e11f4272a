/*
 * Walks through the stages in order, at most one per step, and stays in a stage until its window
 * or button is ready. TapWhenReady does the waiting for every tap, and `seen` is shared between it
 * and the stages, which read it to tell whether the awaited button has been noted yet.
 */
#include "MenuPlayer.h"

#include <ostream>

#include "TutorialPlayer.h"
#include "core/util/EngineExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/menus/SettingsPopup.h"
#include "windows/profile/ProfileWindow.h"
#include "windows/profile/ProfileWindowTemplates.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/Window.h"

namespace Corvalis::Client {

namespace {

// The button on the child `name` of the open window T's node; null while
// the window or the button is not there.
template <class T>
Platform::Button* ButtonOf(const char* name) {
    // Looked up again at each call, so no raw pointer to a window or button is kept across frames.
    auto* windows = UI::GameUIManager::Instance();
    T* window = windows != nullptr ? windows->GetInstanceFromType<T>() : nullptr;
    Platform::GameObject* node = window != nullptr ? window->GetGameObject()->FindChild(name) : nullptr;
    return node != nullptr ? node->GetComponent<Platform::Button>() : nullptr;
}

// A missing entry counts as closed, also for the stages that wait for a window to close.
bool IsOpen(const UI::Window* entry) { return entry != nullptr && entry->IsOpen(); }

}  // namespace

// Needs two frames at least: a button first seen in frame 100 is tapped in 101 at the earliest.
// Another button, or none, starts the wait over.
bool MenuPlayer::TapWhenReady(Platform::Button* button) {
    if (button == nullptr) {
        seen = nullptr;
        return false;
    }
    const std::int64_t frame = Platform::Time::FrameCount();
    if (seen.Get() != button) {
        seen = button;
        seenAt = frame;
        return false;
    }
    if (seenAt >= frame || !TutorialPlayer::TakesTaps(*button)) return false;
    // Written before the tap, so that whatever the tap sets off can only write after it.
    out << "menus tap " << Orvex::Core::TransformExtensions::GetPath(button->GetGameObject()) << std::endl;
    finger.Tap(*button->GetGameObject());
    // Emptied so that the next stage starts with nothing seen, which its "open" line depends on.
    seen = nullptr;
    return true;
}

bool MenuPlayer::Step() {
    using Templates = UI::MenuAndResultTemplates;
    switch (stage) {
        case Stage::OpenSettings:
            if (TapWhenReady(ButtonOf<UI::MainMenuWindow>(Templates::SettingsButtonName)))
                stage = Stage::CloseSettings;
            break;
        case Stage::CloseSettings: {
            if (!IsOpen(UI::Window::Settings())) break;
            auto* windows = UI::GameUIManager::Instance();
            auto* popup = windows != nullptr ? windows->GetInstanceFromType<UI::SettingsPopup>() : nullptr;
            // Comes before TapWhenReady, which fills `seen` with the exit button; from then on the
            // line is not repeated while that same button is waited for.
            if (seen == nullptr && popup != nullptr) out << "menus open Settings" << std::endl;
            if (TapWhenReady(popup != nullptr ? popup->exitButton.Get() : nullptr))
                stage = Stage::SettingsClosing;
            break;
        }
        case Stage::SettingsClosing:
            // The main menu need not be checked here: the next stage waits by itself until the
            // profile button is there and takes taps.
            if (IsOpen(UI::Window::Settings())) break;
            out << "menus closed Settings" << std::endl;
            stage = Stage::OpenProfile;
            break;
        case Stage::OpenProfile:
            if (TapWhenReady(ButtonOf<UI::MainMenuWindow>(Templates::ProfileButtonName)))
                stage = Stage::CloseProfile;
            break;
        case Stage::CloseProfile: {
            if (!IsOpen(UI::Window::Profile())) break;
            Platform::Button* back = ButtonOf<UI::ProfileWindow>(UI::ProfileWindowTemplates::BackButtonName);
            if (seen == nullptr && back != nullptr) out << "menus open Profile" << std::endl;
            if (TapWhenReady(back)) stage = Stage::ProfileClosing;
            break;
        }
        case Stage::ProfileClosing:
            // Both are needed: with the profile closed but the main menu not open yet, the visit
            // is not over.
            if (IsOpen(UI::Window::Profile()) || !IsOpen(UI::Window::MainMenu())) break;
            out << "menus closed Profile" << std::endl;
            stage = Stage::Done;
            break;
        case Stage::Done:
            break;
    }
    // Already true in the step that reaches Done, and in every later one, which does nothing more.
    return stage == Stage::Done;
}

}  // namespace Corvalis::Client
