#include "analytics/OstrelDefaults.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "analytics/IOstrel.h"
#include "analytics/OstrelDatadog.h"
#include "analytics/OstrelLogger.h"
#include "core/util/DeviceInfo.h"
#include "core/util/Json.h"
#include "core/util/Unicode.h"
#include "platform/java/IJavaBridge.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/TypeName.h"

#ifndef CORVA_OSTREL_LIBRARY_VERSION
#error "CORVA_OSTREL_LIBRARY_VERSION is set by the library's build"
#endif
#ifndef CORVA_OSTREL_ENGINE_WORD
#error "CORVA_OSTREL_ENGINE_WORD is set by the library's build"
#endif

namespace Orvex::Ostrel {

namespace {

constexpr std::string_view LanguageCodes[] = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
    "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
    "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh", "zh", "--",
};

struct PlatformEntry {
    std::int32_t code;
    std::string_view name;
};
constexpr PlatformEntry PlatformNames[] = {
    {0, "osx_editor"}, {1, "osx"},    {2, "windows"},   {7, "windows_editor"}, {8, "ios"},
    {11, "android"},   {13, "linux"}, {17, "webgl"},    {18, "win32"},         {19, "win64"},
    {20, "win_arm"},   {25, "ps4"},   {27, "xbox_one"}, {31, "tvos"},
};

constexpr const char* AdvertisingIdWarning = "Exception caught when trying to obtain Google Advertising Id:";
constexpr const char* NotSupportedWarning =
    "Advertising identifier request is not supported on this platform";

// A Java answer of the bridge class: a JSON object text.
Core::Json::Map ParseAnswer(const Platform::Java::JavaValue& answer) {
    const auto text = Platform::Java::As<std::string>(answer);
    Core::Json::Value parsed = Core::Json::Deserialize(text);
    auto* map = parsed.TryGet<Core::Json::Map>();
    if (map == nullptr) {
        throw std::runtime_error("the bridge class answered no JSON object");
    }
    return std::move(*map);
}

std::string TextMember(const Core::Json::Map& answer, std::string_view key) {
    const Core::Json::Value* value = answer.Find(key);
    if (value == nullptr) return {};
    if (const auto* text = value->TryGet<std::string>()) return *text;
    return {};
}

std::string FailureName(const std::exception& failure) { return Platform::ShortName(typeid(failure)); }

bool OnAndroidBridge() {
    return OstrelDefaults::Platform() == "android" && OstrelDefaults::ShouldUseCustomDeviceIdImplementation();
}

// Runs `work` between an attach and a detach of the calling worker thread.
template <class Work>
void Attached(Work&& work) {
    Platform::Java::IJavaBridge& bridge = Platform::Java::JavaInterop::Current();
    const bool attached = bridge.AttachCurrentThread() == Platform::Java::JavaAttachOk;
    work(bridge);
    if (attached) {
        bridge.DetachCurrentThread();
    }
}

void SendMetric(std::string name, std::string tagName, std::string tagValue) {
    try {
        std::vector<OstrelDatadog::Tag> tags;
        tags.emplace_back(std::move(tagName), std::move(tagValue));
        OstrelDatadogReporter::Instance().SendCounterMetric(
            std::move(name), OstrelDatadog::SampleRate::TenPercent, std::move(tags), 1);
    } catch (...) {
        // Metrics never reach the caller.
    }
}

}  // namespace

std::string_view OstrelDefaults::LibraryVersion() noexcept { return CORVA_OSTREL_LIBRARY_VERSION; }

std::string_view OstrelDefaults::EngineWord() noexcept { return CORVA_OSTREL_ENGINE_WORD; }

std::string OstrelDefaults::BundleId() { return Core::DeviceInfo::GetBundleId(); }

std::string OstrelDefaults::ClientGameVersion() { return Core::DeviceInfo::GetApplicationVersion(); }

std::string OstrelDefaults::DeviceArchitecture() { return Core::DeviceInfo::GetDeviceFacts().processorType; }

double OstrelDefaults::DeviceDisplayHeight() { return Core::DeviceInfo::GetScreenHeight(); }

double OstrelDefaults::DeviceDisplayWidth() { return Core::DeviceInfo::GetScreenWidth(); }

std::string OstrelDefaults::DeviceLanguage() {
    return LanguageCode(Core::DeviceInfo::GetSystemLanguageOrdinal());
}

std::string OstrelDefaults::DeviceName() { return Core::DeviceInfo::GetDeviceFacts().deviceModel; }

