#pragma once

#include <cstdint>
#include <functional>

namespace Orvex::Net {

// Called with the content version a server announces in its session
// response, on the main thread.
using NewContentVersionCallback = std::function<void(std::int32_t version)>;

// A backend connection as the content layer sees it: the source of the
// content version that the server announces.
class IProtoNetworkHandler {
public:
    virtual ~IProtoNetworkHandler() = default;

    // Keeps `callback` (replacing an earlier one) and calls it for every
    // later session response that names a content version. Main thread.
    virtual void RegisterToNewContentVersion(NewContentVersionCallback callback) = 0;
};

}  // namespace Orvex::Net
