#pragma once

#include "accounts/CodecFormatter.h"
#include "core/persistence/UserData.h"

namespace Orvex::Social {

// The user record's stored bytes, as the user service keeps them: nil for no
// record, else an array of the ten stored texts (see User::UserData). The
// one layout is the persistence's codec of the record; this is its face at an
// offset of a buffer.
class UserDataFormatter final : public CodecFormatter<User::UserRecord> {};

}  // namespace Orvex::Social
