#include "core/events/BaseEventDispatcher.h"

#include "platform/log/Log.h"

namespace Orvex::Core::Internal {

void LogSpecificSubscribeRefused() {
    Platform::Log::Info(
        "Unable to subscribe a subscriber for a specific event because it is subscribing all events!");
}

void LogSpecificUnsubscribeRefused() {
    Platform::Log::Warning(
        "Unable to unsubscribe a subscriber from a specific event because it is subscribing all events!");
}

void LogCallbackFailure(std::exception_ptr failure) { Platform::Log::Exception(std::move(failure)); }

}  // namespace Orvex::Core::Internal
