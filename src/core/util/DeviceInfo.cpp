#include "core/util/DeviceInfo.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Application.h"

namespace Orvex::Core {

std::string DeviceInfo::GetSystemLanguage() {
    std::string locale = Platform::Application::SystemLanguage();
    std::replace(locale.begin(), locale.end(), '_', '-');
    return locale;
}

void DeviceInfo::SetSystemLanguage(std::string locale) {
    Platform::Application::SetSystemLanguage(std::move(locale));
}

}  // namespace Orvex::Core
