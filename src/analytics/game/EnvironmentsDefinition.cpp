/*
 * Maps the build environment to an analytics environment name, and that name to a pair of keys. A
 * caller passes the result of CurrentAnalyticsEnvironment to GetEnvironmentProperties. Nothing is
 * cached, so a call sees the router or the selected settings as they are at that moment.
 */
#include "analytics/game/EnvironmentsDefinition.h"

#include "tables/DataAssets.h"

namespace Orvex::Ostrel {

std::optional<EnvironmentProperties> EnvironmentsDefinition::GetEnvironmentProperties(
    std::string_view environment) {
    const auto* settings = Corvalis::Configuration::CorvaEnvironmentSettings::Selected();
    if (settings == nullptr) return std::nullopt;
    if (environment == Production) {
        if (settings->OstrelProductionApiKey().empty()) return std::nullopt;
        return EnvironmentProperties(settings->OstrelProductionApiKey(), settings->OstrelProductionHmacKey());
    }
    if (environment == Staging) {
        if (settings->OstrelStagingApiKey().empty()) return std::nullopt;
        return EnvironmentProperties(settings->OstrelStagingApiKey(), settings->OstrelStagingHmacKey());
    }
    return std::nullopt;
}

std::string_view EnvironmentsDefinition::AnalyticsEnvironmentOf(
    Core::BuildEnvironment buildEnvironment) noexcept {
    // Whatever is not Production falls to "staging", so a newly added build environment would
    // report there until it gets a case of its own.
    return buildEnvironment == Core::BuildEnvironment::Production ? Production : Staging;
}

std::string_view EnvironmentsDefinition::CurrentAnalyticsEnvironment() {
    const Core::BuildEnvironmentRouter* router = Core::BuildEnvironmentRouter::Instance();
    return AnalyticsEnvironmentOf(router != nullptr ? router->BuildEnvironment()
                                                    : Core::BuildEnvironment::Development);
}

}  // namespace Orvex::Ostrel
