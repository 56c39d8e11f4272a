/*
 * Routes wallet changes to the view handlers whose product type occurs among them. A raw message
 * is first turned into an update by the receiver, and that update then takes the same path as one
 * passed in directly. Both routing overloads collect the types, pick the handlers in list order
 * and await them one by one. Inject() has to run before a message can be opened; updates and
 * values need no receiver.
 */
#include "app/views/QbxViewContainer.h"

#include <algorithm>

#include "app/views/QbxMessageReceiver.h"
#include "platform/di/DiContainer.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Views {

namespace {

// The distinct product types of the values, in first-seen order.
template <class TValue>
std::vector<std::string> ProductTypesOf(const Orvex::Qbx::ValueCollection<TValue>& values) {
    // Null values, values without a product and products without a type are skipped. Types
    // currency, gacha, currency give the list currency, gacha.
    std::vector<std::string> types;
    for (const auto& value : values) {
        if (value == nullptr || value->Product() == nullptr) continue;
        const Orvex::Qbx::Text& type = value->Product()->Type();
        if (type && std::find(types.begin(), types.end(), *type) == types.end()) types.push_back(*type);
    }
    return types;
}

}  // namespace

QbxViewContainer::QbxViewContainer(HandlerList qbxViewHandlers)
    : qbxViewHandlers_(std::move(qbxViewHandlers)) {
    // Checked once here because ViewsFor() dereferences the handlers without a test.
    for (const auto& handler : qbxViewHandlers_) {
        if (handler == nullptr) throw Platform::ArgumentNullException("qbxViewHandlers");
    }
}

QbxViewContainer::~QbxViewContainer() = default;

void QbxViewContainer::Inject(Platform::DiContainer& container) {
    if (auto* bound = container.TryResolve<QbxMessageReceiver>()) {
        // The aliasing constructor with an empty owner makes a pointer that never deletes: the
        // receiver still belongs to its container and must outlive its use here.
        qbxMessageReceiver_ = std::shared_ptr<QbxMessageReceiver>(std::shared_ptr<void>(), bound);
    } else {
        qbxMessageReceiver_ = std::make_shared<QbxMessageReceiver>(container);
    }
}

template <class TValue>
std::vector<IQbxViewHandler*> QbxViewContainer::ViewsFor(
    const Orvex::Qbx::ValueCollection<TValue>& values) const {
    // The handler list decides the order, not the values: with currency listed before gacha,
    // values that start with a gacha product still open the currency view first. The returned
    // pointers are borrowed from qbxViewHandlers_.
    const std::vector<std::string> types = ProductTypesOf(values);
    std::vector<IQbxViewHandler*> views;
    for (const auto& handler : qbxViewHandlers_) {
        if (std::find(types.begin(), types.end(), handler->Type()) != types.end())
            views.push_back(handler.get());
    }
    return views;
}

Platform::Task<void> QbxViewContainer::Open(std::string qbxOpaqueData,
                                            const google::protobuf::Message& message) {
    if (qbxMessageReceiver_ == nullptr) {
        throw Platform::InvalidOperationException(
            "The wallet view container has no message receiver injected.");
    }
    // The message is borrowed for the call only: it is read before the
    // first suspension.
    std::optional<Orvex::Qbx::QbxUpdate> update;
    // A message can be received and still yield no update; both cases complete the task without
    // opening a view.
    if (!qbxMessageReceiver_->TryReceiveMessage(qbxOpaqueData, message, update) || !update) co_return;
    Platform::Task<void> routing = Open(std::move(*update));
    co_await routing;
}

Platform::Task<void> QbxViewContainer::Open(Orvex::Qbx::QbxUpdate update) {
    // An update without changes becomes an empty collection, which matches no handler, so the task
    // completes at once.
    const auto changes = update.Changes != nullptr
                             ? update.Changes->GetValues(nullptr, nullptr)
                             : Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValueChange>();
    for (IQbxViewHandler* view : ViewsFor(changes)) {
        // IQbxViewHandler is a virtual base, so only dynamic_cast can go down to the contract. A
        // handler of the right type without this contract is passed over.
        auto* updateView = dynamic_cast<IQbxUpdateViewHandler*>(view);
        if (updateView == nullptr) continue;
        // Passed as a copy, since later handlers in the loop need the update too.
        Platform::Task<void> opening = updateView->Open(update);
        co_await opening;
    }
}

Platform::Task<void> QbxViewContainer::Open(
    Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) {
    for (IQbxViewHandler* view : ViewsFor(changes)) {
        auto* changesView = dynamic_cast<IQbxChangesViewHandler*>(view);
        if (changesView == nullptr) continue;
        Platform::Task<void> opening = changesView->Open(changes);
        co_await opening;
    }
}

}  // namespace Corvalis::Views
