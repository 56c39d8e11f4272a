#pragma once

#include <memory>

#include "net/comm/NetworkComm.h"
#include "net/transport/Object.h"
#include "platform/engine/Engine.h"
#include "support/FramePump.h"
#include "support/TestBackend.h"
#include "vorlink_user.pb.h"

namespace CorvaTest {

// A barrier for "nothing else happened" checks against a loopback backend,
// in place of a wait for some wall-clock time.
//
// The barrier is a leaderboards request, which no client code sends. The
// backend answers it on the connection's own thread, so only after every
// request that came before it on that connection has been handled (and after
// every action queued to the connection before it was sent, see
// BackendConnection); the client reads the answer after every message the
// backend wrote before it, and completes the request on the main thread after
// the main-thread callbacks of those messages (the dispatcher runs them in
// arrival order and drains until empty). So once the barrier's answer is in,
// whatever the backend would have said to the requests and pushes under test
// has been seen, and a check that it said nothing cannot pass early.

// Makes `backend` answer every barrier request at once.
inline void ServeBarriers(TestBackend& backend) {
    vorlink::user_proto::GetLeaderboardsResponse answer;
    answer.mutable_success();
    backend.AnswerWith<vorlink::user_proto::GetLeaderboardsRequest>(answer);
}

// Sends one barrier request over `comm` (open, with a session, its backend
// serving barriers) and runs zero-length frames until it is answered, for at
// most the pump's generous wall-clock bound. False when no answer came (the
// connection closed first, or the bound passed).
[[nodiscard]] inline bool AwaitBarrier(Platform::Engine& engine, Orvex::Net::NetworkComm& comm) {
    auto answer = comm.SendRequestAsync<vorlink::user_proto::GetLeaderboardsResponse>(
        Orvex::Net::Object::Make(vorlink::user_proto::GetLeaderboardsRequest()));
    return PumpFramesUntil(engine, [&] { return answer.IsCompleted(); }) && answer.GetResult() != nullptr;
}

}  // namespace CorvaTest
