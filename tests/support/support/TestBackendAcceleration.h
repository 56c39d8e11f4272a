/*
 * Answers three kinds of acceleration request on a TestBackend and keeps a copy of each one for
 * the test to inspect. The handlers that Serve registers record the request and pick the answer
 * under one mutex, then reply after releasing it. The setters change what later requests get, and
 * the getters return what has arrived so far. Collecting a video does not advance the scripted
 * state: state requests keep getting the same answer until SetState replaces it.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/TestBackend.h"
#include "vorlink_user.pb.h"

namespace CorvaTest {

// The card-pack acceleration videos' side of the loopback backend: the state
// of the "victory" slot group, a token per video and the collects.
//
// - State: `State` (by default one slot, index 1, a fresh cycle of an hour);
//   another group fails with InvalidGroup.
// - Token: success with "accel-<slot>-<epoch>-<video>", unless TokenAnswer
//   is set.
// - Collect: the queued answers in order (QueueCollectAnswer); with none
//   queued, a success for the request's slot that carries UpdatedSlot and the
//   cycle's next video.
// Every request is recorded as received. Handlers run on the backend's
// connection threads; every member is safe from any thread.
class TestBackendAcceleration {
public:
    TestBackendAcceleration() {
        auto* slot = state_.mutable_success()->add_slots_state();
        slot->set_slot_index(1);
        auto* ready = slot->mutable_acceleration_state()->mutable_first_video();
        // Epoch 1 and 3600 seconds are repeated in DefaultCollectAnswer, so an unscripted state
        // and an unscripted collect describe the same cycle. Change them together.
        ready->set_cycle_epoch(1);
        ready->set_cycle_duration(3600);
    }

    // The handlers capture `this`, so this object must outlive the backend, whose destructor joins
    // the threads that run them. Registering one of these request types again on the backend
    // afterwards replaces the handler set here.
    void Serve(TestBackend& backend) {
        namespace user = vorlink::user_proto;
        backend.On<user::GetGachaAccelerationStateRequest>(
            [this](const user::GetGachaAccelerationStateRequest& request, BackendExchange& exchange) {
                user::GetGachaAccelerationStateResponse answer;
                {
                    // The lock covers only the recording and the copy, so no reply is sent while
                    // mutex_ is held. Because recording comes first, a client that has its answer
                    // can count on the request being in StateRequests().
                    std::lock_guard lock(mutex_);
                    stateRequests_.push_back(request);
                    answer = state_;
                }
                // A request for another group has been recorded by now as well. Clear() drops the
                // copied state before the failure is set.
                if (request.group() != "victory") {
                    answer.Clear();
                    answer.mutable_failure()->set_reason(
                        user::GetGachaAccelerationStateResponse::Failure::INVALID_GROUP);
                }
                exchange.Reply(answer);
            });
        backend.On<user::GetGachaAccelerationTokenRequest>(
            [this](const user::GetGachaAccelerationTokenRequest& request, BackendExchange& exchange) {
                user::GetGachaAccelerationTokenResponse answer;
                {
                    std::lock_guard lock(mutex_);
                    tokenRequests_.push_back(request);
                    if (tokenAnswer_) answer = *tokenAnswer_;
                }
                // Also true when a scripted answer was set without a result, which therefore gets
                // the default token too. Slot 1, epoch 1, video 2 gives "accel-1-1-2".
                if (answer.result_case() == user::GetGachaAccelerationTokenResponse::RESULT_NOT_SET) {
                    answer.mutable_success()->set_token("accel-" + std::to_string(request.slot_index()) +
                                                        "-" + std::to_string(request.cycle_epoch()) + "-" +
                                                        std::to_string(request.video_index()));
                }
                exchange.Reply(answer);
            });
        backend.On<user::CollectGachaAccelerationRequest>(
            [this](const user::CollectGachaAccelerationRequest& request, BackendExchange& exchange) {
                user::CollectGachaAccelerationResponse answer;
                {
                    std::lock_guard lock(mutex_);
                    // Must come before DefaultCollectAnswer, which uses the size of this list as
                    // the video index: the first collect yields 1, not 0.
                    collectRequests_.push_back(request);
                    if (!collectAnswers_.empty()) {
                        answer = collectAnswers_.front();
                        collectAnswers_.pop_front();
                    } else {
                        answer = DefaultCollectAnswer(request);
                    }
                }
                exchange.Reply(answer);
            });
    }

    // ---- scripting ----------------------------------------------------------
    void SetState(const vorlink::user_proto::GetGachaAccelerationStateResponse& state) {
        std::lock_guard lock(mutex_);
        state_ = state;
    }
    // None: the default token.
    void SetTokenAnswer(std::optional<vorlink::user_proto::GetGachaAccelerationTokenResponse> answer) {
        // Unlike a queued collect answer, this one is not used up: it serves every token request
        // until it is replaced or reset.
        std::lock_guard lock(mutex_);
        tokenAnswer_ = std::move(answer);
    }
    void QueueCollectAnswer(const vorlink::user_proto::CollectGachaAccelerationResponse& answer) {
        std::lock_guard lock(mutex_);
        collectAnswers_.push_back(answer);
    }
    void SetUpdatedSlot(std::string bytes) {
        // Reaches only default collect answers built from now on; queued answers go out as they
        // were given.
        std::lock_guard lock(mutex_);
        updatedSlot_ = std::move(bytes);
    }

    // ---- what arrived -------------------------------------------------------
    [[nodiscard]] std::vector<vorlink::user_proto::GetGachaAccelerationStateRequest> StateRequests() const {
        // Returns a copy, so the caller can walk it while connection threads keep appending.
        std::lock_guard lock(mutex_);
        return stateRequests_;
    }
    [[nodiscard]] std::vector<vorlink::user_proto::GetGachaAccelerationTokenRequest> TokenRequests() const {
        std::lock_guard lock(mutex_);
        return tokenRequests_;
    }
    [[nodiscard]] std::vector<vorlink::user_proto::CollectGachaAccelerationRequest> CollectRequests() const {
        std::lock_guard lock(mutex_);
        return collectRequests_;
    }

private:
    // The next video of the first slot's cycle, started now.
    vorlink::user_proto::CollectGachaAccelerationResponse DefaultCollectAnswer(
        const vorlink::user_proto::CollectGachaAccelerationRequest& request) const {
        // The caller holds mutex_, which is not recursive, so it must not be locked again here.
        // The index counts every collect recorded, including those given a queued answer and those
        // for other slots: after two queued answers, the third collect reports video 3.
        vorlink::user_proto::CollectGachaAccelerationResponse answer;
        auto* success = answer.mutable_success();
        success->set_cycle_epoch(1);
        success->set_video_index(static_cast<std::uint32_t>(collectRequests_.size()));
        success->set_updated_slot(updatedSlot_);
        success->set_analytics_ref_id("accel-ref-" + std::to_string(request.slot_index()));
        auto* progressing = success->mutable_state()->mutable_nth_video();
        progressing->set_cycle_epoch(1);
        progressing->set_cycle_duration(3600);
        progressing->set_current_video_index(static_cast<std::uint32_t>(collectRequests_.size()));
        return answer;
    }

    // Guards every member below; mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    vorlink::user_proto::GetGachaAccelerationStateResponse state_;
    std::optional<vorlink::user_proto::GetGachaAccelerationTokenResponse> tokenAnswer_;
    std::deque<vorlink::user_proto::CollectGachaAccelerationResponse> collectAnswers_;
    std::string updatedSlot_;
    std::vector<vorlink::user_proto::GetGachaAccelerationStateRequest> stateRequests_;
    std::vector<vorlink::user_proto::GetGachaAccelerationTokenRequest> tokenRequests_;
    // Never cleared, since its size also numbers the videos in default collect answers.
    std::vector<vorlink::user_proto::CollectGachaAccelerationRequest> collectRequests_;
};

}  // namespace CorvaTest
