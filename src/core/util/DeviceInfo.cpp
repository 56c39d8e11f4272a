/*
 * Gathers device and application facts from the engine, the operating system and a few fixed
 * values. The platform name and the device facts can each be overridden, and their getters look at
 * the override before asking the real source. The facts override is shared between threads under
 * factsMutex, while the name override has no lock and relies on main-thread use.
 */
#include "core/util/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/ui/Screen.h"
#include "platform/util/WallClock.h"

namespace Orvex::Core {

namespace {

// Empty text means that no override is set.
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
    // The switch has no default, so a compiler can warn about an enumerator without a case; such a
    // value ends up here.
    return "Unknown";
}

// The engine version this platform layer stands in for.
constexpr const char* EngineVersionText = "2022.3.21f1";

std::mutex factsMutex;
std::optional<DeviceFacts> factsOverride;

// Facts set by a test go when its engine goes.
const bool factsResetRegistered = [] {
    // The hook is registered once, during static initialisation, and takes the lock because other
    // threads may be reading the facts.
    Platform::Engine::RegisterTeardownHook([] {
        std::lock_guard lock(factsMutex);
        factsOverride.reset();
    });
    return true;
}();

// A query that fails leaves its fields at their defaults: empty texts when uname fails, 0
// megabytes when sysconf gives no positive value.
DeviceFacts MachineFacts() {
    DeviceFacts facts;
    utsname host{};
    if (uname(&host) == 0) {
        facts.processorType = host.machine;
        facts.operatingSystem = std::string(host.sysname) + " " + host.release;
        facts.deviceModel = std::string(host.sysname) + " " + host.machine + " desktop";
    }
    // hardware_concurrency returns 0 when the count is unknown, which is reported as one
    // processor.
    facts.processorCount = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // Widening before the multiplication keeps the byte count from overflowing where long has
        // 32 bits. For example, 4194304 pages of 4096 bytes give 16384 megabytes.
        facts.systemMemoryMegabytes = static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
    }
    facts.screenDpi = 96;
    return facts;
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

std::int32_t DeviceInfo::GetRuntimePlatformCode() {
    // The codes are written out instead of cast from the enumeration, so they do not depend on its
    // numbering. A platform without a case gives -1, which is none of the codes.
    switch (Platform::Application::Platform()) {
        case Platform::RuntimePlatform::LinuxPlayer:
            return 13;
        case Platform::RuntimePlatform::Android:
            return 11;
        case Platform::RuntimePlatform::IPhonePlayer:
            return 8;
        case Platform::RuntimePlatform::WindowsEditor:
            return 7;
        case Platform::RuntimePlatform::LinuxEditor:
            return 16;
    }
    return -1;
}

std::int32_t DeviceInfo::GetSystemLanguageOrdinal() {
    return static_cast<std::int32_t>(Platform::DeviceSystemLanguage());
}

std::string DeviceInfo::GetBundleId() { return Platform::Application::Identifier(); }

std::string DeviceInfo::GetApplicationVersion() { return Platform::Application::Version(); }

double DeviceInfo::GetScreenWidth() { return Platform::Screen::Width(); }

double DeviceInfo::GetScreenHeight() { return Platform::Screen::Height(); }

std::string DeviceInfo::GetEngineVersion() { return EngineVersionText; }

DeviceFacts DeviceInfo::GetDeviceFacts() {
    (void)factsResetRegistered;
    {
        // The override is copied while the lock is held, so a concurrent SetDeviceFacts cannot
        // change it halfway through.
        std::lock_guard lock(factsMutex);
        if (factsOverride) return *factsOverride;
    }
    // The machine is queried once, at the first call that finds no override, and later calls copy
    // that result. C++ makes this initialisation thread-safe, so it needs no lock of its own.
    static const DeviceFacts machine = MachineFacts();
    return machine;
}

void DeviceInfo::SetDeviceFacts(std::optional<DeviceFacts> facts) {
    (void)factsResetRegistered;
    std::lock_guard lock(factsMutex);
    factsOverride = std::move(facts);
}

std::int32_t DeviceInfo::GetUtcOffsetMinutes() {
    const auto offset = Platform::WallClock::Current().LocalUtcOffset();
    // The cast drops any part of a minute, rounding toward zero. An offset of 5 h 30 min gives
    // 330, and one of 3 h 30 min behind gives -210.
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::minutes>(offset).count());
}

bool DeviceInfo::RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) {
    // No advertising identifier exists on this desktop build.
    (void)callback;
    return false;
}

}  // namespace Orvex::Core
