#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Match {

class AudienceMember;
class MatchField;

// On the root of a court template: fills the stands when the court is set
// up. How many spectators sit comes from the tier's rules row
// (match_audience); each seat tag gets its weighted share, truncated, placed
// on its tagged seats in random order; every spectator gets a random look and
// a shade by its distance from the court. Randomness is the engine's. Main thread.
class MatchFieldSetup final : public Platform::Component {
public:
    static constexpr const char* InvalidTierFormat = "Setup failed, invalid tier ";

    void Setup(MatchField& data);

    [[nodiscard]] MatchField* Data() const { return data.Get(); }
    [[nodiscard]] const std::vector<Platform::Handle<AudienceMember>>& AudienceMembers() const noexcept {
        return audienceMembers;
    }
    // The count of each weight for an amount (⌊clamp(weight / ⌊Σ weights⌋, 0, 1) × amount⌋).
    [[nodiscard]] static std::vector<int> SeatCounts(const MatchField& data, int amount);

private:
    void PopulateField(int amount);
    void PlaceSpectator(Platform::GameObject& seat);
    void ShadeAudience();

    Platform::Handle<MatchField> data;
    std::vector<Platform::Handle<AudienceMember>> audienceMembers;
};

}  // namespace Corvalis::Match
