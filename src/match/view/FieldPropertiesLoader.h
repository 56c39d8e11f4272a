#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Match {

class MatchField;

// Loads the court of the match's tier once per scene: finds its data,
// instantiates its template under fieldParent through asset addressing and
// lets the court fill its stands. A second set-up (a rematch) keeps the
// court loaded first; an unknown tier shows no court. Main thread.
class FieldPropertiesLoader final : public Platform::Component {
public:
    // Set in the scene; borrowed, weakly held.
    Platform::Handle<Platform::GameObject> fieldParent;

    // Chooses the court data (the first court for an empty tier id); true when found.
    bool LoadMatchFieldData(const std::string& tierId);
    [[nodiscard]] Platform::Enumerator SetupRoutine(std::string tierId);

    [[nodiscard]] MatchField* MatchFieldData() const { return matchFieldData.Get(); }
    [[nodiscard]] Platform::GameObject* Field() const { return field.Get(); }

private:
    static Platform::Enumerator Setup(Platform::Handle<FieldPropertiesLoader> loader, std::string tierId);

    Platform::Handle<MatchField> matchFieldData;
    Platform::Handle<Platform::GameObject> field;
    bool loading = false;
};

}  // namespace Corvalis::Match
