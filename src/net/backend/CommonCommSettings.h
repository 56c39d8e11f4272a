#pragma once

namespace Orvex::Net {

// The base of the settings a backend service connection is made with; each
// service client adds its own (VorlinkCommSettings). Listener lifetimes are
// not here: they belong to the message-level connection's CommSettings.
struct CommonCommSettings {
    virtual ~CommonCommSettings() = default;
};

}  // namespace Orvex::Net
