/*
 * Builds the values handed to a connection's close callback, one factory for each cause. Cause
 * alone decides whether a close counts as unexpected; the server reason is only a filler outside
 * ForServerError.
 */
#include "net/backend/CommCloseReason.h"

#include "protocol/user/MessageSupport.h"

namespace Orvex::Net {

const CommCloseReason& CommCloseReason::NoError() {
    // A function-local static is built once, even when first calls race, and the returned
    // reference stays valid after the call.
    static const CommCloseReason noError{std::string(), CauseScope::RequestedClose,
                                         vorlink::user_proto::ConnectionError_Reason_INTERNAL_ERROR};
    return noError;
}

CommCloseReason CommCloseReason::ForLostInternet() {
    return CommCloseReason{LostInternetConnectionMessage, CauseScope::LostInternet,
                           vorlink::user_proto::ConnectionError_Reason_INTERNAL_ERROR};
}

CommCloseReason CommCloseReason::ForSocketError(std::string errorText) {
    return CommCloseReason{std::move(errorText), CauseScope::SocketInternalError,
                           vorlink::user_proto::ConnectionError_Reason_INTERNAL_ERROR};
}

CommCloseReason CommCloseReason::ForServerError(ConnectionErrorReason reason) {
    return CommCloseReason{ConnectionErrorMessagePrefix + Protocol::EnumText(reason),
                           CauseScope::ServerConnectionError, reason};
}

}  // namespace Orvex::Net
