/*
 * Collects the settings of one message listener through chained calls and hands them to the
 * connection in a single Register. The builder methods reach the settings through Checked, so the
 * optional configuration is both the store and the flag that tells whether the builder is spent.
 * Callbacks that take no id are wrapped into the two-argument form before they are stored, so the
 * connection handles one callback shape.
 */
#include "net/comm/MessagesListener.h"

#include <algorithm>

#include "net/comm/NetworkComm.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

MessageCallback IgnoringId(std::function<void(const Object&)> onReceive) {
    if (!onReceive) return {};
    return [onReceive = std::move(onReceive)](const Object& message, MessageId) { onReceive(message); };
}

MessagesListener::MessagesListener(std::weak_ptr<NetworkComm> comm,
                                   std::function<void(const Object&)> onReceive, std::type_index messageType)
    : MessagesListener(std::move(comm), IgnoringId(std::move(onReceive)), messageType) {}

MessagesListener::MessagesListener(std::weak_ptr<NetworkComm> comm, MessageCallback onReceive,
                                   std::type_index messageType)
    : CommOperation(std::move(comm)), configuration_(Configuration{}) {
    // An empty callback is accepted here, unlike in Or, and leaves the list empty. Types can still
    // be added later with Or or SetCallback.
    if (onReceive) configuration_->MessageCallbacks.emplace_back(messageType, std::move(onReceive));
}

MessagesListener::Configuration& MessagesListener::Checked() {
    if (!configuration_)
        throw Platform::InvalidOperationException("The listener has already been registered.");
    return *configuration_;
}

MessagesListener& MessagesListener::WithTimeout(TimeSpan timeout, std::function<void()> onTimeout) {
    Configuration& configuration = Checked();
    configuration.Timeout = timeout;
    configuration.OnTimeout = std::move(onTimeout);
    return *this;
}

MessagesListener& MessagesListener::Once() {
    Checked().ListenOnce = true;
    return *this;
}

MessagesListener& MessagesListener::OnBackgroundThread() {
    Checked().CallbackMode = ThreadCallbackMode::BackgroundThread;
    return *this;
}

MessagesListener& MessagesListener::Or(std::type_index type, std::function<void(const Object&)> onReceive) {
    return Or(type, IgnoringId(std::move(onReceive)));
}

MessagesListener& MessagesListener::Or(std::type_index type, MessageCallback onReceive) {
    Configuration& configuration = Checked();
    // Both checks come before the list is touched, so a throw changes nothing. Checked runs even
    // earlier: a spent builder reports that state although the callback is empty too.
    if (!onReceive) throw Platform::ArgumentNullException("onReceive");
    auto& callbacks = configuration.MessageCallbacks;
    if (std::any_of(callbacks.begin(), callbacks.end(),
                    [type](const auto& entry) { return entry.first == type; })) {
        throw Internal::DuplicateTypeError(type);
    }
    callbacks.emplace_back(type, std::move(onReceive));
    return *this;
}

MessagesListener& MessagesListener::OverrideDefaultCallbackLifetimeBehaviour(
    CallbackLifetimeBehaviour behaviour) {
    Checked().OverrideCallbackLifetimeBehaviour = behaviour;
    return *this;
}

MessagesListener& MessagesListener::MakeAnonymous() {
    Checked().IsAnonymous = true;
    return *this;
}

void MessagesListener::SetCallback(std::type_index type, MessageCallback onReceive) {
    auto& callbacks = Checked().MessageCallbacks;
    auto it = std::find_if(callbacks.begin(), callbacks.end(),
                           [type](const auto& entry) { return entry.first == type; });
    // Replacing in place keeps the position of the type, and the handle's list of types is built
    // in this same order.
    if (it != callbacks.end()) {
        it->second = std::move(onReceive);
    } else {
        callbacks.emplace_back(type, std::move(onReceive));
    }
}

std::shared_ptr<MessagesListenerHandle> MessagesListener::Register() {
    Configuration configuration = std::move(Checked());
    // Moving the content out leaves the optional engaged, so only this reset makes Checked throw
    // from now on. It comes before the connection is looked up, which spends the builder even when
    // null is returned.
    configuration_.reset();
    auto comm = Comm();
    if (!comm) return nullptr;
    return comm->RegisterMessageListener(configuration);
}

}  // namespace Orvex::Net
