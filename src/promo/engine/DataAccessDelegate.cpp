/*
 * Supplies the numbered functions that data-access trees call for live values such as the version,
 * the platform or a random number. Execute is the entry point: it fills the method table on first
 * use, finds the id and runs its function, turning a missing id or an exception into none.
 * Registration waits for that first use because a virtual call in the base constructor would not
 * reach a derived Register.
 */
#include "promo/engine/DataAccessDelegate.h"

#include <limits>
#include <string_view>

#include "core/util/DeviceInfo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

namespace {

// Part `index` (0-based) of the dot-separated application version.
DataAccessValue VersionPart(std::size_t index) {
    // Walks from dot to dot until the wanted part is reached. For "1.4.2" and index 1, the first
    // pass moves start to 2 and the second finds the dot at 3, giving "4". The last part has no
    // dot after it, so npos is passed as the length and takes the rest of the text.
    const std::string& version = Platform::Application::Version();
    std::size_t start = 0;
    for (std::size_t part = 0;; ++part) {
        const std::size_t dot = version.find('.', start);
        if (part == index)
            return DataAccessValue(version.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    Platform::Log::Error("DataAccessDelegate: the application version \"" + version +
                         "\" has fewer than three dot-separated parts");
    return {};
}

// Player and editor builds of one desktop system share a name, so a tree needs a single branch for
// both. Names not listed pass through unchanged.
DataAccessValue PlatformName() {
    const std::string name = Core::DeviceInfo::GetPlatformName();
    if (name == "OSXPlayer" || name == "OSXEditor") return DataAccessValue("OSX");
    if (name == "WindowsPlayer" || name == "WindowsEditor") return DataAccessValue("Windows");
    if (name == "IPhonePlayer") return DataAccessValue("iOS");
    return DataAccessValue(name);
}

DataAccessValue RandomInt(const std::vector<DataAccessValue>& parameters) {
    // The size check comes first so that a short parameter list is never indexed; it ends in the
    // same error as a parameter of the wrong kind. Parameters beyond the second are ignored.
    const std::int32_t* min = parameters.size() >= 2 ? parameters[0].TryGet<std::int32_t>() : nullptr;
    const std::int32_t* max = parameters.size() >= 2 ? parameters[1].TryGet<std::int32_t>() : nullptr;
    if (min == nullptr || max == nullptr) {
        Platform::Log::Error("DataAccessDelegate: RandomInt needs two 32-bit integer parameters");
        return {};
    }
    // The engine draws from [min, max); shift the range when max + 1 would overflow.
    if (*max < std::numeric_limits<std::int32_t>::max())
        return DataAccessValue(Platform::Random::Range(*min, *max + 1));
    // With max at 2147483647 and min at 5, this draws from [4, 2147483647) and adds 1, giving 5 to
    // 2147483647 without overflowing.
    if (*min > std::numeric_limits<std::int32_t>::min())
        return DataAccessValue(Platform::Random::Range(*min - 1, *max) + 1);
    return DataAccessValue(Platform::Random::Range(*min, *max));
}

}  // namespace

void DataAccessDelegate::EnsureRegistered() {
    if (registered_) return;
    // Set before Register runs, so an Execute call made from inside Register does not start
    // registration again.
    registered_ = true;
    Register();
}

void DataAccessDelegate::Register() {
    RegisterMethod(
        40, [](const std::vector<DataAccessValue>&) { return VersionPart(0); }, "ClientVersionMajor");
    RegisterMethod(
        50, [](const std::vector<DataAccessValue>&) { return VersionPart(1); }, "ClientVersionMinor");
    RegisterMethod(
        60, [](const std::vector<DataAccessValue>&) { return VersionPart(2); }, "ClientVersionPatch");
    RegisterMethod(
        100, [](const std::vector<DataAccessValue>&) { return PlatformName(); }, "Platform");
    RegisterMethod(210, RandomInt, "RandomInt");
}

bool DataAccessDelegate::RegisterMethod(std::int32_t id, DataAccessWrapperMethod function, std::string name) {
    // The first registration of an id stays, so an override that calls the base first cannot
    // replace a base function such as 100 by registering that id again.
    if (auto it = Methods.find(id); it != Methods.end()) {
        Platform::Log::Error("DataAccessDelegate: method id " + std::to_string(id) + " (" + name +
                             ") is already registered as " + it->second.name);
        return false;
    }
    Methods.emplace(id, Method{std::move(function), std::move(name)});
    return true;
}

DataAccessValue DataAccessDelegate::Execute(std::int32_t methodId,
                                            const std::vector<DataAccessValue>& parameters) {
    EnsureRegistered();
    auto it = Methods.find(methodId);
    // An unknown id and an id registered with an empty function both give none, without a log.
    if (it == Methods.end() || !it->second.function) return {};
    try {
        return it->second.function(parameters);
    } catch (...) {
        Platform::Log::Exception(std::current_exception());
        return {};
    }
}

}  // namespace Orvex::PromoSystem
