/*
 * Finds the login window anew at each step and taps its guest button once per try. `tapped` splits
 * the work: before a tap only the button's readiness counts, after it the window must first have
 * been covered and come back.
 */
#include "LoginPlayer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "windows/menus/LoginWindow.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/Window.h"

namespace Corvalis::Client {

bool LoginPlayer::Step() {
    auto* manager = UI::GameUIManager::Instance();
    UI::Window* entry = manager != nullptr ? UI::Window::Login() : nullptr;
    if (entry == nullptr || !entry->IsOpen()) return false;
    UI::LoginWindow* window = manager->GetInstanceFromType<UI::LoginWindow>();
    if (window == nullptr) return false;
    const std::int64_t frame = Platform::Time::FrameCount();
    // `covered` and `onTopSince` need no reset here: they are read only after a tap, and each tap
    // resets them.
    if (seen.Get() != window) {
        seen = Platform::Handle<UI::LoginWindow>(window);
        seenFrame = frame;
        tapped = false;
        return false;
    }
    if (seenFrame >= frame) return false;
    if (tapped) {
        // Another try only after this one visibly ended: the window was
        // covered and is the top window again (the decoration behind a
        // match does not count), for a moment.
        const bool onTop = manager->GetTopMostInstance({UI::GameUILayers::Decorative}) == window;
        if (!onTop) {
            covered = true;
            // Being covered again restarts the pause: on top at 10.0, covered at 10.3 and back at
            // 11.0 allows the next tap from 11.5, not 10.5.
            onTopSince = -1;
            return false;
        }
        if (!covered) return false;
        const double now = Platform::Time::RealtimeSinceStartupAsDouble();
        if (onTopSince < 0) onTopSince = now;
        if (now - onTopSince < RetryPauseSeconds) return false;
    }
    Platform::Button* guest = window->guestButton.Get();
    const Platform::CanvasGroup* group = window->GetGameObject()->GetComponent<Platform::CanvasGroup>();
    if (guest == nullptr || !guest->IsActiveAndEnabled() || !guest->Interactable()) return false;
    if (group != nullptr && !group->Interactable()) return false;
    tapped = true;
    covered = false;
    onTopSince = -1;
    ++guestTaps;
    finger.Tap(*guest->GetGameObject());
    return true;
}

}  // namespace Corvalis::Client
