#include "platform/attribution/AttributionSdk.h"

#include "platform/engine/Engine.h"

namespace Platform::Attribution {

namespace {

IAttributionSdk*& Installed() {
    static IAttributionSdk* installed = nullptr;
    return installed;
}

const bool attributionSdkResetRegistered = [] {
    Engine::RegisterTeardownHook([] { Installed() = nullptr; });
    return true;
}();

}  // namespace

std::map<std::string, nlohmann::json> CallbackDataToDictionary(const std::string& json) {
    std::map<std::string, nlohmann::json> members;
    if (json.size() > MaxCallbackDataBytes) return members;
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        if (depth > MaxCallbackDataDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(json, depthCheck, false);
    if (tooDeep || parsed.is_discarded() || !parsed.is_object()) return members;
    for (auto& [key, value] : parsed.items()) members.emplace(key, value);
    return members;
}

IAttributionSdk& AttributionSdk::Current() {
    (void)attributionSdkResetRegistered;
    if (IAttributionSdk* installed = Installed()) return *installed;
    static UnavailableAttributionSdk device;
    return device;
}

bool AttributionSdk::HasInstalled() noexcept { return Installed() != nullptr; }

void AttributionSdk::SetCurrent(IAttributionSdk* sdk) noexcept {
    (void)attributionSdkResetRegistered;
    Installed() = sdk;
}

}  // namespace Platform::Attribution
