#pragma once

#include "platform/native/ScriptedNativeDevice.h"

namespace Platform::Native {

// The programs' device without the maker's services: set-up calls return 0
// (failure), every request answers its unknown-error result in the next
// frame (on the main thread), and the rest does nothing. Each family of the
// maker's libraries defines its entry points here.
class NoServicesNativeDevice final : public ScriptedNativeDevice {
public:
    NoServicesNativeDevice();
};

}  // namespace Platform::Native
