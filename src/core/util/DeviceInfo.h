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
};

}  // namespace Orvex::Core
