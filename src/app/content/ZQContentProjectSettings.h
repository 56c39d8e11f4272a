#pragma once

#include <string>
#include <vector>

namespace Corvalis::Content {

// The project's content download settings, a data asset set in the editor
// and handed to the root installer: the keys or labels whose content is
// downloaded with a catalog.
struct ZQContentProjectSettings {
    std::vector<std::string> keysOrLabelsToDownloadOnBackground;
};

}  // namespace Corvalis::Content
