/*
 * Implements the sign-in credential, the rules for merging newer answers into it, and its
 * MessagePack form. A live Credential is shared and edited in place, so storing goes through
 * CredentialData, a separate copy: the constructor takes the snapshot, the codec packs it as an
 * array, and after Unpack GetCredential builds a fresh shared object. Fields are identified by
 * array position alone, so Pack and Unpack must agree on the order. Absent values travel as nil
 * and stay distinct from empty ones, although the merge and validity rules treat both as empty.
 */
#include "accounts/Credential.h"

#include <algorithm>
#include <limits>

namespace Orvex::AppleSignIn {

namespace {

bool IsEmpty(const std::optional<std::string>& text) noexcept { return !text || text->empty(); }
bool IsEmpty(const std::optional<ByteArray>& bytes) noexcept { return !bytes || bytes->empty(); }

// The other's value unless it is empty and the own one is not.
template <class V>
void TakeUnlessEmpty(std::optional<V>& own, const std::optional<V>& other) {
    // When both are empty the other's form still wins: an own "" becomes absent if the other is
    // absent. An own "a" survives both "" and absent, and gives way to "b".
    if (IsEmpty(other) && !IsEmpty(own)) return;
    own = other;
}

}  // namespace

AuthorizationScopeSet::AuthorizationScopeSet(std::initializer_list<AuthorizationScope> scopes) {
    // Goes through Add, so repeats in the list are dropped: {Email, FullName, Email} gives Email,
    // FullName.
    for (AuthorizationScope scope : scopes) Add(scope);
}

bool AuthorizationScopeSet::Add(AuthorizationScope scope) {
    if (Contains(scope)) return false;
    scopes_.push_back(scope);
    return true;
}

bool AuthorizationScopeSet::Contains(AuthorizationScope scope) const noexcept {
    // A linear search keeps the vector in insertion order, which sorting for a faster lookup would
    // lose.
    return std::find(scopes_.begin(), scopes_.end(), scope) != scopes_.end();
}

// Five texts and then three byte arrays share their types, so swapped arguments compile without
// complaint. The order is the same as in the stored array.
Credential::Credential(std::optional<std::string> email, std::optional<std::string> firstName,
                       std::optional<std::string> familyName, std::optional<std::string> userId,
                       std::optional<std::string> userData,
                       std::optional<AuthorizationScopeSet> authorizedScopes,
                       std::optional<ByteArray> identityToken, std::optional<ByteArray> authorizationCode,
                       std::optional<ByteArray> refreshToken, bool isRealUser)
    : Email(std::move(email)),
      FirstName(std::move(firstName)),
      FamilyName(std::move(familyName)),
      UserId(std::move(userId)),
      UserData(std::move(userData)),
      AuthorizedScopes(std::move(authorizedScopes)),
      IdentityToken(std::move(identityToken)),
      AuthorizationCode(std::move(authorizationCode)),
      RefreshToken(std::move(refreshToken)),
      IsRealUser(isRealUser) {}

bool Credential::IsValid() const noexcept {
    // Only these three fields count; a credential without names, e-mail address or refresh token
    // is still valid.
    return !IsEmpty(UserId) && !IsEmpty(IdentityToken) && !IsEmpty(AuthorizationCode);
}

void Credential::UpdateRefreshToken(std::optional<ByteArray> refreshToken) {
    // With "old" held, an empty or absent argument is ignored and "new" replaces it. With nothing
    // held, the argument is taken as it is, even when empty.
    if (IsEmpty(RefreshToken) || !IsEmpty(refreshToken)) RefreshToken = std::move(refreshToken);
}

void Credential::UpdateFrom(const Credential* other) {
    if (other == nullptr || other == this) return;
    TakeUnlessEmpty(Email, other->Email);
    TakeUnlessEmpty(FirstName, other->FirstName);
    TakeUnlessEmpty(FamilyName, other->FamilyName);
    TakeUnlessEmpty(UserId, other->UserId);
    TakeUnlessEmpty(UserData, other->UserData);
    TakeUnlessEmpty(IdentityToken, other->IdentityToken);
    TakeUnlessEmpty(AuthorizationCode, other->AuthorizationCode);
    // These three are copied without the empty check, so an absent refresh token in the other
    // clears the one held here. A caller that wants to keep it must carry it over.
    AuthorizedScopes = other->AuthorizedScopes;
    RefreshToken = other->RefreshToken;
    IsRealUser = other->IsRealUser;
}

// Copies instead of sharing, so later merges into the live credential don't reach data waiting to
// be stored.
CredentialData::CredentialData(const Credential& credential)
    : Email(credential.Email),
      FirstName(credential.FirstName),
      FamilyName(credential.FamilyName),
      UserId(credential.UserId),
      UserData(credential.UserData),
      AuthorizedScopes(credential.AuthorizedScopes),
      IdentityToken(credential.IdentityToken),
      AuthorizationCode(credential.AuthorizationCode),
      RefreshToken(credential.RefreshToken),
      IsRealUser(credential.IsRealUser) {}

CredentialHandle CredentialData::GetCredential() const {
    // Each call makes a distinct object: editing one result changes neither this record nor
    // another result. The arguments follow the constructor's order, which the compiler can't check
    // among fields of equal type.
    return std::make_shared<Credential>(Email, FirstName, FamilyName, UserId, UserData, AuthorizedScopes,
                                        IdentityToken, AuthorizationCode, RefreshToken, IsRealUser);
}

}  // namespace Orvex::AppleSignIn

