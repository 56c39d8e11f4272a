/*
 * Looks the open deletion popup up afresh at every step and answers it with at most one tap. The
 * state kept between steps belongs to one popup instance: the step that first sees it resets that
 * state, a later one taps a cancel button, and the close control follows once the cancel has had
 * its time. A condition that is not met yet gives Tap::None, and the next step tries again.
 */
#include "AccountDeletionPlayer.h"

#include <chrono>

#include "accounts/deletion/AccountDeletion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "windows/menus/AccountDeletionPopup.h"
#include "windows/menus/AccountWindowTemplates.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/Window.h"

namespace Corvalis::Client {

namespace {

bool CanTap(const Platform::Button* button) {
    return button != nullptr && button->IsActiveAndEnabled() && button->Interactable();
}

// The first active panel in the popup's own order decides; nullopt when none is active.
std::optional<States::AccountDeletionPanel> ShownPanel(const UI::AccountDeletionPopup& popup) {
    for (const auto& stage : popup.panels) {
        const UI::AccountDeletionPanelBase* panel = stage.Get();
        if (panel != nullptr && panel->panel != nullptr && panel->panel->ActiveSelf()) return panel->Stage();
    }
    return std::nullopt;
}

}  // namespace

AccountDeletionPlayer::Tap AccountDeletionPlayer::Step() {
    auto* manager = UI::GameUIManager::Instance();
    UI::Window* entry = manager != nullptr ? UI::Window::AccountDeletionPopup() : nullptr;
    if (entry == nullptr || !entry->IsOpen()) return Tap::None;
    UI::AccountDeletionPopup* popup = manager->GetInstanceFromType<UI::AccountDeletionPopup>();
    if (popup == nullptr) return Tap::None;
    const std::int64_t frame = Platform::Time::FrameCount();
    // A popup that replaced the tapped one starts over here too. tappedPanel is left alone, so it
    // still tells of the last tap.
    if (seen.Get() != popup) {
        seen = Platform::Handle<UI::AccountDeletionPopup>(popup);
        seenFrame = frame;
        cancelledAt.reset();
        closed = false;
        return Tap::None;
    }
    if (closed || seenFrame >= frame) return Tap::None;
    const Platform::CanvasGroup* group = popup->GetGameObject()->GetComponent<Platform::CanvasGroup>();
    if (group != nullptr && !group->Interactable()) return Tap::None;
    const double now = Platform::Time::GameTimeAsDouble();
    if (!cancelledAt.has_value()) {
        // Takes the first cancel button that can be tapped. When there is none, cancelledAt stays
        // empty and control falls through to the close control without any wait.
        for (const auto& cancel : popup->cancelDeletionButtons) {
            if (!CanTap(cancel.Get())) continue;
            cancelledAt = now;
            // Read before the tap, which may itself change the panel shown.
            tappedPanel = ShownPanel(*popup);
            finger.Tap(*cancel->GetGameObject());
            return Tap::Cancel;
        }
    } else {
        // The cancel request has had its time to settle.
        const double timeout =
            std::chrono::duration<double>(Orvex::UserPrivacy::AccountDeletion::PlinthRequestTimeout).count();
        if (now - *cancelledAt <= timeout) return Tap::None;
    }
    Platform::GameObject* close =
        popup->GetGameObject()->FindChild(UI::AccountWindowTemplates::AccountDeletionCloseButton);
    const Platform::Button* button = close != nullptr ? close->GetComponent<Platform::Button>() : nullptr;
    if (!CanTap(button)) return Tap::None;
    closed = true;
    tappedPanel = ShownPanel(*popup);
    finger.Tap(*close);
    return Tap::Close;
}

}  // namespace Corvalis::Client
