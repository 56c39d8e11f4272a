#pragma once

#include "accounts/CodecFormatter.h"
#include "accounts/Credential.h"

namespace Orvex::AppleSignIn {

// One scope: a MessagePack integer holding the value as a signed 32-bit
// integer in its shortest form (0 and 1 are the single bytes 00 and 01).
class AuthorizationScopeFormatter final : public Social::CodecFormatter<AuthorizationScope> {};

}  // namespace Orvex::AppleSignIn
