#include "core/environment/BuildEnvironmentRouter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

namespace {

constexpr const char* Names[] = {"Development", "Testing", "Staging", "Production"};

void ReadText(const nlohmann::json& data, const char* name, std::string& out) {
    auto it = data.find(name);
    if (it == data.end()) return;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        Platform::Log::Error(std::string("[BuildEnvironmentSettings] \"") + name + "\" is not a text");
    }
}

bool IsValid(BuildEnvironment environment) {
    auto value = static_cast<std::int32_t>(environment);
    return value >= 0 && value <= 3;
}

}  // namespace

std::string BuildEnvironmentName(BuildEnvironment environment) {
    return IsValid(environment) ? Names[static_cast<std::int32_t>(environment)]
                                : std::to_string(static_cast<std::int32_t>(environment));
}

std::optional<BuildEnvironment> ParseBuildEnvironment(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (std::int32_t i = 0; i < 4; ++i) {
        std::string name = Names[i];
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower == name || text == std::to_string(i)) return static_cast<BuildEnvironment>(i);
    }
    return std::nullopt;
}

void BuildEnvironmentSettings::RegisterDataType() {
    Platform::Resources::RegisterDataType(DataTypeName, [](const nlohmann::json& data) {
        auto settings = std::make_unique<BuildEnvironmentSettings>();
        settings->ReadData(data);
        return settings;
    });
}

void BuildEnvironmentSettings::ReadData(const nlohmann::json& data) {
    if (!data.is_object()) return;
    if (auto network = data.find("networkSettings"); network != data.end() && network->is_object()) {
        ReadText(*network, "vorlinkEndpoint", networkSettings_.vorlinkEndpoint);
        ReadText(*network, "duvessaEndpoint", networkSettings_.duvessaEndpoint);
    }
    ReadText(data, "displayName", displayName_);
    ReadText(data, "dataStorageEndPoint", dataStorageEndPoint_);
    ReadText(data, "plinthEndPoint", plinthEndPoint_);
    ReadText(data, "facebookAppId", facebookAppId_);
    if (auto permissions = data.find("facebookLoginPermissions");
        permissions != data.end() && permissions->is_array()) {
        facebookLoginPermissions_.clear();
        for (const auto& p : *permissions) {
            if (p.is_string()) facebookLoginPermissions_.push_back(p.get<std::string>());
        }
    }
    if (auto profile = data.find("contentProfile"); profile != data.end() && profile->is_object()) {
        ReadText(*profile, "identifier", contentProfile_.identifier);
        ReadText(*profile, "generationVersion", contentProfile_.generationVersion);
        if (auto version = profile->find("contentVersion");
            version != profile->end() && version->is_number_integer()) {
            contentProfile_.contentVersion = version->get<std::int32_t>();
        }
    }
}

void BuildEnvironmentRouter::RegisterDataType() {
    BuildEnvironmentSettings::RegisterDataType();
    Platform::Resources::RegisterDataType(DataTypeName, [](const nlohmann::json& data) {
        auto router = std::make_unique<BuildEnvironmentRouter>();
        router->ReadData(data);
        return router;
    });
}

BuildEnvironmentRouter::BuildEnvironmentRouter() = default;

void BuildEnvironmentRouter::ReadData(const nlohmann::json& data) {
    if (!data.is_object()) return;
    if (auto selected = data.find("buildEnvironment"); selected != data.end()) {
        std::optional<Core::BuildEnvironment> parsed;
        if (selected->is_string()) parsed = ParseBuildEnvironment(selected->get<std::string>());
        if (selected->is_number_integer())
            parsed = ParseBuildEnvironment(std::to_string(selected->get<int>()));
        if (parsed) {
            buildEnvironment_ = *parsed;
        } else {
            Platform::Log::Error("[BuildEnvironmentRouter] Unknown build environment " + selected->dump());
        }
    }
    if (auto names = data.find("settings"); names != data.end() && names->is_array()) {
        for (const auto& name : *names)
            settingsNames_.push_back(name.is_string() ? name.get<std::string>() : "");
    }
}

void BuildEnvironmentRouter::OnLoaded() {
    if (const char* variable = std::getenv(SelectionVariable); variable != nullptr && *variable != '\0') {
        if (auto parsed = ParseBuildEnvironment(variable)) {
            buildEnvironment_ = *parsed;
        } else {
            Platform::Log::Error(std::string("[BuildEnvironmentRouter] Ignoring ") + SelectionVariable + "=" +
                                 variable + ": not a build environment");
        }
    }
    settings_.clear();
    for (const auto& name : settingsNames_) {
        auto* settings = name.empty() ? nullptr : Platform::Resources::Load<BuildEnvironmentSettings>(name);
        if (settings == nullptr)
            Platform::Log::Error("[BuildEnvironmentRouter] No settings resource \"" + name + "\"");
        settings_.emplace_back(settings);
    }
    if (Settings() == nullptr) {
        Platform::Log::Error("[BuildEnvironmentRouter] No settings for the selected environment " +
                             BuildEnvironmentName(buildEnvironment_));
    }
}

BuildEnvironmentSettings* BuildEnvironmentRouter::Settings() const {
    auto index = static_cast<std::size_t>(buildEnvironment_);
    return index < settings_.size() ? settings_[index].Get() : nullptr;
}

std::vector<BuildEnvironmentSettings*> BuildEnvironmentRouter::SettingsArray() const {
    std::vector<BuildEnvironmentSettings*> all;
    for (const auto& handle : settings_) all.push_back(handle.Get());
    return all;
}

void BuildEnvironmentRouter::SetBuildEnvironment(Core::BuildEnvironment environment) {
    if (!IsValid(environment)) {
        throw Platform::ArgumentOutOfRangeException(
            "The build environment must be one of Development, Testing, Staging and Production.");
    }
    if (environment == buildEnvironment_) return;
    buildEnvironment_ = environment;
    auto snapshot = callbacks_->list.load();
    for (const auto& callback : *snapshot) (*callback.function)(environment);
}

Platform::Subscription BuildEnvironmentRouter::AddOnEnvironmentChanged(EnvironmentChanged callback) {
    auto callbacks = callbacks_;
    std::uint64_t id = ++callbacks->nextId;
    auto function = std::make_shared<EnvironmentChanged>(std::move(callback));
    auto current = callbacks->list.load();
    for (;;) {
        auto combined = std::make_shared<CallbackList>(*current);
        combined->push_back(Callback{id, function});
        std::shared_ptr<const CallbackList> next = std::move(combined);
        if (callbacks->list.compare_exchange_weak(current, next)) break;
    }
    std::weak_ptr<Callbacks> weak = callbacks;
    return Platform::Subscription([weak, id] {
        auto shared = weak.lock();
        if (!shared) return;
        auto current = shared->list.load();
        for (;;) {
            auto reduced = std::make_shared<CallbackList>();
            for (const auto& entry : *current) {
                if (entry.id != id) reduced->push_back(entry);
            }
            std::shared_ptr<const CallbackList> next = std::move(reduced);
            if (shared->list.compare_exchange_weak(current, next)) break;
        }
    });
}

std::size_t BuildEnvironmentRouter::CallbackCount() const { return callbacks_->list.load()->size(); }

}  // namespace Orvex::Core
