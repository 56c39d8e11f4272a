#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"
#include "tables/DataAssets.h"

namespace CorvaTest {

// Test values of the production intake's keys (the staging pair is
// TestApiKey and TestHmacKey of OstrelClientFixture.h; the repository's
// settings carry the same four).
inline constexpr const char* TestProductionApiKey = "9a3e6b14-2c58-4f7d-b0a9-4e6d1c8f2b37";
inline constexpr const char* TestProductionHmacKey = "2e7f9c03-8d4a-4b61-a5c2-6f1b3e9d7a48";

// The build's settings as the build writes them: the router selecting
// `environment` and one CorvaEnvironmentSettings per build environment, each
// with `extraMembers` (JSON members, each with a leading comma). The
// resources are registered while the object lives; make it after the engine
// and let it go before the engine does.
class AnalyticsSettings {
public:
    AnalyticsSettings(const std::string& environment, const std::string& extraMembers) {
        Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
        Corvalis::Configuration::RegisterDataAssetTypes();
        std::string names;
        for (const char* name : {"Development", "Testing", "Staging", "Production"}) {
            const std::string resource = std::string(name) + "AnalyticsSettings";
            Write(resource, R"({"type":"CorvaEnvironmentSettings","data":{"displayName":")" +
                                std::string(name) + "\"" + extraMembers + "}}");
            names += (names.empty() ? "\"" : ",\"") + resource + "\"";
        }
        Write("BuildEnvironmentRouter", R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":")" +
                                            environment + R"(","settings":[)" + names + "]}}");
        Platform::Resources::AddDataFolder(folder_.Path());
    }
    ~AnalyticsSettings() {
        for (const auto& name : written_) Platform::Resources::Unregister(name);
    }
    AnalyticsSettings(const AnalyticsSettings&) = delete;
    AnalyticsSettings& operator=(const AnalyticsSettings&) = delete;

    // The four intake keys of the repository's settings, as JSON members.
    [[nodiscard]] static std::string FourKeys(const std::string& stagingApiKey,
                                              const std::string& stagingHmacKey) {
        return R"(,"ostrelStagingApiKey":")" + stagingApiKey + R"(","ostrelStagingHmacKey":")" +
               stagingHmacKey + R"(","ostrelProductionApiKey":")" + TestProductionApiKey +
               R"(","ostrelProductionHmacKey":")" + TestProductionHmacKey + "\"";
    }

private:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_.Path() / (name + ".json")) << text;
        written_.push_back(name);
    }

    TempDir folder_;
    std::vector<std::string> written_;
};

}  // namespace CorvaTest
