#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Asset.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Material.h"

namespace Corvalis::Match {

// A group of seats by scene tag, and its share of the audience.
struct TagToWeight {
    TagToWeight() = default;
    TagToWeight(std::string tag, float weight) : Tag(std::move(tag)), Weight(weight) {}
    std::string Tag;
    float Weight = 0;
};

// One tier's court; its asset name is the tier id. Data fields:
// {"fieldTemplate": "<addressed key>", "AudienceMemberTemplate": "<addressed key>",
//  "WeightedSeatTags": [{"Tag": "...", "Weight": n}], "AudienceFlipChance": f,
//  "CloseToFurtherLightColor": [{"time": t, "color": [r, g, b, a]}],
//  "MaxSeatToEdgeDistance": f}.
class MatchField final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "MatchField";
    static constexpr float FieldCenterToEdge = 15;
    static constexpr std::size_t MaxSeatTags = 64;
    static constexpr std::size_t MaxGradientKeys = 16;

    std::string fieldTemplate;
    std::string AudienceMemberTemplate;
    std::vector<TagToWeight> WeightedSeatTags{{"HotSeats", 15}, {"WarmSeats", 4}, {"ColdSeats", 1}};
    float AudienceFlipChance = 0.3f;
    Platform::Graphics::Gradient CloseToFurtherLightColor;
    float MaxSeatToEdgeDistance = 10;

    void ReadData(const nlohmann::json& data) override;
};

// Every court, in file order; GetItem finds one by asset name.
class MatchFieldsCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "MatchFieldsCollection";
    static constexpr const char* ValuesIdentifier = "7c1f0e2d9b8a4c3e8f6a5b4c3d2e1f01";

    // The bundled collection; null when the engine has none.
    [[nodiscard]] static MatchFieldsCollection* Values();
    // The court named `name`, or null. The lookup is built once per
    // collection from its items in order; a repeated name logs an error and
    // the first item keeps the name.
    [[nodiscard]] static MatchField* GetItem(const std::string& name);
    // The first court; null without any.
    [[nodiscard]] static MatchField* First();

private:
    std::map<std::string, Platform::Handle<MatchField>> byName;
    bool built = false;
};

// What every spectator shares. Resource "AudienceData": {"ReactionChance",
// "PlayerCheerChance", "IdleAnimationCount", "PositiveAnimationCount",
// "NegativeAnimationCount"}.
class AudienceData final : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "AudienceData";
    static constexpr const char* ResourceName = "AudienceData";
    float ReactionChance = 0.65f;
    float PlayerCheerChance = 0.65f;
    int IdleAnimationCount = 0;
    int PositiveAnimationCount = 0;
    int NegativeAnimationCount = 0;
    void ReadData(const nlohmann::json& data);
};

// One spectator look: {"Mesh": "<mesh>", "Material": "<material>"}; the
// material object is shared by every spectator of the look.
class AudienceMemberSetting final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "AudienceMemberSetting";
    std::string Mesh;
    Platform::Graphics::MaterialPtr Material;
    void ReadData(const nlohmann::json& data) override;
};

class AudienceMemberSettings final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "AudienceMemberSettings";
    static constexpr const char* ValuesIdentifier = "7c1f0e2d9b8a4c3e8f6a5b4c3d2e1f02";
    [[nodiscard]] static AudienceMemberSettings* Values();
};

// Registers the court and audience data kinds (collections and the
// AudienceData resource). Idempotent.
void RegisterMatchFieldTypes();

}  // namespace Corvalis::Match
