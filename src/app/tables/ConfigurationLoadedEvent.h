#pragma once

// The change notice of the configuration tables, a record of the game's
// event records (published on GlobalEventDispatcher, received by subscribers
// of this exact type). The content-version manager publishes it after new
// configuration content has been installed and the tables reloaded; a
// service that keeps rows, or values taken from rows, subscribes to it and
// reads them again.
namespace Orvex::Corvalis::Events::Configuration {

struct ConfigurationLoadedEvent {};

}  // namespace Orvex::Corvalis::Events::Configuration
