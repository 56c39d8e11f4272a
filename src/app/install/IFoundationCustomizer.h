#pragma once

#include <memory>

#include "core/config/IConfigurationLoader.h"

namespace Corvalis::Install {

// What a game may change of the foundation's start-up: the configuration
// loader the initialising state installs. Bound by the root installer
// (FoundationDefaultCustomizer) unless the game binds its own first.
class IFoundationCustomizer {
public:
    virtual ~IFoundationCustomizer() = default;
    // A new loader; called once, on the main thread, by the initialising state.
    [[nodiscard]] virtual std::shared_ptr<Orvex::Configuration::IConfigurationLoader>
    CreateConfigLoader() = 0;
};

// The JSON loader reading the table files as addressed text assets under
// "Configurations".
class FoundationDefaultCustomizer final : public IFoundationCustomizer {
public:
    [[nodiscard]] std::shared_ptr<Orvex::Configuration::IConfigurationLoader> CreateConfigLoader() override;
};

}  // namespace Corvalis::Install
