#pragma once

#include <string_view>

#include "windows/menus/EnvironmentSelectorWindow.h"

namespace Orvex::Net {
class VorlinkComm;
}

namespace Corvalis::Install {

// The environment selector's accept over what the start-up really uses:
// the configuration source of the next configuration load (the
// configuration load state's bundled-configuration flag) and the endpoint
// of the game's one backend connection (a new TLS channel, the old one
// closed). Only an endpoint that one of the build-environment router's
// configured environments names is used: any other text, a configured
// endpoint that is not a valid address, or no router leaves the connection
// as it is, with a log line. The connection is borrowed and outlives this.
// Main thread.
class GameEnvironmentSelection final : public UI::IEnvironmentSelection {
public:
    static constexpr const char* UnconfiguredEndPointWarning =
        "The environment selector asked for a backend endpoint no configured environment names; "
        "the backend connection is left as it is.";
    static constexpr const char* InvalidEndPointWarning =
        "The selected environment's backend endpoint is not a valid address; "
        "the backend connection is left as it is.";

    explicit GameEnvironmentSelection(Orvex::Net::VorlinkComm& connection) noexcept
        : connection_(connection) {}

    void SetUseBundledConfiguration(bool useBundled) override;
    void SetBackendEndPoint(std::string_view endpoint) override;

private:
    Orvex::Net::VorlinkComm& connection_;
};

}  // namespace Corvalis::Install
