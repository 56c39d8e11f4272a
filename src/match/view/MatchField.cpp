/*
 * Reads the court and audience data from JSON and gives access to the loaded collections.
 * RegisterMatchFieldTypes ties each type name to its class, and the ReadData methods then fill the
 * objects. Values finds a collection through the registry and keeps a handle to it; GetItem and
 * First build on that. In the ReadData methods that use defaults, a missing key leaves the member
 * as it was, while a value of the wrong type throws.
 */
#include "match/view/MatchField.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/assets/DataAssetReading.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace Corvalis::Match {

using Platform::Assets::ReadColor;

void MatchField::ReadData(const nlohmann::json& data) {
    fieldTemplate = data.value("fieldTemplate", fieldTemplate);
    AudienceMemberTemplate = data.value("AudienceMemberTemplate", AudienceMemberTemplate);
    if (data.contains("WeightedSeatTags")) {
        const auto& tags = data.at("WeightedSeatTags");
        if (!tags.is_array() || tags.size() > MaxSeatTags)
            throw std::invalid_argument("bad WeightedSeatTags");
        // Filled apart from the member, so an entry without Tag or Weight throws and leaves the
        // former list whole. Members read earlier in this method keep their new values.
        std::vector<TagToWeight> read;
        for (const auto& tag : tags)
            read.emplace_back(tag.at("Tag").get<std::string>(), tag.at("Weight").get<float>());
        WeightedSeatTags = std::move(read);
    }
    AudienceFlipChance = data.value("AudienceFlipChance", AudienceFlipChance);
    if (data.contains("CloseToFurtherLightColor")) {
        const auto& keys = data.at("CloseToFurtherLightColor");
        // An empty array passes and gives a gradient without keys; a missing key altogether keeps
        // the present gradient.
        if (!keys.is_array() || keys.size() > MaxGradientKeys) throw std::invalid_argument("bad gradient");
        std::vector<Platform::Graphics::Gradient::Key> read;
        for (const auto& key : keys)
            read.push_back({key.at("time").get<float>(), ReadColor(key.at("color"))});
        CloseToFurtherLightColor = Platform::Graphics::Gradient(std::move(read));
    }
    MaxSeatToEdgeDistance = data.value("MaxSeatToEdgeDistance", MaxSeatToEdgeDistance);
}

MatchFieldsCollection* MatchFieldsCollection::Values() {
    static Platform::Handle<MatchFieldsCollection> cached;
    // The handle yields null once the collection is gone, and also after a failed search, so in
    // both cases the next call asks the registry again.
    if (auto* kept = cached.Get()) return kept;
    auto* found =
        Platform::Assets::DataAssetRegistry::FindCollection<MatchFieldsCollection>(ValuesIdentifier);
    cached = Platform::Handle<MatchFieldsCollection>(found);
    return found;
}

MatchField* MatchFieldsCollection::GetItem(const std::string& name) {
    MatchFieldsCollection* collection = Values();
    if (collection == nullptr) return nullptr;
    // The lookup belongs to the collection object, so a newly loaded collection builds its own.
    // Items added after the first call would not be found by name.
    if (!collection->built) {
        collection->built = true;
        for (MatchField* field : collection->ItemsOf<MatchField>()) {
            // emplace does not overwrite: if two courts share a name, the second insertion returns
            // false in .second and only logs.
            if (!collection->byName.emplace(field->Name(), Platform::Handle<MatchField>(field)).second) {
                Platform::Log::Error("MatchFieldsCollection: two courts are named " + field->Name() + ".");
            }
        }
    }
    auto it = collection->byName.find(name);
    // The entry is a handle, so a court that has been destroyed since the lookup was built also
    // comes back as null.
    return it == collection->byName.end() ? nullptr : it->second.Get();
}

MatchField* MatchFieldsCollection::First() {
    MatchFieldsCollection* collection = Values();
    if (collection == nullptr) return nullptr;
    // Goes to the items directly and not to the name map, whose order is alphabetical.
    const auto fields = collection->ItemsOf<MatchField>();
    return fields.empty() ? nullptr : fields.front();
}

void AudienceData::ReadData(const nlohmann::json& data) {
    ReactionChance = data.value("ReactionChance", ReactionChance);
    PlayerCheerChance = data.value("PlayerCheerChance", PlayerCheerChance);
    IdleAnimationCount = data.value("IdleAnimationCount", IdleAnimationCount);
    PositiveAnimationCount = data.value("PositiveAnimationCount", PositiveAnimationCount);
    NegativeAnimationCount = data.value("NegativeAnimationCount", NegativeAnimationCount);
}

void AudienceMemberSetting::ReadData(const nlohmann::json& data) {
    Mesh = data.value("Mesh", Mesh);
    // Each read makes a new material object, even when the key is missing and the name is empty.
    // Spectators share it by copying this pointer from the setting.
    Material = std::make_shared<Platform::Graphics::Material>(data.value("Material", std::string()));
}

AudienceMemberSettings* AudienceMemberSettings::Values() {
    static Platform::Handle<AudienceMemberSettings> cached;
    if (auto* kept = cached.Get()) return kept;
    auto* found =
        Platform::Assets::DataAssetRegistry::FindCollection<AudienceMemberSettings>(ValuesIdentifier);
    cached = Platform::Handle<AudienceMemberSettings>(found);
    return found;
}

void RegisterMatchFieldTypes() {
    static std::once_flag once;
    // Later calls return without registering again, and concurrent ones wait for the first. If the
    // lambda throws, the flag stays unset and the next call repeats the registration.
    std::call_once(once, [] {
        using Platform::Assets::DataAssetRegistry;
        DataAssetRegistry::RegisterItemType<MatchField>(MatchField::TypeName);
        DataAssetRegistry::RegisterCollectionType<MatchFieldsCollection>(MatchFieldsCollection::TypeName);
        DataAssetRegistry::RegisterItemType<AudienceMemberSetting>(AudienceMemberSetting::TypeName);
        DataAssetRegistry::RegisterCollectionType<AudienceMemberSettings>(AudienceMemberSettings::TypeName);
        Platform::Resources::RegisterDataType(AudienceData::DataTypeName, [](const nlohmann::json& data) {
            auto asset = std::make_unique<AudienceData>();
            try {
                asset->ReadData(data);
            } catch (const std::exception& error) {
                // An exception from ReadData ends here as a log entry and a null asset, so it does
                // not reach the resource loader.
                Platform::Log::Error(std::string("[AudienceData] The audience data does not read: ") +
                                     error.what());
                return std::unique_ptr<Platform::Asset>();
            }
            // Both returns name the base pointer type, because a lambda without a declared return
            // type needs them to match.
            return std::unique_ptr<Platform::Asset>(std::move(asset));
        });
    });
}

}  // namespace Corvalis::Match
