#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analytics/IOstrel.h"
#include "core/environment/BuildEnvironmentRouter.h"

namespace Orvex::Ostrel {

// The intake keys of the two analytics environments, "production" and
// "staging". The four values are settings of the build (the selected build
// environment's CorvaEnvironmentSettings: "ostrelProductionApiKey",
// "ostrelProductionHmacKey", "ostrelStagingApiKey", "ostrelStagingHmacKey"),
// never code: the repository's files hold test values and a deployment
// writes the real ones. Main thread (the router's reads are).
class EnvironmentsDefinition {
public:
    static constexpr std::string_view Production = "production";
    static constexpr std::string_view Staging = "staging";

    EnvironmentsDefinition() = delete;

    // The keys of `environment`; nothing for any other name, and nothing
    // when the selected settings are missing or carry no API key for it.
    [[nodiscard]] static std::optional<EnvironmentProperties> GetEnvironmentProperties(
        std::string_view environment);

    // The analytics environment a build environment uses: Development,
    // Testing and Staging use "staging", Production "production".
    [[nodiscard]] static std::string_view AnalyticsEnvironmentOf(
        Core::BuildEnvironment buildEnvironment) noexcept;
    // The analytics environment of the selected build environment ("staging"
    // while no router is loaded).
    [[nodiscard]] static std::string_view CurrentAnalyticsEnvironment();
};

}  // namespace Orvex::Ostrel
