#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/persistence/PersistenceValue.h"

namespace Orvex::AppleSignIn {

// A scope the player granted at the phone maker's sign-in. Stored and passed
// by value; values the platform adds later are kept as they come.
enum class AuthorizationScope : std::int32_t { FullName = 0, Email = 1 };

// A set of scopes that keeps the order in which they were first added (the
// order in which they are stored); adding one already present changes nothing.
class AuthorizationScopeSet {
public:
    AuthorizationScopeSet() = default;
    AuthorizationScopeSet(std::initializer_list<AuthorizationScope> scopes);

    // False when the scope was present already.
    bool Add(AuthorizationScope scope);
    [[nodiscard]] bool Contains(AuthorizationScope scope) const noexcept;
    [[nodiscard]] std::size_t Count() const noexcept { return scopes_.size(); }
    [[nodiscard]] auto begin() const noexcept { return scopes_.begin(); }
    [[nodiscard]] auto end() const noexcept { return scopes_.end(); }

    friend bool operator==(const AuthorizationScopeSet&, const AuthorizationScopeSet&) = default;

private:
    std::vector<AuthorizationScope> scopes_;
};

using ByteArray = std::vector<std::uint8_t>;

class Credential;
// Credentials are shared: the sign-in service's cache, its current credential
// and the login service hold the same object, and merges edit it in place.
using CredentialHandle = std::shared_ptr<Credential>;

// What the phone maker's sign-in gives for one player. Every field but
// IsRealUser may be absent. Main thread only.
class Credential {
public:
    std::optional<std::string> Email;
    std::optional<std::string> FirstName;
    std::optional<std::string> FamilyName;
    // The phone maker's stable user id.
    std::optional<std::string> UserId;
    // Opaque text passed through by the platform.
    std::optional<std::string> UserData;
    std::optional<AuthorizationScopeSet> AuthorizedScopes;
    std::optional<ByteArray> IdentityToken;
    // ASCII text as bytes.
    std::optional<ByteArray> AuthorizationCode;
    // The backend's signed refresh token (ASCII text as bytes), once it issued one.
    std::optional<ByteArray> RefreshToken;
    bool IsRealUser = false;

    Credential() = default;
    Credential(std::optional<std::string> email, std::optional<std::string> firstName,
               std::optional<std::string> familyName, std::optional<std::string> userId,
               std::optional<std::string> userData, std::optional<AuthorizationScopeSet> authorizedScopes,
               std::optional<ByteArray> identityToken, std::optional<ByteArray> authorizationCode,
               std::optional<ByteArray> refreshToken, bool isRealUser);

    // A user id and a non-empty identity token and authorization code.
    [[nodiscard]] bool IsValid() const noexcept;
    // Takes `refreshToken` when the held one is absent or empty or the new
    // one is not empty: an empty answer never wipes a token in use.
    void UpdateRefreshToken(std::optional<ByteArray> refreshToken);
    // Merges a newer answer for the same player into this one (nothing for
    // null or this object): texts and the identity token and authorization
    // code take the other's value unless it is empty and this one's is not;
    // scopes, refresh token and IsRealUser always take the other's.
    void UpdateFrom(const Credential* other);

    friend bool operator==(const Credential&, const Credential&) = default;
};

// The stored form of a Credential: the same ten fields (see CredentialDataFormatter).
class CredentialData {
public:
    std::optional<std::string> Email;
    std::optional<std::string> FirstName;
    std::optional<std::string> FamilyName;
    std::optional<std::string> UserId;
    std::optional<std::string> UserData;
    std::optional<AuthorizationScopeSet> AuthorizedScopes;
    std::optional<ByteArray> IdentityToken;
    std::optional<ByteArray> AuthorizationCode;
    std::optional<ByteArray> RefreshToken;
    bool IsRealUser = false;

    CredentialData() = default;
    // Copies all ten fields.
    explicit CredentialData(const Credential& credential);
    // A new Credential with the same ten values.
    [[nodiscard]] CredentialHandle GetCredential() const;

    friend bool operator==(const CredentialData&, const CredentialData&) = default;
};

}  // namespace Orvex::AppleSignIn

namespace Orvex::Persistence {

// A scope: a MessagePack integer, the value as a signed 32-bit integer in its
// shortest form. Reading takes any integer that fits 32 signed bits.
template <>
struct PersistenceCodec<AppleSignIn::AuthorizationScope> {
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer, AppleSignIn::AuthorizationScope scope);
    // Throws msgpack::type_error for anything else.
    static AppleSignIn::AuthorizationScope Unpack(const msgpack::object& object);
    static bool IsAbsent(AppleSignIn::AuthorizationScope) noexcept { return false; }
};

// A set of scopes: an array of scopes in the set's order (none: nil, through
// the optional codec). Reading keeps the first of repeated scopes.
template <>
struct PersistenceCodec<AppleSignIn::AuthorizationScopeSet> {
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer,
                     const AppleSignIn::AuthorizationScopeSet& scopes);
    static AppleSignIn::AuthorizationScopeSet Unpack(const msgpack::object& object);
    static bool IsAbsent(const AppleSignIn::AuthorizationScopeSet&) noexcept { return false; }
};

// A credential record: an array of exactly ten elements in field order (none:
// nil, through the optional codec). See CredentialDataFormatter.
template <>
struct PersistenceCodec<AppleSignIn::CredentialData> {
    static void Pack(msgpack::packer<msgpack::sbuffer>& packer, const AppleSignIn::CredentialData& data);
    // Throws msgpack::type_error unless the object is an array whose first ten
    // elements have the field's kind or are nil.
    static AppleSignIn::CredentialData Unpack(const msgpack::object& object);
    static bool IsAbsent(const AppleSignIn::CredentialData&) noexcept { return false; }
};

}  // namespace Orvex::Persistence
