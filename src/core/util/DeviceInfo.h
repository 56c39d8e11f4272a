#pragma once

#include <string>

namespace Orvex::Core {

// Facts of the device the game runs on.
class DeviceInfo {
public:
    DeviceInfo() = delete;

    // The device's locale tag with '-' between its parts: en-US, zh-CN-#Hans.
    // Needs a running engine (it reads the engine's device language).
    [[nodiscard]] static std::string GetSystemLanguage();

    // Sets the device locale as the platform reports it (en_US, zh_CN_#Hans or
    // en-US); for tests and for programs that take it from the command line.
    static void SetSystemLanguage(std::string locale);

    // The platform's own name: the one set by SetPlatformName, else the
    // engine's runtime platform (LinuxPlayer, Android, IPhonePlayer,
    // WindowsEditor, LinuxEditor). Main thread.
    [[nodiscard]] static std::string GetPlatformName();

    // Sets the platform name a build reports (OSXPlayer, WindowsPlayer...);
    // empty text goes back to the engine's runtime platform. For tests and
    // programs. Main thread.
    static void SetPlatformName(std::string name);
};

}  // namespace Orvex::Core
