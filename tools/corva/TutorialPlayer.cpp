/*
 * Follows the running tutorial by comparing its id with the one kept from the last Step, reporting
 * the old sequence's end and the new one's start before looking at a button. The awaited button is
 * noted on one frame and tapped on a later one. Losing the button or changing sequence starts that
 * wait over.
 */
#include "TutorialPlayer.h"

#include <ostream>

#include "core/util/EngineExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "services/SaveData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/OverlayStepRoutine.h"

namespace Corvalis::Client {

bool TutorialPlayer::TakesTaps(const Platform::Button& button) {
    if (!button.IsActiveAndEnabled() || !button.Interactable()) return false;
    for (const Platform::GameObject* at = button.GetGameObject(); at != nullptr; at = at->Parent()) {
        const auto* group = at->GetComponent<Platform::CanvasGroup>();
        if (group == nullptr) continue;
        if (!group->Interactable()) return false;
        // This group's own refusal was checked first; groups further up no longer matter.
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

void TutorialPlayer::Step() {
    Tutorial::TutorialManager* manager = Tutorial::TutorialManager::Instance();
    if (manager == nullptr) return;
    const std::string now = manager->RunningTutorialId();
    if (now != running) {
        if (!running.empty()) {
            // Completion is asked for the old id, so this must run before running is overwritten.
            const bool done = Services::TutorialData::IsFTUEComplete(running);
            if (done) ++completed;
            out << "tutorial " << running << (done ? " completed" : " stopped") << std::endl;
        }
        running = now;
        awaited = nullptr;
        tappedAt = -1;
        if (!running.empty()) out << "tutorial " << running << " start" << std::endl;
    }
    if (running.empty()) return;

    const std::int64_t frame = Platform::Time::FrameCount();
    Platform::Button* button = Tutorial::OverlayStepRoutine::AwaitedButton();
    if (button == nullptr) {
        awaited = nullptr;
        return;
    }
    if (awaited.Get() != button) {
        // A new wait: seen this frame, tapped from the next one on.
        awaited = button;
        awaitedSince = frame;
        tappedAt = -1;
        return;
    }
    if (awaitedSince >= frame) return;
    // A tap on frame 200 is repeated from frame 230 if the same button is still awaited; -1 means
    // no tap in this wait yet.
    if (tappedAt >= 0 && frame - tappedAt < RetryFrames) return;
    if (!TakesTaps(*button)) return;
    tappedAt = frame;
    ++presses;
    out << "tutorial " << running << " press "
        << Orvex::Core::TransformExtensions::GetPath(button->GetGameObject()) << std::endl;
    finger.Tap(*button->GetGameObject());
}

}  // namespace Corvalis::Client
