#include "platform/native/NoServicesNativeDevice.h"

#include "platform/native/ZrGdpr.h"

namespace Platform::Native {

NoServicesNativeDevice::NoServicesNativeDevice() {
    SetDefaultAnswerMode(AnswerMode::NextFrame);
    DefineZrGdprWithoutServices(*this);
}

}  // namespace Platform::Native
