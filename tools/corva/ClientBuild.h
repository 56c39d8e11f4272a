#pragma once

#include <filesystem>
#include <string>

namespace Corvalis::Client {

// The build the whole client runs from, made in a folder of its own at each
// start: the asset-addressing runtime data ("settings.json",
// "zq_settings.json") and a main catalog whose entries are the bundled
// content's configuration tables ("Configurations/<file>", label "config")
// and language texts ("<code>_text"), each read from its file under
// `contentRoot`; and the build environments ("BuildEnvironmentRouter" with
// one settings resource per environment, "Production" selected), every one
// with the endpoints' backend endpoint, the bundled content version and the
// bundled environment's service settings, with the endpoints' analytics
// intake and attribution addresses over them when given. Installs both: the
// content layer is configured over the build folder and the resources
// folder is added. Main thread, before the engine's first frame;
// std::runtime_error when a file cannot be written.
struct BuildEndpoints {
    std::string Vorlink;
    // The analytics intake's whole address; empty: the bundled one.
    std::string AnalyticsIntake;
    // Where the attribution SDK posts; empty: the bundled address.
    std::string Attribution;
};
void InstallClientBuild(const std::filesystem::path& folder, const std::filesystem::path& contentRoot,
                        const BuildEndpoints& endpoints);

// The bundled content version the build environments name.
inline constexpr int BundledContentVersion = 1;

}  // namespace Corvalis::Client
