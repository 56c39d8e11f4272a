#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "accounts/privacy/GDPR.h"

namespace Orvex::UserPrivacy {

// The cached targeted-ads consent of the privacy service and the decisions
// made from it. The cache is empty until a successful fetch delivers a
// targeted-ads entry and is never emptied again; privacy-policy entries are
// not kept.
//
// SaveConsents may run on the native library's thread while the main thread
// reads: the cache is one immutable record whose pointer is swapped as a
// whole (under a lock held only for the swap or the copy of the pointer), so
// a reader sees the old or the new record, never a mix, and each decision
// reads one record. Every other call is main-thread only.
class ConsentManager {
public:
    ConsentManager() = default;
    ConsentManager(const ConsentManager&) = delete;
    ConsentManager& operator=(const ConsentManager&) = delete;

    // The cached consentIsGiven; false while nothing is cached.
    [[nodiscard]] bool GetTargetedAdsConsent() const;
    // Nothing cached: ask. Consent given: do not ask. Consent not given: as
    // the service's shouldAskConsent says.
    [[nodiscard]] bool ShouldAskGDPRConsent() const;
    // False only when the service already holds exactly this answer and asks
    // for nothing: something is cached, its state is not NotSeen, it does not
    // ask, and its consent equals `userConsent`.
    [[nodiscard]] bool ShouldSendConsentToServer(bool userConsent) const;
    // Sends the answer when it is due (then refetches the consents, whose
    // answer refreshes the cache) and returns whether the bridge took it;
    // true without sending when it is not due.
    bool SetUserAnswer(ZQServices::ConsentType consentType, bool value);
    // With Success, caches the last targeted-ads entry of `data` (if any);
    // anything else leaves the cache as it was. Any thread.
    void SaveConsents(ZQServices::FetchConsentResult result,
                      const std::vector<ZQServices::ConsentData>& data);

    // The cached entry, if any (a copy). Any thread.
    [[nodiscard]] std::optional<ZQServices::ConsentData> CachedConsentData() const;

private:
    [[nodiscard]] std::shared_ptr<const ZQServices::ConsentData> Cached() const;

    mutable std::mutex mutex_;
    std::shared_ptr<const ZQServices::ConsentData> cachedConsentData_;
};

}  // namespace Orvex::UserPrivacy
