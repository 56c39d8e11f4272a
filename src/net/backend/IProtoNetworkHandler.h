#pragma once

#include <cstdint>
#include <functional>

namespace Orvex::Net {

// Called with a content version the server announces.
using NewContentVersionCallback = std::function<void(std::int32_t version)>;

// A backend connection that learns which content version the server
// announces, for the content layer.
//
// Contract: RegisterToNewContentVersion keeps `callback` (replacing one kept
// before) and calls it with each version the server announces, the unsigned
// wire value passed on as signed 32-bit (values from 2^31 on arrive
// negative). The callback runs on the main thread, the connection's listener
// default; it may be called at any time, also before the channel opens.
class IProtoNetworkHandler {
public:
    virtual ~IProtoNetworkHandler() = default;

    virtual void RegisterToNewContentVersion(NewContentVersionCallback callback) = 0;
};

}  // namespace Orvex::Net
