#include "core/util/DeviceInfo.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Application.h"

namespace Orvex::Core {

namespace {

std::string& PlatformNameOverride() {
    static std::string name;
    return name;
}

const char* RuntimePlatformName(Platform::RuntimePlatform platform) {
    switch (platform) {
        case Platform::RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case Platform::RuntimePlatform::Android:
            return "Android";
        case Platform::RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case Platform::RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case Platform::RuntimePlatform::LinuxEditor:
            return "LinuxEditor";
    }
    return "Unknown";
}

}  // namespace

std::string DeviceInfo::GetSystemLanguage() {
    std::string locale = Platform::Application::SystemLanguage();
    std::replace(locale.begin(), locale.end(), '_', '-');
    return locale;
}

void DeviceInfo::SetSystemLanguage(std::string locale) {
    Platform::Application::SetSystemLanguage(std::move(locale));
}

std::string DeviceInfo::GetPlatformName() {
    if (!PlatformNameOverride().empty()) return PlatformNameOverride();
    return RuntimePlatformName(Platform::Application::Platform());
}

void DeviceInfo::SetPlatformName(std::string name) { PlatformNameOverride() = std::move(name); }

}  // namespace Orvex::Core
