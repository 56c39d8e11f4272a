#include "platform/assets/AsyncOperation.h"

#include "platform/util/Exceptions.h"

namespace Platform::Assets {

float AsyncOperationBase::PercentComplete() const {
    if (done_) return 1.0f;
    if (!dependencies_.empty()) {
        float sum = 0;
        for (const auto& dep : dependencies_) sum += dep->PercentComplete();
        return sum / static_cast<float>(dependencies_.size() + 1);
    }
    return progress_;
}

void AsyncOperationBase::OnCompleted(std::function<void(AsyncOperationBase&)> callback) {
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

Task<void> AsyncOperationBase::WhenDone() {
    if (!whenDone_) {
        whenDone_.emplace();
        if (done_) whenDone_->TrySetResult();
    }
    return whenDone_->GetTask();
}

bool AsyncOperationBase::ReleaseReference() {
    if (references_ <= 0) return false;
    if (--references_ > 0) return false;
    auto keepAlive = shared_from_this();
    if (auto action = std::move(releaseAction_)) action();
    return true;
}

bool AsyncOperationBase::Finish(bool success, std::exception_ptr error) {
    if (done_) return false;
    auto keepAlive = shared_from_this();
    done_ = true;
    status_ = success ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    error_ = std::move(error);
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) callback(*this);
    if (whenDone_) whenDone_->TrySetResult();
    return true;
}

AsyncOperationBase& OperationHandle::Op() const {
    if (!operation_) throw InvalidOperationException("Attempting to use an invalid operation handle");
    return *operation_;
}

}  // namespace Platform::Assets
