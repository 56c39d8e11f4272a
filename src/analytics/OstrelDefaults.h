#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orvex::Ostrel {

// The device and application facts the client-init event carries. The
// synchronous members read the engine's facts on the main thread. The two
// asynchronous ones always call their callback exactly once, also after a
// failure (with empty text or false): on a worker thread on the Android
// bridge route, on the thread the engine answers on otherwise (on a device
// without an advertising id, at once on the calling thread). Callers that
// touch game state move to the main thread themselves.
class OstrelDefaults {
public:
    OstrelDefaults() = delete;

    // The analytics library's own version and the word naming the engine,
    // both fixed when the library is built.
    [[nodiscard]] static std::string_view LibraryVersion() noexcept;
    [[nodiscard]] static std::string_view EngineWord() noexcept;
    // The native Java class answering the advertising-id questions on Android.
    static constexpr const char* AndroidBridgeClass = "com.orvex.zqostrel.Autofill";
    // The id that stands for "no advertising id".
    static constexpr std::string_view ZeroDeviceId = "00000000-0000-0000-0000-000000000000";

    [[nodiscard]] static std::string BundleId();
    [[nodiscard]] static std::string ClientGameVersion();
    [[nodiscard]] static std::string DeviceArchitecture();
    [[nodiscard]] static double DeviceDisplayHeight();
    [[nodiscard]] static double DeviceDisplayWidth();
    [[nodiscard]] static std::string DeviceLanguage();
    [[nodiscard]] static std::string DeviceName();
    [[nodiscard]] static std::int32_t DeviceNrCores();
    // Megabytes.
    [[nodiscard]] static std::int64_t DeviceRam();
    [[nodiscard]] static std::string OsVersion();
    // The application identifier (no vendor id outside iOS).
    [[nodiscard]] static std::string VendorId();
    [[nodiscard]] static std::string Platform();
    // "GMT+05:30" for the local offset from universal time now.
    [[nodiscard]] static std::string Timezone();
    [[nodiscard]] static std::string DeviceType();
    // LibraryVersion + "-" + EngineWord.
    [[nodiscard]] static std::string ClientModuleVersion();

    using DeviceIdCallback = std::function<void(const std::string& deviceId)>;
    using TrackingCallback = std::function<void(bool enabled)>;
    // The advertising id (empty text when it could not be read).
    static void DeviceId(DeviceIdCallback callback);
    static void AdvertisingTrackingEnabled(TrackingCallback callback);

    // The "exception" metric with tag methodName = exceptionName, when the
    // name is not empty.
    static void TryReportException(std::string_view methodName, std::string_view exceptionName);
    // The "deviceid" metric with tag "result" = DeviceIdResult(...).
    static void ReportDeviceId(const std::optional<std::string>& deviceId, std::string_view adTrackingState);
    // False for a missing, empty or white-space id and for ZeroDeviceId.
    [[nodiscard]] static bool IsDeviceIdValid(const std::optional<std::string>& deviceId);

    // The tables and rules behind the members above, on given facts.
    // "success", "limited", "error" or "unknown".
    [[nodiscard]] static std::string DeviceIdResult(const std::optional<std::string>& deviceId,
                                                    std::string_view adTrackingState);
    // The two-letter code of an engine language ordinal ("??" above 42).
    [[nodiscard]] static std::string LanguageCode(std::int32_t languageOrdinal);
    // The name of an engine runtime-platform code ("?" when not listed).
    [[nodiscard]] static std::string PlatformName(std::int32_t platformCode);
    // "GMT" + sign + hours + ":" + minutes, two digits each at least.
    [[nodiscard]] static std::string TimezoneText(std::int64_t offsetSeconds);
    [[nodiscard]] static std::string DeviceTypeOf(std::string_view platformName, std::string_view model,
                                                  double widthPixels, double heightPixels,
                                                  double dotsPerInch);
    // The year at the start of an engine version text (2020 when it has none).
    [[nodiscard]] static std::int32_t EngineVersionYear(std::string_view engineVersion);
    // Whether the advertising id comes from the Android bridge class (engine
    // versions after 2018).
    [[nodiscard]] static bool ShouldUseCustomDeviceIdImplementation();
};

}  // namespace Orvex::Ostrel
