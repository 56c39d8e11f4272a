#pragma once

#include "net/backend/VorlinkComm.h"
#include "platform/engine/Engine.h"
#include "support/FramePump.h"
#include "vorlink_user.pb.h"

namespace CorvaTest {

// Creates a session over `comm` (open, its backend serving sessions) with an
// empty request and runs zero-length frames until it is answered, for at
// most the pump's wall-clock bound. True when the connection is
// authenticated afterwards.
[[nodiscard]] inline bool CreateTestSession(Platform::Engine& engine, Orvex::Net::VorlinkComm& comm) {
    bool done = false;
    comm.CreateSession(
        vorlink::user_proto::CreateSessionRequest{},
        [&](const vorlink::user_proto::CreateSessionResponse&) { done = true; },
        [&](const vorlink::user_proto::ConnectionError&) { done = true; });
    return PumpFramesUntil(engine, [&] { return done; }) && comm.IsAuthenticated();
}

}  // namespace CorvaTest
