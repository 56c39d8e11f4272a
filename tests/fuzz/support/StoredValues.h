#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceValue.h"
#include "core/persistence/UserData.h"

namespace CorvaFuzz {

// Reads every value of a domain back as each type the program stores, the
// way a Get does: a value that does not decode as the asked type reads as
// nothing.
inline void DecodeStoredValues(const Orvex::Persistence::LocalPersistenceService::DomainTable& table) {
    using Orvex::Persistence::DeserializeValue;
    for (const auto& [key, bytes] : table) {
        (void)DeserializeValue<bool>(bytes);
        (void)DeserializeValue<std::int32_t>(bytes);
        (void)DeserializeValue<std::int64_t>(bytes);
        (void)DeserializeValue<std::uint64_t>(bytes);
        (void)DeserializeValue<float>(bytes);
        (void)DeserializeValue<double>(bytes);
        (void)DeserializeValue<std::string>(bytes);
        (void)DeserializeValue<std::vector<std::int32_t>>(bytes);
        (void)DeserializeValue<std::vector<std::string>>(bytes);
        (void)DeserializeValue<std::map<std::string, std::int32_t>>(bytes);
        (void)DeserializeValue<Orvex::User::UserData>(bytes);
    }
}

}  // namespace CorvaFuzz