std::int32_t OstrelDefaults::DeviceNrCores() { return Core::DeviceInfo::GetDeviceFacts().processorCount; }

std::int64_t OstrelDefaults::DeviceRam() { return Core::DeviceInfo::GetDeviceFacts().systemMemoryMegabytes; }

std::string OstrelDefaults::OsVersion() { return Core::DeviceInfo::GetDeviceFacts().operatingSystem; }

std::string OstrelDefaults::VendorId() {
    if (Platform() != "ios") {
        return BundleId();
    }
    std::string vendorId = Core::DeviceInfo::GetDeviceFacts().vendorIdentifier;
    if (vendorId.empty()) {
        IOstrel::CurrentLogger().Error(
            "Failed to obtain Vendor Id, please make sure ZQOstrel's link.xml is under Assets folder.");
    }
    return vendorId;
}

std::string OstrelDefaults::Platform() { return PlatformName(Core::DeviceInfo::GetRuntimePlatformCode()); }

std::string OstrelDefaults::Timezone() {
    return TimezoneText(std::int64_t{Core::DeviceInfo::GetUtcOffsetMinutes()} * 60);
}

std::string OstrelDefaults::DeviceType() {
    const Core::DeviceFacts facts = Core::DeviceInfo::GetDeviceFacts();
    return DeviceTypeOf(Platform(), facts.deviceModel, Core::DeviceInfo::GetScreenWidth(),
                        Core::DeviceInfo::GetScreenHeight(), facts.screenDpi);
}

std::string OstrelDefaults::ClientModuleVersion() {
    std::string text(LibraryVersion());
    text.push_back('-');
    text.append(EngineWord());
    return text;
}

void OstrelDefaults::DeviceId(DeviceIdCallback callback) {
    if (OnAndroidBridge()) {
        auto task = Platform::Tasks::Run([callback = std::move(callback)] {
            std::string advertisingId;
            Attached([&](Platform::Java::IJavaBridge& bridge) {
                std::string adTrackingState;
                try {
                    const Core::Json::Map tracking =
                        ParseAnswer(bridge.CallStatic(AndroidBridgeClass, "isAdTrackingEnabled", {}));
                    adTrackingState = TextMember(tracking, "adTrackingState");
                    const Core::Json::Map identifier =
                        ParseAnswer(bridge.CallStatic(AndroidBridgeClass, "getAdvertisingId", {}));
                    advertisingId = TextMember(identifier, "advertisingId");
                    TryReportException("DeviceId", TextMember(tracking, "exception"));
                    TryReportException("DeviceId", TextMember(identifier, "exception"));
                    ReportDeviceId(advertisingId, adTrackingState);
                } catch (const std::exception& failure) {
                    IOstrel::CurrentLogger().Warning(std::string(AdvertisingIdWarning) + failure.what());
                    TryReportException("DeviceId", FailureName(failure));
                    ReportDeviceId(advertisingId, adTrackingState);
                }
            });
            callback(advertisingId);
        });
        static_cast<void>(task);
        return;
    }
    auto shared = std::make_shared<DeviceIdCallback>(std::move(callback));
    const bool asked = Core::DeviceInfo::RequestAdvertisingIdentifierAsync(
        [shared](const std::string& advertisingId, bool trackingEnabled, const std::string&) {
            (*shared)(advertisingId);
            ReportDeviceId(advertisingId, trackingEnabled ? "enabled" : "disabled");
        });
    if (!asked) {
        IOstrel::CurrentLogger().Warning(NotSupportedWarning);
        (*shared)(std::string());
    }
}

void OstrelDefaults::AdvertisingTrackingEnabled(TrackingCallback callback) {
    if (OnAndroidBridge()) {
        auto task = Platform::Tasks::Run([callback = std::move(callback)] {
            bool enabled = false;
            Attached([&](Platform::Java::IJavaBridge& bridge) {
                try {
                    const Core::Json::Map tracking =
                        ParseAnswer(bridge.CallStatic(AndroidBridgeClass, "isAdTrackingEnabled", {}));
                    enabled = TextMember(tracking, "adTrackingState") == "enabled";
                    TryReportException("AdvertisingTrackingEnabled", TextMember(tracking, "exception"));
                } catch (const std::exception& failure) {
                    IOstrel::CurrentLogger().Warning(std::string(AdvertisingIdWarning) + failure.what());
                    TryReportException("AdvertisingTrackingEnabled", FailureName(failure));
                    enabled = false;
                }
            });
            callback(enabled);
        });
        static_cast<void>(task);
        return;
    }
    auto shared = std::make_shared<TrackingCallback>(std::move(callback));
    const bool asked = Core::DeviceInfo::RequestAdvertisingIdentifierAsync(
        [shared](const std::string&, bool trackingEnabled, const std::string&) {
            (*shared)(trackingEnabled);
        });
    if (!asked) {
        IOstrel::CurrentLogger().Warning(NotSupportedWarning);
        (*shared)(false);
    }
}

