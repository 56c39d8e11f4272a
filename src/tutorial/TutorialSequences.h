#pragma once

#include "platform/engine/Asset.h"
#include "tutorial/TutorialContentLoader.h"

// The game's tutorial content as a bundled resource: the file
// "TutorialSequences.json" of the content's resources, of type
// "TutorialSequences", whose data is the tutorial content document.
namespace Corvalis::Tutorial {

class TutorialSequences final : public Platform::Asset {
public:
    static constexpr const char* ResourceName = "TutorialSequences";
    static constexpr const char* DataTypeName = "TutorialSequences";

    TutorialContent Content;

    // Makes the type known to the resources (once per process; any thread).
    // A document that does not load through the game's registry is logged
    // as an error naming the fault and yields no resource.
    static void RegisterResourceType();
    // The bundled resource; null when the content has none or it does not
    // load. Main thread.
    [[nodiscard]] static TutorialSequences* Bundled();
};

}  // namespace Corvalis::Tutorial
