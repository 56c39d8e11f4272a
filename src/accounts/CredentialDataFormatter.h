#pragma once

#include <optional>

#include "accounts/CodecFormatter.h"
#include "accounts/Credential.h"

namespace Orvex::AppleSignIn {

// The stored layout of a credential record (the device's credential store
// relies on it: never reorder; fields may only be appended).
//
// None: nil (C0). A record: an array of exactly ten elements (9A), in field
// order: Email, FirstName, FamilyName, UserId, UserData as string or nil;
// AuthorizedScopes as nil or an array of scopes (AuthorizationScopeFormatter);
// IdentityToken, AuthorizationCode, RefreshToken as bin or nil; IsRealUser as
// a boolean (C2 false, C3 true).
//
// Reading takes an array of any length: elements past the tenth are skipped
// whole, missing ones leave their field absent (IsRealUser false).
class CredentialDataFormatter final : public Social::CodecFormatter<std::optional<CredentialData>> {};

}  // namespace Orvex::AppleSignIn
