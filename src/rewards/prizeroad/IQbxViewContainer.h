#pragma once

#include "platform/tasks/Task.h"
#include "wallet/QbxResults.h"

namespace Orvex::Qbx {

// The wallet's reward views, as the match flow registers them: Open groups
// the update's changes by the type of the changed product and opens, one
// after the other, each registered view handler of those types that handles
// whole updates. The task completes once they have all been opened. Main
// thread; implemented by the match flow (tests use a fake).
class IQbxViewContainer {
public:
    virtual ~IQbxViewContainer() = default;
    [[nodiscard]] virtual Platform::Task<void> Open(QbxUpdate update) = 0;
};

}  // namespace Orvex::Qbx
