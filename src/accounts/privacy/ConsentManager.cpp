/*
 * Answers consent questions from the cached record and passes the player's answer on when the
 * service needs it. SetUserAnswer does not write the cache itself; only SaveConsents does, so the
 * decisions keep following the old record until a successful result is handed there.
 */
#include "accounts/privacy/ConsentManager.h"

namespace Orvex::UserPrivacy {

using ZQServices::ConsentData;
using ZQServices::ConsentState;
using ZQServices::ConsentType;
using ZQServices::FetchConsentResult;

bool ConsentManager::GetTargetedAdsConsent() const {
    const auto cached = Cached();
    return cached != nullptr && cached->consentIsGiven;
}

bool ConsentManager::ShouldAskGDPRConsent() const {
    const auto cached = Cached();
    if (cached == nullptr) return true;
    if (cached->consentIsGiven) return false;
    return cached->shouldAskConsent;
}

bool ConsentManager::ShouldSendConsentToServer(bool userConsent) const {
    const auto cached = Cached();
    // With a cached, answered consent of true and no request to ask, true is not sent again but
    // false is.
    return cached == nullptr || cached->state == ConsentState::NotSeen || cached->shouldAskConsent ||
           cached->consentIsGiven != userConsent;
}

bool ConsentManager::SetUserAnswer(ConsentType consentType, bool value) {
    if (!ShouldSendConsentToServer(value)) return true;
    const bool taken = ZQServices::GDPR::SetUserAnswer(consentType, value);
    ZQServices::GDPR::FetchCurrentConsents(false);
    return taken;
}

void ConsentManager::SaveConsents(FetchConsentResult result, const std::vector<ConsentData>& data) {
    if (result != FetchConsentResult::Success) return;
    const ConsentData* last = nullptr;
    for (const auto& entry : data) {
        if (entry.type == ConsentType::TargetedAds) last = &entry;
    }
    if (last == nullptr) return;
    // Declared before the lock, so after the swap the old record is released only once the mutex
    // is free.
    auto replacement = std::make_shared<const ConsentData>(*last);
    std::lock_guard lock(mutex_);
    cachedConsentData_.swap(replacement);
}

std::shared_ptr<const ConsentData> ConsentManager::Cached() const {
    // The returned pointer keeps its record alive even if SaveConsents swaps in another meanwhile.
    std::lock_guard lock(mutex_);
    return cachedConsentData_;
}

std::optional<ConsentData> ConsentManager::CachedConsentData() const {
    const auto cached = Cached();
    if (cached == nullptr) return std::nullopt;
    return *cached;
}

}  // namespace Orvex::UserPrivacy
