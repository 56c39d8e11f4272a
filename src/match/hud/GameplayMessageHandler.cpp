/*
 * Shows timed text on a banner and decides whether a new message may replace the current one. Both
 * ways of showing text restart the animation and then go through SetFloatingText, which records
 * the priority and the end time. Later requests are tested against those two values, and Update
 * uses the end time to hide the banner.
 */
#include "match/hud/GameplayMessageHandler.h"

#include <array>

#include "core/localization/LocalizationService.h"
#include "core/localization/TextFormat.h"
#include "match/hud/InGameMessage.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"

namespace Corvalis::Match {

void GameplayMessageHandler::Start() {
    animator = Platform::Handle<Platform::Animator>(
        GetGameObject()->GetComponentInChildren<Platform::Animator>(true));
    HideText();
}

void GameplayMessageHandler::Update() {
    Platform::GameObject* banner = floatingText.Get();
    // The active test stops an expired banner from being hidden again on every frame.
    if (banner != nullptr && banner->ActiveSelf() && Platform::Time::UnscaledTime() >= stopShowingTime) {
        HideText();
    }
}

void GameplayMessageHandler::ShowInGameMessage(const InGameMessage* message, std::int32_t priority,
                                               const std::optional<std::string>& argument) {
    if (message == nullptr) return;
    // Equal priority loses: while a message of priority 5 is showing, another 5 is dropped and a 6
    // replaces it.
    if (HasOngoingDisplay() && lastPriority >= priority) return;
    std::string text = Orvex::Localization::LocalizationService::GetLocalizedText(message->messageText);
    if (argument && !argument->empty()) {
        const std::array<Orvex::Localization::FormatArgument, 1> args{*argument};
        auto formatted = Orvex::Localization::TextFormat::Format(text, args);
        // When formatting yields no text, the unformatted localized text stays in place.
        if (formatted.text) text = std::move(*formatted.text);
    }
    ResetAnimation();
    SetFloatingText(text, priority, message->duration);
}

void GameplayMessageHandler::ShowTextBanner(const std::string& text, float seconds, std::int32_t priority) {
    ResetAnimation();
    SetFloatingText(text, priority, seconds);
}

// The same rule as the early return in ShowInGameMessage, offered as a query that changes nothing.
bool GameplayMessageHandler::CanDisplayNewMessage(std::int32_t priority) const {
    return !HasOngoingDisplay() || lastPriority < priority;
}

bool GameplayMessageHandler::HasOngoingDisplay() const {
    return Platform::Time::UnscaledTime() < stopShowingTime;
}

void GameplayMessageHandler::HideText() {
    if (auto* text = header.Get()) text->SetText("");
    if (auto* banner = floatingText.Get()) banner->SetActive(false);
}

void GameplayMessageHandler::ResetAnimation() {
    Platform::Animator* banner = animator.Get();
    if (banner == nullptr) return;
    banner->Rebind();
    // A zero-length step applies the rebound starting pose at once without advancing the
    // animation.
    banner->Update(0);
}

void GameplayMessageHandler::SetFloatingText(const std::string& text, std::int32_t priority, float duration) {
    if (auto* target = header.Get()) target->SetText(text);
    lastPriority = priority;
    if (auto* banner = floatingText.Get()) banner->SetActive(true);
    // Counted from now, so a replacement gets its full duration: shown at 10 s for 3 s, it expires
    // at 13 s.
    stopShowingTime = Platform::Time::UnscaledTime() + duration;
}

const std::string& GameplayMessageHandler::HeaderText() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no header.
    static const std::string empty;
    const Platform::TextComponentBase* text = header.Get();
    return text != nullptr ? text->GetText() : empty;
}

}  // namespace Corvalis::Match
