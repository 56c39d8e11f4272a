#pragma once

#include <string>

#include "platform/tasks/Task.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"
#include "wallet/QbxResults.h"

namespace google::protobuf {
class Message;
}

namespace Orvex::Qbx {

// Shows wallet changes the player should see, through one view handler per
// type of the products changed (currencies, characters and equipment as
// reward cards, card packs opened, pack cards shown as their cards). The
// game's installer builds the one container with its handlers.
//
// Callers: the main-menu flow opens the pending card packs and pack cards as
// collections of wallet values; the prize road opens the update of a claimed
// reward. Each task completes once every view the call opened has been
// shown. Main thread; tests use a fake.
class IQbxViewContainer {
public:
    virtual ~IQbxViewContainer() = default;
    // A wallet message from the backend: its wallet bytes and the received
    // message that carried them (borrowed for the call only).
    [[nodiscard]] virtual Platform::Task<void> Open(std::string qbxOpaqueData,
                                                    const google::protobuf::Message& message) = 0;
    // A wallet update: its changes grouped by the changed product's type.
    [[nodiscard]] virtual Platform::Task<void> Open(QbxUpdate update) = 0;
    // A collection of wallet values, grouped the same way.
    [[nodiscard]] virtual Platform::Task<void> Open(ValueCollection<IProductPropertyValue> changes) = 0;
};

}  // namespace Orvex::Qbx
