#include "app/install/GameAnalytics.h"

#include <utility>

#include "analytics/OstrelDatadog.h"
#include "app/tables/DataAssets.h"
#include "core/environment/BuildEnvironmentRouter.h"

namespace Corvalis::Install {

namespace {

const Configuration::CorvaEnvironmentSettings* SelectedSettings() {
    const Orvex::Core::BuildEnvironmentRouter* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    return router != nullptr ? router->Get<Configuration::CorvaEnvironmentSettings>() : nullptr;
}

}  // namespace

std::optional<Orvex::Ostrel::EnvironmentProperties> GameAnalytics::EnvironmentFromSettings() {
    const auto* settings = SelectedSettings();
    if (settings == nullptr || settings->OstrelApiKey().empty()) return std::nullopt;
    return Orvex::Ostrel::EnvironmentProperties(settings->OstrelApiKey(), settings->OstrelHmacKey());
}

std::string GameAnalytics::IntakeDomainSuffixFromSettings() {
    const auto* settings = SelectedSettings();
    return settings != nullptr ? settings->OstrelIntakeDomainSuffix() : std::string();
}

GameAnalytics::GameAnalytics(Orvex::Ostrel::OstrelClient::Services services) {
    if (const auto* settings = SelectedSettings();
        settings != nullptr && !settings->OstrelMetricsEndpoint().empty()) {
        Orvex::Ostrel::OstrelDatadogReporter::Configure(settings->OstrelMetricsEndpoint());
    }
    if (services.IntakeDomainSuffix.empty()) services.IntakeDomainSuffix = IntakeDomainSuffixFromSettings();
    client_ = std::make_unique<Orvex::Ostrel::OstrelClient>(std::move(services));
    Orvex::Ostrel::OstrelClient::SetInstance(client_.get());
    Orvex::PromoSystem::IOstrel::SetInstance(this);
    Commerce::PrizeRoadEventReporter::Install(this);
    if (auto environment = EnvironmentFromSettings()) {
        client_->Setup(std::move(*environment), Orvex::Ostrel::OstrelClient::PendingUserIdTag, "");
        client_->Start();
    }
}

GameAnalytics::~GameAnalytics() {
    Commerce::PrizeRoadEventReporter::Install(nullptr);
    if (Orvex::PromoSystem::IOstrel::Instance() == this) Orvex::PromoSystem::IOstrel::SetInstance(nullptr);
    if (client_->Started()) client_->Stop();
    client_.reset();
}

void GameAnalytics::Queue(const std::string& eventType, const std::string& json) {
    static_cast<void>(client_->Queue(eventType, json));
}

void GameAnalytics::QueuePrizeRoadClick(const Commerce::PrizeRoadClick& event) {
    static_cast<void>(client_->Queue(Commerce::PrizeRoadClick::EventType, event.ToJson()));
}

}  // namespace Corvalis::Install
