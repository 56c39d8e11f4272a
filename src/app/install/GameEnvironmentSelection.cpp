/*
 * Applies the environment selector's choices: the bundled-configuration flag goes straight to the
 * load state, while an endpoint must match a configured environment before the connection sees it.
 */
#include "app/install/GameEnvironmentSelection.h"

#include <algorithm>
#include <vector>

#include "app/states/startup/ConfigurationLoadState.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "net/backend/VorlinkComm.h"
#include "net/transport/EndpointUri.h"
#include "platform/log/Log.h"

namespace Corvalis::Install {

namespace {

// Whether one of the router's environments has `endpoint` as its backend endpoint.
bool IsConfiguredEndPoint(std::string_view endpoint) {
    const Orvex::Core::BuildEnvironmentRouter* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    // The empty check matters: an environment with an empty endpoint would otherwise match empty
    // text.
    if (router == nullptr || endpoint.empty()) return false;
    const std::vector<Orvex::Core::BuildEnvironmentSettings*> settings = router->SettingsArray();
    // The comparison is exact, so "host:443" does not match "Host:443" or "host".
    return std::ranges::any_of(
        settings, [endpoint](const Orvex::Core::BuildEnvironmentSettings* environment) {
            return environment != nullptr && environment->NetworkSettings().VorlinkEndpoint() == endpoint;
        });
}

}  // namespace

void GameEnvironmentSelection::SetUseBundledConfiguration(bool useBundled) {
    States::ConfigurationLoadState::SetUseBundledConfiguration(useBundled);
}

void GameEnvironmentSelection::SetBackendEndPoint(std::string_view endpoint) {
    // Being configured does not prove that the text parses, hence the second check below.
    if (!IsConfiguredEndPoint(endpoint)) {
        Platform::Log::Warning(UnconfiguredEndPointWarning);
        return;
    }
    // Only a malformed address is turned into a warning; any other exception reaches the caller.
    try {
        connection_.SetEndPoint(endpoint);
    } catch (const Orvex::Net::UriFormatException&) {
        // The endpoint is parsed before anything changes.
        Platform::Log::Warning(InvalidEndPointWarning);
    }
}

}  // namespace Corvalis::Install
