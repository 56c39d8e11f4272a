#include "net/backend/PendingSessionRequests.h"

#include "core/runtime/MainThreadDispatcher.h"

namespace Orvex::Net {

void SettleOnMainThread(std::function<void()> settle) {
    auto dispatcher = Core::MainThreadDispatcher::Implementation();
    if (!dispatcher) return;
    dispatcher->Invoke(std::move(settle), false);
}

}  // namespace Orvex::Net
