#include "tutorial/TutorialSequences.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace Corvalis::Tutorial {

void TutorialSequences::RegisterResourceType() {
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Resources::RegisterDataType(DataTypeName, [](const nlohmann::json& data) {
            auto asset = std::make_unique<TutorialSequences>();
            try {
                asset->Content = TutorialContentLoader::Read(data);
            } catch (const TutorialContentException& error) {
                // Every resource may be loaded by a walk over all of them: a
                // fault here must not reach that caller.
                Platform::Log::Error(std::string("[TutorialSequences] The tutorial content does not load: ") +
                                     error.what());
                return std::unique_ptr<Platform::Asset>();
            }
            return std::unique_ptr<Platform::Asset>(std::move(asset));
        });
    });
}

TutorialSequences* TutorialSequences::Bundled() {
    return Platform::Resources::Load<TutorialSequences>(ResourceName);
}

}  // namespace Corvalis::Tutorial
