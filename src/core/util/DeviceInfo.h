#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Orvex::Core {

// What the hardware and the operating system tell about the device.
struct DeviceFacts {
    std::string deviceModel;          // the device model text
    std::string processorType;        // the processor type text
    std::int32_t processorCount = 0;  // logical processors
    std::int64_t systemMemoryMegabytes = 0;
    std::string operatingSystem;   // the operating-system text, name and version
    double screenDpi = 0;          // dots per inch of the screen; 0 when unknown
    std::string vendorIdentifier;  // the platform's identifier for the vendor (iOS only); empty elsewhere
};

// The answer of an advertising-identifier request: the identifier, whether
// advertising tracking is enabled, and the platform's error text (empty when none).
using AdvertisingIdentifierCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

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

    // The engine's numeric code of its runtime platform: 13 for the Linux
    // player, 11 Android, 8 iPhone, 7 Windows editor, 16 Linux editor. Main thread.
    [[nodiscard]] static std::int32_t GetRuntimePlatformCode();

    // The device language as the engine's language value (its ordinal, 0..42). Main thread.
    [[nodiscard]] static std::int32_t GetSystemLanguageOrdinal();

    // The application identifier (package name) and version text. Main thread.
    [[nodiscard]] static std::string GetBundleId();
    [[nodiscard]] static std::string GetApplicationVersion();

    // The screen size in pixels. Main thread.
    [[nodiscard]] static double GetScreenWidth();
    [[nodiscard]] static double GetScreenHeight();

    // The engine's version text ("2022.3.21f1"): its first four characters are the year.
    [[nodiscard]] static std::string GetEngineVersion();

    // The facts set by SetDeviceFacts, else those this machine reports
    // (uname, the processor and memory counts). Any thread.
    [[nodiscard]] static DeviceFacts GetDeviceFacts();
    // Replaces the machine's facts (for tests and programs); nullopt goes back to them.
    static void SetDeviceFacts(std::optional<DeviceFacts> facts);

    // How far local time is ahead of universal time now, in minutes, from the
    // calendar clock (Platform::WallClock). Any thread.
    [[nodiscard]] static std::int32_t GetUtcOffsetMinutes();

    // Asks the platform for the advertising identifier; the answer arrives
    // through `callback` on the platform's thread. False when the platform has
    // no advertising identifier (this desktop build): the callback is not called.
    static bool RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback);
};

}  // namespace Orvex::Core