void OstrelDefaults::TryReportException(std::string_view methodName, std::string_view exceptionName) {
    if (exceptionName.empty()) return;
    SendMetric("exception", std::string(methodName), std::string(exceptionName));
}

void OstrelDefaults::ReportDeviceId(const std::optional<std::string>& deviceId,
                                    std::string_view adTrackingState) {
    SendMetric("deviceid", "result", DeviceIdResult(deviceId, adTrackingState));
}

bool OstrelDefaults::IsDeviceIdValid(const std::optional<std::string>& deviceId) {
    if (!deviceId || *deviceId == ZeroDeviceId) return false;
    std::size_t pos = 0;
    while (pos < deviceId->size()) {
        std::size_t length = 0;
        if (!Core::Unicode::StartsWithWhiteSpace(*deviceId, pos, length)) return true;
        pos += length;
    }
    return false;
}

std::string OstrelDefaults::DeviceIdResult(const std::optional<std::string>& deviceId,
                                           std::string_view adTrackingState) {
    if (IsDeviceIdValid(deviceId) && adTrackingState == "enabled") return "success";
    if (adTrackingState == "disabled") return "limited";
    if (adTrackingState == "exception") return "error";
    return "unknown";
}

std::string OstrelDefaults::LanguageCode(std::int32_t languageOrdinal) {
    if (languageOrdinal < 0 || languageOrdinal >= static_cast<std::int32_t>(std::size(LanguageCodes))) {
        return "??";
    }
    return std::string(LanguageCodes[languageOrdinal]);
}

std::string OstrelDefaults::PlatformName(std::int32_t platformCode) {
    for (const PlatformEntry& entry : PlatformNames) {
        if (entry.code == platformCode) return std::string(entry.name);
    }
    return "?";
}

std::string OstrelDefaults::TimezoneText(std::int64_t offsetSeconds) {
    const char sign = offsetSeconds >= 0 ? '+' : '-';
    const std::int64_t magnitude = offsetSeconds >= 0 ? offsetSeconds : -offsetSeconds;
    const std::int64_t hours = magnitude / 3600;
    const std::int64_t minutes = magnitude % 3600 / 60;
    std::string text = "GMT";
    text.push_back(sign);
    if (hours < 10) text.push_back('0');
    text.append(std::to_string(hours));
    text.push_back(':');
    if (minutes < 10) text.push_back('0');
    text.append(std::to_string(minutes));
    return text;
}

std::string OstrelDefaults::DeviceTypeOf(std::string_view platformName, std::string_view model,
                                         double widthPixels, double heightPixels, double dotsPerInch) {
    if (platformName == "ios") {
        if (model.find("iPhone") != std::string_view::npos || model.find("iPod") != std::string_view::npos) {
            return "Phone";
        }
        if (model.find("iPad") != std::string_view::npos) return "Tablet";
        return "Unknown (model=\"" + std::string(model) + "\")";
    }
    if (platformName == "android") {
        const float dpi = static_cast<float>(dotsPerInch);
        const float width = static_cast<float>(widthPixels) / dpi;
        const float height = static_cast<float>(heightPixels) / dpi;
        const float diagonal = std::sqrt(width * width + height * height);
        // Not a number (a dpi of 0 over a 0 size) counts as a tablet too.
        return !std::isfinite(diagonal) || diagonal >= 7.0F ? "Tablet" : "Phone";
    }
    return "Unknown (platform=\"" + std::string(platformName) + "\")";
}

std::int32_t OstrelDefaults::EngineVersionYear(std::string_view engineVersion) {
    constexpr std::int32_t Fallback = 2020;
    if (engineVersion.size() < 4) return Fallback;
    std::int32_t year = 0;
    const std::string_view digits = engineVersion.substr(0, 4);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), year);
    if (error != std::errc() || end != digits.data() + digits.size()) return Fallback;
    return year;
}

bool OstrelDefaults::ShouldUseCustomDeviceIdImplementation() {
    static const bool custom = EngineVersionYear(Core::DeviceInfo::GetEngineVersion()) > 2018;
    return custom;
}

}  // namespace Orvex::Ostrel
