/*
 * Translates why a listener was unregistered into the reason its awaitable fails with.
 */
#include "net/comm/MessageListenerAsync.h"

namespace Orvex::Net {

std::optional<ForcedCancelReason> ToForcedCancelReason(ReasonForUnregister reasonForUnregister) {
    switch (reasonForUnregister) {
        // With no reason returned, the unregister callback leaves the promise to the message
        // callbacks that complete it.
        case ReasonForUnregister::ReceivedMessage:
            return std::nullopt;
        case ReasonForUnregister::UserCancelation:
            return ForcedCancelReason::UserCancelation;
        case ReasonForUnregister::Timeout:
            return ForcedCancelReason::TimeoutExpired;
        case ReasonForUnregister::CommClosing:
            return ForcedCancelReason::NetworkCommClosed;
    }
    // Reached only by a value outside the four enumerators, such as 4 cast to the enum.
    throw Platform::ArgumentOutOfRangeException(
        "Specified argument was out of the range of valid values. (Parameter 'reasonForUnregister')");
}

}  // namespace Orvex::Net
