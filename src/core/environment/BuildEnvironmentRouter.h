#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/environment/AddressedAssetsTypes.h"
#include "core/runtime/ResourceAssetSingleton.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Orvex::Core {

// The backends and content sets the game can run against. The value is also
// the index of the environment's settings in the router, and what saved
// records store to recognise another environment's records.
enum class BuildEnvironment : std::int32_t { Development = 0, Testing = 1, Staging = 2, Production = 3 };

[[nodiscard]] std::string BuildEnvironmentName(BuildEnvironment environment);
// "Production", "production" or "3"; none for anything else.
[[nodiscard]] std::optional<BuildEnvironment> ParseBuildEnvironment(const std::string& text);

// The backend endpoints of one environment.
struct NetworkSettings {
    std::string vorlinkEndpoint;  // the in-house backend connection
    std::string duvessaEndpoint;  // the lobby service

    [[nodiscard]] const std::string& VorlinkEndpoint() const noexcept { return vorlinkEndpoint; }
};

// The settings of one build environment, a built-in resource:
//   {"type": "BuildEnvironmentSettings", "data": {
//      "networkSettings": {"vorlinkEndpoint": "...", "duvessaEndpoint": "..."},
//      "displayName": "...", "dataStorageEndPoint": "https://...", "plinthEndPoint": "...",
//      "facebookAppId": "...", "facebookLoginPermissions": ["..."],
//      "contentProfile": {"identifier": "...", "generationVersion": "g3", "contentVersion": 12}}}
// A game deriving its own settings class registers its own data type whose
// factory makes the derived class and calls ReadData.
class BuildEnvironmentSettings : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "BuildEnvironmentSettings";
    // Registers DataTypeName with the built-in resources (idempotent).
    static void RegisterDataType();

    // Fills the fields from a resource's "data" object; members left out keep
    // their defaults, members of the wrong kind are logged and skipped.
    void ReadData(const nlohmann::json& data);

    [[nodiscard]] const Core::NetworkSettings& NetworkSettings() const noexcept { return networkSettings_; }
    [[nodiscard]] const std::string& DisplayName() const noexcept { return displayName_; }
    [[nodiscard]] const std::string& DataStorageEndPoint() const noexcept { return dataStorageEndPoint_; }
    void SetDataStorageEndPoint(std::string endPoint) { dataStorageEndPoint_ = std::move(endPoint); }
    [[nodiscard]] const std::string& PlinthEndPoint() const noexcept { return plinthEndPoint_; }
    [[nodiscard]] const std::string& FacebookAppId() const noexcept { return facebookAppId_; }
    [[nodiscard]] const std::vector<std::string>& FacebookLoginPermissions() const noexcept {
        return facebookLoginPermissions_;
    }
    [[nodiscard]] const AddressedAssets::RuntimeProfile& ContentProfile() const noexcept {
        return contentProfile_;
    }

    // The content layer's context: (dataStorageEndPoint, displayName, contentProfile).
    [[nodiscard]] AddressedAssets::EnvironmentContext CreateContext() const {
        return AddressedAssets::EnvironmentContext(dataStorageEndPoint_, displayName_, contentProfile_);
    }

private:
    Core::NetworkSettings networkSettings_;
    std::string displayName_;
    std::string dataStorageEndPoint_;
    std::string plinthEndPoint_;
    std::string facebookAppId_;
    std::vector<std::string> facebookLoginPermissions_;
    AddressedAssets::RuntimeProfile contentProfile_;
};

// Which build environment is selected, and the settings of each: the built-in
// resource "BuildEnvironmentRouter":
//   {"type": "BuildEnvironmentRouter", "data": {"buildEnvironment": "Development",
//      "settings": ["DevelopmentSettings", "TestingSettings", "StagingSettings", "ProductionSettings"]}}
// "settings" names one settings resource per environment, in enumeration
// order. The environment variable SelectionVariable (a name or a number),
// when set, selects the environment in place of the file's value. Reads and
// SetBuildEnvironment happen on the main thread; callbacks may be added and
// removed from any thread.
class BuildEnvironmentRouter final : public ResourceAssetSingleton<BuildEnvironmentRouter>,
                                     public IResourceAssetSingletonLoaded {
public:
    static constexpr const char* DataTypeName = "BuildEnvironmentRouter";
    static constexpr const char* SelectionVariable = "CORVA_BUILD_ENVIRONMENT";
    using EnvironmentChanged = std::function<void(Core::BuildEnvironment)>;

    // Registers the router's and the settings' data types (idempotent).
    static void RegisterDataType();

    BuildEnvironmentRouter();
    void ReadData(const nlohmann::json& data);
    void OnLoaded() override;

    [[nodiscard]] Core::BuildEnvironment BuildEnvironment() const noexcept { return buildEnvironment_; }
    // The selected environment's settings; null when the array has no entry for it.
    [[nodiscard]] BuildEnvironmentSettings* Settings() const;
    [[nodiscard]] std::vector<BuildEnvironmentSettings*> SettingsArray() const;
    // The selected settings as a T; null when they are not a T.
    template <class T>
    [[nodiscard]] T* Get() const {
        return dynamic_cast<T*>(Settings());
    }

    // Stores `environment` and then calls the callbacks with it, unless it is
    // already selected. ArgumentOutOfRangeException for a value outside the
    // enumeration.
    void SetBuildEnvironment(Core::BuildEnvironment environment);

    // Adds a callback; the returned subscription removes it (also safe after
    // the router is gone).
    [[nodiscard]] Platform::Subscription AddOnEnvironmentChanged(EnvironmentChanged callback);
    [[nodiscard]] std::size_t CallbackCount() const;

private:
    struct Callback {
        std::uint64_t id;
        std::shared_ptr<EnvironmentChanged> function;
    };
    using CallbackList = std::vector<Callback>;
    struct Callbacks {
        std::atomic<std::shared_ptr<const CallbackList>> list{std::make_shared<const CallbackList>()};
        std::atomic<std::uint64_t> nextId{0};
    };

    Core::BuildEnvironment buildEnvironment_ = Core::BuildEnvironment::Development;
    std::vector<std::string> settingsNames_;
    std::vector<Platform::Handle<BuildEnvironmentSettings>> settings_;
    std::shared_ptr<Callbacks> callbacks_ = std::make_shared<Callbacks>();
};

}  // namespace Orvex::Core