namespace Orvex::Persistence {

using AppleSignIn::AuthorizationScope;
using AppleSignIn::AuthorizationScopeSet;
using AppleSignIn::ByteArray;
using AppleSignIn::CredentialData;

namespace {

// The number of elements Pack announces and the most Unpack reads. It must match the pack calls
// and the switch cases.
constexpr std::uint32_t CredentialFieldCount = 10;

void PackText(msgpack::packer<msgpack::sbuffer>& packer, const std::optional<std::string>& text) {
    if (text) {
        packer.pack(*text);
    } else {
        packer.pack_nil();
    }
}

void PackBytes(msgpack::packer<msgpack::sbuffer>& packer, const std::optional<ByteArray>& bytes) {
    if (!bytes) {
        packer.pack_nil();
        return;
    }
    // The header announces the length and the body must supply exactly that many bytes, or the
    // reader would take the next field from the wrong place. An empty array becomes a zero-length
    // binary, not nil.
    packer.pack_bin(static_cast<std::uint32_t>(bytes->size()));
    packer.pack_bin_body(reinterpret_cast<const char*>(bytes->data()),
                         static_cast<std::uint32_t>(bytes->size()));
}

std::optional<std::string> UnpackText(const msgpack::object& element) {
    if (element.type == msgpack::type::NIL) return std::nullopt;
    if (element.type != msgpack::type::STR) throw msgpack::type_error();
    // Copied by length, so embedded zero bytes survive and the text doesn't depend on the unpacked
    // buffer staying alive.
    return std::string(element.via.str.ptr, element.via.str.size);
}

// Binaries; strings too, as the older format without binaries wrote them.
std::optional<ByteArray> UnpackBytes(const msgpack::object& element) {
    if (element.type == msgpack::type::NIL) return std::nullopt;
    const char* data = nullptr;
    std::size_t size = 0;
    if (element.type == msgpack::type::BIN) {
        data = element.via.bin.ptr;
        size = element.via.bin.size;
    } else if (element.type == msgpack::type::STR) {
        data = element.via.str.ptr;
        size = element.via.str.size;
    } else {
        throw msgpack::type_error();
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data);
    // A zero-length value gives a present, empty array; only nil gives an absent one.
    return ByteArray(begin, begin + size);
}

}  // namespace

void PersistenceCodec<AuthorizationScope>::Pack(msgpack::packer<msgpack::sbuffer>& packer,
                                                AuthorizationScope scope) {
    // The packer picks the shortest encoding for the value: 1 takes one byte, 200 takes two.
    packer.pack_int32(static_cast<std::int32_t>(scope));
}

AuthorizationScope PersistenceCodec<AuthorizationScope>::Unpack(const msgpack::object& object) {
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    // The decoder sorts integers by sign into different union members, so the type must be tested
    // before u64 or i64 is read.
    if (object.type == msgpack::type::POSITIVE_INTEGER) {
        // Compared unsigned, before narrowing: 2147483647 passes, while 3000000000 throws instead
        // of wrapping to a negative scope.
        if (object.via.u64 > static_cast<std::uint64_t>(Max)) throw msgpack::type_error();
        return static_cast<AuthorizationScope>(static_cast<std::int32_t>(object.via.u64));
    }
    if (object.type == msgpack::type::NEGATIVE_INTEGER) {
        // Only the lower bound needs a test, since values of this type are below zero.
        if (object.via.i64 < Min) throw msgpack::type_error();
        return static_cast<AuthorizationScope>(static_cast<std::int32_t>(object.via.i64));
    }
    throw msgpack::type_error();
}

void PersistenceCodec<AuthorizationScopeSet>::Pack(msgpack::packer<msgpack::sbuffer>& packer,
                                                   const AuthorizationScopeSet& scopes) {
    packer.pack_array(static_cast<std::uint32_t>(scopes.Count()));
    // Written in insertion order, so equal sets give equal bytes, and the same scopes added in
    // another order give different ones.
    for (AuthorizationScope scope : scopes) PersistenceCodec<AuthorizationScope>::Pack(packer, scope);
}

AuthorizationScopeSet PersistenceCodec<AuthorizationScopeSet>::Unpack(const msgpack::object& object) {
    if (object.type != msgpack::type::ARRAY) throw msgpack::type_error();
    AuthorizationScopeSet scopes;
    for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
        // Add drops repeats: a stored [1, 0, 1] reads as 1, 0 and is written back with two
        // elements. One element that isn't a fitting integer fails the whole set.
        scopes.Add(PersistenceCodec<AuthorizationScope>::Unpack(object.via.array.ptr[i]));
    }
    return scopes;
}

