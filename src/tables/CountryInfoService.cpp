/*
 * Looks a country up by scanning the registered country collection on each request, then asks the
 * match for its flag. Nothing is cached here.
 */
#include "tables/CountryInfoService.h"

#include "tables/DataAssets.h"

namespace Corvalis::Configuration {

namespace {

// Maps only A to Z, for example 'G' to 'g', independent of the locale; all other bytes pass
// unchanged and must match exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // Equal lengths also keep the index into b in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

CountryInfo* CountryInfoService::FindCountryByCode(const std::string& countryCode) const {
    CountryInfoCollection* countries = CountryInfoCollection::Values();
    if (countries == nullptr) return nullptr;
    for (CountryInfo* country : countries->ItemsOf<CountryInfo>()) {
        if (EqualsIgnoringCase(country->Code(), countryCode)) return country;
    }
    return nullptr;
}

std::shared_ptr<Platform::Assets::LoadedAsset> CountryInfoService::GetCountryFlagByCode(
    const std::string& countryCode) const {
    CountryInfo* country = FindCountryByCode(countryCode);
    return country != nullptr ? country->Flag() : nullptr;
}

}  // namespace Corvalis::Configuration
