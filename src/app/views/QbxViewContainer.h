#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/views/IQbxViewHandler.h"
#include "services/IQbxViewContainer.h"

namespace Platform {
class DiContainer;
}

namespace Corvalis::Views {

class QbxMessageReceiver;

// Shows wallet changes through a fixed, ordered list of view handlers, one
// per product type.
//
// Routing: the product types present are the distinct types of the changed
// (or given) values' products; the views are the handlers, in list order,
// whose Type() is among them. Each view that implements the call's contract
// (IQbxUpdateViewHandler for an update, IQbxChangesViewHandler for values) is
// opened and awaited before the next one starts. A handler that fails faults
// the container's task and the later handlers are not run. A wallet message
// goes through the message receiver first and, when it yields an update,
// that update is routed.
//
// The container and its handlers live for the application and keep no state
// between calls. Main thread only.
class QbxViewContainer final : public Orvex::Qbx::IQbxViewContainer {
public:
    using HandlerList = std::vector<std::shared_ptr<IQbxViewHandler>>;

    explicit QbxViewContainer(HandlerList qbxViewHandlers);
    QbxViewContainer(const QbxViewContainer&) = delete;
    QbxViewContainer& operator=(const QbxViewContainer&) = delete;
    ~QbxViewContainer() override;

    // Takes the message receiver bound in the container; when none is bound,
    // makes one over the container's backend connection and wallet backend.
    void Inject(Platform::DiContainer& container);

    // Without an injected receiver the task faults with InvalidOperationException.
    [[nodiscard]] Platform::Task<void> Open(std::string qbxOpaqueData,
                                            const google::protobuf::Message& message) override;
    [[nodiscard]] Platform::Task<void> Open(Orvex::Qbx::QbxUpdate update) override;
    [[nodiscard]] Platform::Task<void> Open(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) override;

    [[nodiscard]] const HandlerList& Handlers() const noexcept { return qbxViewHandlers_; }

private:
    // The handlers of the product types of `values`, in list order.
    template <class TValue>
    [[nodiscard]] std::vector<IQbxViewHandler*> ViewsFor(
        const Orvex::Qbx::ValueCollection<TValue>& values) const;

    HandlerList qbxViewHandlers_;
    std::shared_ptr<QbxMessageReceiver> qbxMessageReceiver_;
};

}  // namespace Corvalis::Views
