#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vorlink_user.pb.h"

namespace Orvex::Net {

// The server's reason in a connection-error message (any number: a value the
// enumeration does not name is kept as it is).
using ConnectionErrorReason = vorlink::user_proto::ConnectionError_Reason;

// The texts a service connection closes with.
inline constexpr const char* LostInternetConnectionMessage = "Lost Internet Connection";
inline constexpr const char* ConnectionErrorMessagePrefix = "Connection Error: ";

// Why a service connection closed, as its one close callback learns it.
// A plain value: every producer sets Cause.
class CommCloseReason {
public:
    enum class CauseScope : std::int32_t {
        LostInternet = 0,
        SocketInternalError = 1,
        ServerConnectionError = 2,
        RequestedClose = 3,
    };

    std::string ErrorMsg;
    CauseScope Cause = CauseScope::LostInternet;
    // Meaningful only with ServerConnectionError.
    ConnectionErrorReason ServerErrorReason = vorlink::user_proto::ConnectionError_Reason_INTERNAL_ERROR;

    // True unless the owner asked for the close.
    [[nodiscard]] bool UnexpectedClose() const noexcept { return Cause != CauseScope::RequestedClose; }

    // The shared requested-close reason: RequestedClose, no text, reason 0.
    [[nodiscard]] static const CommCloseReason& NoError();

    // The reachability watch saw no network: "Lost Internet Connection".
    [[nodiscard]] static CommCloseReason ForLostInternet();
    // The channel closed by itself with `errorText`.
    [[nodiscard]] static CommCloseReason ForSocketError(std::string errorText);
    // The server sent a connection error: "Connection Error: " followed by the
    // reason's PascalCase name ("PingTimeout"), or its number when the
    // enumeration does not name it.
    [[nodiscard]] static CommCloseReason ForServerError(ConnectionErrorReason reason);
};

// The one close callback of a service connection. It runs on the thread that
// detected the close (the caller of Close, the channel's read thread, the main
// thread for the reachability watch and server connection errors).
using CommClosedCallback = std::function<void(const CommCloseReason& reason)>;

}  // namespace Orvex::Net
