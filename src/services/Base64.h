#pragma once

#include "platform/crypto/Base64.h"

namespace Corvalis::Services {

// Standard Base64 of bytes, and back (false for text that is not Base64).
using Platform::Crypto::FromBase64;
using Platform::Crypto::ToBase64;

}  // namespace Corvalis::Services
