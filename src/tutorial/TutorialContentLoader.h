#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialStepCollection.h"

// The tutorial content: sequences in priority order and the tutorial match
// scene, read from one JSON document (the game's is bundled as the resource
// TutorialSequences):
//   {"tutorialMatchScene": "<scene>",
//    "tutorials": [{"tutorialId": "<id name>", "triggerCompletionEvent": true,
//                   "TutorialConditions": [<condition>...],
//                   "Steps": [<step>...]}...]}
// where a step or condition is an object naming its registered class under
// "class" beside its fields, and a step's wait condition is its "Condition".
namespace Corvalis::Tutorial {

struct TutorialContent {
    std::string tutorialMatchScene;
    std::vector<std::shared_ptr<TutorialStepCollection>> tutorials;
};

class TutorialContentLoader {
public:
    // Bounds on the document before it is read.
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;
    static constexpr int MaxDepth = 32;

    TutorialContentLoader() = delete;

    // The content of `text`, its classes made through `registry`;
    // TutorialContentException naming the place of the first fault
    // (malformed or too deep JSON, unknown class, field of the wrong type,
    // unknown field).
    [[nodiscard]] static TutorialContent Parse(
        std::string_view text, const TutorialContentRegistry& registry = TutorialContentRegistry::Game());
    // The same from a read document.
    [[nodiscard]] static TutorialContent Read(
        const nlohmann::json& document,
        const TutorialContentRegistry& registry = TutorialContentRegistry::Game());
    // The content of the file; TutorialContentException also when it cannot
    // be read or exceeds MaxFileBytes.
    [[nodiscard]] static TutorialContent Load(
        const std::filesystem::path& file,
        const TutorialContentRegistry& registry = TutorialContentRegistry::Game());
};

}  // namespace Corvalis::Tutorial
