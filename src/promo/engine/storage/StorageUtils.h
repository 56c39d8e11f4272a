#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvex::PromoSystem {

// Where the promotion records go: the persistence service's user scope,
// under the user id of the persistence hook (PersistenceDelegate.UserId).
// The default hook gives none, so the service files a record under the
// signed-in user's id at the moment of the call, or under "_" when nobody is
// signed in. Records are the XML bytes of PromoRecords. Main thread only.
class StorageUtils {
public:
    static constexpr const char* PromoSystemDomain = "PromoSystem";

    StorageUtils() = delete;

    static void SaveToDisk(std::span<const std::uint8_t> record, const std::string& key,
                           const std::string& domain);
    // The stored bytes; nothing when the record is missing or empty. A value
    // stored under the key that is not a record throws PromoRecordException.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> LoadFromDisk(const std::string& key,
                                                                               const std::string& domain);
    static void DeleteFromDisk(const std::string& key, const std::string& domain);

    // The same in the domain "PromoSystem".
    static void SaveInPromoSystemDomain(const std::string& key, std::span<const std::uint8_t> record);
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> LoadFromPromoSystemDomain(
        const std::string& key);
    static void DeleteFromPromoSystemDomain(const std::string& key);

    // The hook's user id, or "" (the service's own choice).
    [[nodiscard]] static std::string UserId();
};

}  // namespace Orvex::PromoSystem
