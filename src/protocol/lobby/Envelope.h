#pragma once

#include "duvessa_user.pb.h"
#include "protocol/user/CachedUnionEnvelope.h"

namespace Duvessa::UserProto {

// The lobby service's envelope: duvessa.user_proto.Envelope with its cached
// lobby FromClient / FromServer unions.
//
// In relay mode the lobby envelope itself never reaches the wire: only its
// held FromClient is encoded, into the user service's client union, and an
// incoming lobby FromServer is handed over in a fresh envelope.
using Envelope = Protocol::CachedUnionEnvelope<duvessa::user_proto::Envelope, duvessa::user_proto::FromClient,
                                               duvessa::user_proto::FromServer>;

}  // namespace Duvessa::UserProto
