/*
 * Answers generic popups across frames: a popup is first recorded with the frame it was met on,
 * and a later Step clicks its confirm button. Only the last window on each of two layers is
 * considered, so one call answers at most two popups.
 */
#include "PopupPlayer.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopup.h"

namespace Corvalis::Client {

std::vector<std::string> PopupPlayer::Step() {
    std::vector<std::string> answered;
    auto* manager = UI::GameUIManager::Instance();
    if (manager == nullptr) return answered;
    std::erase_if(seen, [](const Seen& entry) { return entry.popup == nullptr; });
    const std::int64_t frame = Platform::Time::FrameCount();
    for (UI::GameUILayers layer : {UI::GameUILayers::Popup, UI::GameUILayers::Critical}) {
        const auto open = manager->GetInstancesOnLayer(layer);
        if (open.empty()) continue;
        auto* popup = dynamic_cast<UI::GenericPopup*>(open.back().Get());
        if (popup == nullptr) continue;
        auto known = std::find_if(seen.begin(), seen.end(),
                                  [popup](const Seen& entry) { return entry.popup.Get() == popup; });
        if (known == seen.end()) {
            seen.push_back({Platform::Handle<UI::GenericPopup>(popup), frame, false});
            continue;
        }
        // A popup recorded on frame 100 can be clicked from frame 101. If its button isn't ready,
        // it stays unanswered and later steps try again.
        if (known->answered || known->frame >= frame) continue;
        Platform::Button* confirm = popup->confirmButton.Get();
        if (confirm != nullptr && confirm->Interactable() && confirm->IsActiveAndEnabled()) {
            // The mark and the title are taken before Click, because the popup's action may close
            // it.
            known->answered = true;
            const Platform::TextComponentBase* title = popup->title.Get();
            answered.push_back(title != nullptr && !title->GetText().empty() ? title->GetText() : "-");
            confirm->Click();
        }
    }
    return answered;
}

}  // namespace Corvalis::Client
