#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/OstrelClient.h"
#include "commerce/promo/PrizeRoadEventReporter.h"
#include "promo/engine/OstrelAnalyticsDelegate.h"
#include "windows/menus/AccountWindowSeams.h"

namespace Platform {
class DiContainer;
}

namespace Corvalis::Install {

// The in-house analytics client as the game binds it: made with the
// selected build environment's intake settings (CorvaEnvironmentSettings:
// the keys of the build's analytics environment, see
// Orvex::Ostrel::EnvironmentsDefinition, "ostrelIntakeDomainSuffix" and,
// when set, "ostrelIntakeEndpoint" in place of the address they make; the
// library's metrics go to its "ostrelMetricsEndpoint" when set), installed as
// the process's client, as the promotion engine's client and as the prize
// road's analytics for as long as this object lives.
//
// While no session has named the user, the client is set up with the pending
// user id: events queue (and reach the queue file when it stops) and nothing
// is sent until a session sets the real user id. Without keys in the
// settings the client is left unset, so every event is refused with its log.
//
// The game installer's container owns the one instance (made when the
// container finishes building); destroying it stops the client, which
// writes the queue file, and uninstalls it. Main thread.
class GameAnalytics final : public Orvex::PromoSystem::IOstrel, public Commerce::IPrizeRoadAnalytics {
public:
    // `services` as the program runs (default: the process HTTP client and
    // timer, the engine's data folder); the intake domain suffix is taken
    // from the settings when `services` has none.
    explicit GameAnalytics(Orvex::Ostrel::OstrelClient::Services services = {});
    ~GameAnalytics() override;
    GameAnalytics(const GameAnalytics&) = delete;
    GameAnalytics& operator=(const GameAnalytics&) = delete;

    void Queue(const std::string& eventType, const std::string& json) override;
    void QueuePrizeRoadClick(const Commerce::PrizeRoadClick& event) override;

    [[nodiscard]] Orvex::Ostrel::OstrelClient& Client() noexcept { return *client_; }

    // The intake keys of the selected build environment's analytics
    // environment; nothing when the settings carry no API key for it.
    [[nodiscard]] static std::optional<Orvex::Ostrel::EnvironmentProperties> EnvironmentFromSettings();
    // The selected environment's intake domain suffix (empty without settings).
    [[nodiscard]] static std::string IntakeDomainSuffixFromSettings();

private:
    std::unique_ptr<Orvex::Ostrel::OstrelClient> client_;
};

// The account windows' analytics seams: actions run once the analytics
// client has been set up for a session (BrelmontOstrelInitializer), and the
// privacy-consent clicks reported through the game's event factory. They hold
// nothing; main thread.
class GameAnalyticsInitializer final : public UI::IAnalyticsInitializer {
public:
    void AddOnInitializeEvent(std::function<void()> action) override;
};

class GamePrivacyConsentReporter final : public UI::IPrivacyConsentReporter {
public:
    void ReportPrivacyPolicyConsent(const std::string& step, const std::string& clickResult,
                                    const std::string& context) override;
};

// Binds the analytics set-up per session: the node "BrelmontOstrelInitializer"
// (kept across scene loads, destroyed with the container; the engine owns it)
// with the initializer and the external-id reporter over the container's
// backend connection and social services manager, made when the container
// finishes building (before any session is asked for); and the account
// windows' two analytics seams.
void BindGameAnalyticsSetup(Platform::DiContainer& container);

}  // namespace Corvalis::Install
