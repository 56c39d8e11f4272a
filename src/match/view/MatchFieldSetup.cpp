/*
 * Fills a court's tagged seats with spectators and tints them by their distance from the court.
 * Setup stores the court data, gets the audience size from the tier table, and then runs
 * PopulateField and ShadeAudience in that order. PlaceSpectator records each member and its
 * distance in audienceMembers, which is what ShadeAudience goes through. Seats, flips and looks
 * are random, so two set-ups of one tier differ.
 */
#include "match/view/MatchFieldSetup.h"

#include <algorithm>
#include <cmath>

#include "core/config/ConfigurationService.h"
#include "core/environment/ZQAddressedAssets.h"
#include "match/view/AudienceMember.h"
#include "match/view/MatchField.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/log/Log.h"
#include "tables/GameTables.h"

namespace Corvalis::Match {

namespace {

// The rules row's audience of a tier; none when the row (or the table) is missing.
std::optional<int> AudienceAmount(const std::string& tierId) {
    const auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::GameplayTierSettings>();
    if (table == nullptr) return std::nullopt;
    const auto row = table->Find(tierId);
    if (row == nullptr) return std::nullopt;
    return row->MatchAudience();
}

void Shuffle(std::vector<Platform::GameObject*>& items) {
    // Walks down from the end, swapping each place with a random one at or before it. Range has to
    // leave out its upper bound, or j could equal the size on the first pass.
    for (std::size_t i = items.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(Platform::Random::Range(0, static_cast<std::int32_t>(i)));
        std::swap(items[i - 1], items[j]);
    }
}

}  // namespace

std::vector<int> MatchFieldSetup::SeatCounts(const MatchField& data, int amount) {
    float sum = 0;
    for (const TagToWeight& tag : data.WeightedSeatTags) sum += tag.Weight;
    // The sum loses its fraction: weights of 15.5 and 4 give a total of 19.
    const float total = std::trunc(sum);
    std::vector<int> counts;
    for (const TagToWeight& tag : data.WeightedSeatTags) {
        // Weights summing below 1 would divide by zero: nobody sits.
        const float share = total > 0 ? std::clamp(tag.Weight / total, 0.0f, 1.0f) : 0.0f;
        // Weights 15, 4 and 1 with an amount of 50 give 37.5, 10 and 2.5, so 37, 10 and 2. The
        // spectator lost to rounding is not placed elsewhere.
        counts.push_back(static_cast<int>(std::floor(share * static_cast<float>(amount))));
    }
    return counts;
}

void MatchFieldSetup::Setup(MatchField& field) {
    // Stored first, because the steps below read the court through this handle.
    data = Platform::Handle<MatchField>(&field);
    const std::optional<int> amount = AudienceAmount(field.Name());
    if (!amount.has_value()) Platform::Log::Error(std::string(InvalidTierFormat) + field.Name() + ".");
    // A tier without a row is logged and then treated as an audience of 0, so the court stands
    // empty.
    PopulateField(amount.value_or(0));
    ShadeAudience();
}

void MatchFieldSetup::PopulateField(int amount) {
    MatchField* field = data.Get();
    const std::vector<int> counts = SeatCounts(*field, amount);
    for (std::size_t t = 0; t < field->WeightedSeatTags.size(); ++t) {
        std::vector<Platform::GameObject*> seats =
            Platform::GameObject::FindGameObjectsWithTag(field->WeightedSeatTags[t].Tag);
        Shuffle(seats);
        // counts[t] belongs to the tag at the same index. A negative count becomes 0 before the
        // cast to an unsigned type, and a group with too few seats is simply filled, with no
        // overflow into the next group.
        const std::size_t placed = std::min(static_cast<std::size_t>(std::max(counts[t], 0)), seats.size());
        for (std::size_t i = 0; i < placed; ++i) PlaceSpectator(*seats[i]);
    }
}

void MatchFieldSetup::PlaceSpectator(Platform::GameObject& seat) {
    MatchField* field = data.Get();
    // The seat is mirrored, not the spectator, who inherits the negative x scale as its child.
    if (Platform::Random::Value() < field->AudienceFlipChance) {
        Platform::Vector3 scale = seat.LocalScale();
        scale.x = -scale.x;
        seat.SetLocalScale(scale);
    }
    auto operation = Orvex::AddressedAssets::ZQAddressedAssets::InstantiateAsync(
        field->AudienceMemberTemplate, &seat, false, true);
    // The operation is not waited for: a spectator that is not ready at once counts as
    // unavailable.
    Platform::GameObject* spectator = operation.IsDone() ? operation.Result().Get() : nullptr;
    if (spectator == nullptr) {
        Platform::Log::Error("MatchFieldSetup: the spectator template " + field->AudienceMemberTemplate +
                             " is not available.");
        return;
    }
    auto* member = spectator->GetComponent<AudienceMember>();
    if (member == nullptr) return;
    if (AudienceMemberSettings* looks = AudienceMemberSettings::Values()) {
        const auto settings = looks->ItemsOf<AudienceMemberSetting>();
        if (!settings.empty()) {
            const AudienceMemberSetting* look = settings[static_cast<std::size_t>(
                Platform::Random::Range(0, static_cast<std::int32_t>(settings.size())))];
            if (auto* renderer = member->Renderer()) {
                // The material is shared by all with this look, which is why ShadeAudience tints
                // through a property block and not through the material.
                renderer->SetSharedMaterial(look->Material);
                renderer->sharedMesh = look->Mesh;
            }
        }
    }
    // Measured along z on either side of the centre: a spectator at z -18 is 18 - 15 = 3 beyond
    // the edge. Inside the edge the value is negative.
    member->DistanceToEdge = std::fabs(spectator->WorldPosition().z) - MatchField::FieldCenterToEdge;
    audienceMembers.emplace_back(member);
}

void MatchFieldSetup::ShadeAudience() {
    MatchField* field = data.Get();
    const int colorId = Platform::Graphics::Shader::PropertyToID(Platform::Graphics::Material::ColorName);
    for (auto& handle : audienceMembers) {
        AudienceMember* member = handle.Get();
        if (member == nullptr) continue;
        auto* renderer = member->Renderer();
        if (renderer == nullptr) continue;
        // A distance of 3 with a maximum of 10 evaluates the gradient at 0.3. A maximum of 0 puts
        // everyone at its start.
        const float t =
            field->MaxSeatToEdgeDistance != 0 ? member->DistanceToEdge / field->MaxSeatToEdgeDistance : 0.0f;
        Platform::Graphics::MaterialPropertyBlock block;
        // Read before it is written back, so other properties already set on the renderer are
        // kept.
        renderer->GetPropertyBlock(block);
        block.SetColor(colorId, field->CloseToFurtherLightColor.Evaluate(t));
        renderer->SetPropertyBlock(block);
    }
}

}  // namespace Corvalis::Match
