#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/persistence/PersistenceValue.h"

namespace Orvex::User {

// The record of the signed-in user. Replaced whole, never edited in place:
// callers copy the current record, change fields and assign the copy.
//
// Stored form: a MessagePack array of the ten stored texts, in StoredFields
// order, each a string or nil. IsPayer and
// PrivacyPolicyConsentServerResponse are not stored and read back false.
// Readers skip elements past the tenth and leave missing trailing ones
// absent, so fields may be appended without a version bump; never reorder.
class UserData {
public:
    std::optional<std::string> UserId;
    std::optional<std::string> AuthToken;
    std::optional<std::string> UserDisplayName;
    std::optional<std::string> LoginRealm;
    std::optional<std::string> GdprToken;
    std::optional<std::string> FacebookToken;
    std::optional<std::string> FacebookAlternateToken;
    std::optional<std::string> FacebookUserId;
    std::optional<std::string> AppleAlternateToken;
    std::optional<std::string> GdprTargetedAdsConsent;
    bool IsPayer = false;
    bool PrivacyPolicyConsentServerResponse = false;

    static constexpr std::size_t StoredFieldCount = 10;
    static constexpr std::array<std::optional<std::string> UserData::*, StoredFieldCount> StoredFields{
        &UserData::UserId,
        &UserData::AuthToken,
        &UserData::UserDisplayName,
        &UserData::LoginRealm,
        &UserData::GdprToken,
        &UserData::FacebookToken,
        &UserData::FacebookAlternateToken,
        &UserData::FacebookUserId,
        &UserData::AppleAlternateToken,
        &UserData::GdprTargetedAdsConsent,
    };

    // An empty record: every text absent, both flags false.
    UserData() = default;
    // Copies all twelve fields.
    UserData(const UserData&) = default;
    UserData& operator=(const UserData&) = default;

    friend bool operator==(const UserData&, const UserData&) = default;
};

// The current record or none; shared because records are never edited.
using UserRecord = std::shared_ptr<const UserData>;

}  // namespace Orvex::User

namespace Orvex::Persistence {

// How the user record is stored (see UserData).
template <>
struct PersistenceCodec<User::UserData> {
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer, const User::UserData& record);
    // Throws msgpack::type_error unless the object is an array whose first
    // ten elements are strings or nil.
    static User::UserData Unpack(const msgpack::object& object);
    static bool IsAbsent(const User::UserData&) noexcept { return false; }
};

}  // namespace Orvex::Persistence
