#pragma once

#include "protocol/user/CachedUnionEnvelope.h"
#include "vorlink_user.pb.h"

namespace Vorlink::UserProto {

// The user service's envelope: vorlink.user_proto.Envelope with its cached
// FromClient / FromServer unions.
using Envelope = Protocol::CachedUnionEnvelope<vorlink::user_proto::Envelope, vorlink::user_proto::FromClient,
                                               vorlink::user_proto::FromServer>;

}  // namespace Vorlink::UserProto