void PersistenceCodec<CredentialData>::Pack(msgpack::packer<msgpack::sbuffer>& packer,
                                            const CredentialData& data) {
    // The header promises ten elements, so each field below must write exactly one, nil included.
    // Skipping an absent field would shift those after it.
    packer.pack_array(CredentialFieldCount);
    PackText(packer, data.Email);
    PackText(packer, data.FirstName);
    PackText(packer, data.FamilyName);
    PackText(packer, data.UserId);
    PackText(packer, data.UserData);
    // The optional codec writes nil for absent scopes, which keeps them apart from a present but
    // empty set.
    PersistenceCodec<std::optional<AuthorizationScopeSet>>::Pack(packer, data.AuthorizedScopes);
    PackBytes(packer, data.IdentityToken);
    PackBytes(packer, data.AuthorizationCode);
    PackBytes(packer, data.RefreshToken);
    packer.pack(data.IsRealUser);
}

CredentialData PersistenceCodec<CredentialData>::Unpack(const msgpack::object& object) {
    if (object.type != msgpack::type::ARRAY) throw msgpack::type_error();
    CredentialData data;
    // Tolerates other lengths: of twelve elements the last two are ignored, and with seven the
    // authorization code and refresh token stay absent and IsRealUser stays false.
    const std::uint32_t count = std::min(object.via.array.size, CredentialFieldCount);
    const msgpack::object* elements = object.via.array.ptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        const msgpack::object& element = elements[i];
        // The index is the field's identity, so a case number can't change without making stored
        // records read into the wrong fields.
        switch (i) {
            case 0:
                data.Email = UnpackText(element);
                break;
            case 1:
                data.FirstName = UnpackText(element);
                break;
            case 2:
                data.FamilyName = UnpackText(element);
                break;
            case 3:
                data.UserId = UnpackText(element);
                break;
            case 4:
                data.UserData = UnpackText(element);
                break;
            case 5:
                data.AuthorizedScopes =
                    PersistenceCodec<std::optional<AuthorizationScopeSet>>::Unpack(element);
                break;
            case 6:
                data.IdentityToken = UnpackBytes(element);
                break;
            case 7:
                data.AuthorizationCode = UnpackBytes(element);
                break;
            case 8:
                data.RefreshToken = UnpackBytes(element);
                break;
            default:
                // Reached only for index 9, as the count is capped at ten. The flag has no absent
                // form, so nil throws here, unlike in the fields before it.
                if (element.type != msgpack::type::BOOLEAN) throw msgpack::type_error();
                data.IsRealUser = element.via.boolean;
                break;
        }
    }
    return data;
}

}  // namespace Orvex::Persistence
