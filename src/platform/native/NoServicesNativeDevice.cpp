/*
 * Fills the base device's tables in its constructor; the default mode is looked up per answer, so
 * it also covers entry points defined later.
 */
#include "platform/native/NoServicesNativeDevice.h"

#include "platform/native/ZrCompanyInfo.h"
#include "platform/native/ZrGdpr.h"
#include "platform/native/ZrRate.h"

namespace Platform::Native {

NoServicesNativeDevice::NoServicesNativeDevice() {
    SetDefaultAnswerMode(AnswerMode::NextFrame);
    DefineZrGdprWithoutServices(*this);
    DefineZrRateWithoutServices(*this);
    DefineZrCompanyInfoWithoutServices(*this);
}

}  // namespace Platform::Native
