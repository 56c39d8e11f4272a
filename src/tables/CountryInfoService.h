#pragma once

#include <memory>
#include <string>

#include "core/runtime/Singleton.h"
#include "platform/assets/AssetTypes.h"

namespace Corvalis::Configuration {

// Finds country flags for the profile displays. One plain instance for the
// process (Singleton); main thread.
class CountryInfo;

class CountryInfoService final : public Orvex::Core::Singleton<CountryInfoService> {
public:
    // The first country, in collection order, whose code equals
    // `countryCode` without regard to ASCII letter case; null when none
    // matches or the content has no country collection.
    [[nodiscard]] CountryInfo* FindCountryByCode(const std::string& countryCode) const;
    // The flag (CountryInfo::Flag) of that country; none without one.
    [[nodiscard]] std::shared_ptr<Platform::Assets::LoadedAsset> GetCountryFlagByCode(
        const std::string& countryCode) const;
};

}  // namespace Corvalis::Configuration
