#pragma once

#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"

namespace Platform {
class Animator;
}
namespace Platform::Graphics {
class SpriteRenderer;
}

namespace Corvalis::Match {

// ---- the sprite spectators' looks (data assets) -----------------------------
// Sprites are named by their asset names. Each gender has one collection
// with the items Eyes, Mouth, Hairs, WhiteSkin, BlackSkin and Equipments.

class AudienceCustomization : public Platform::Assets::DataAssetItem {};

class AudienceCharacterEyes final : public AudienceCustomization {
public:
    static constexpr const char* TypeName = "AudienceCharacterEyes";
    std::string eyesOpen;
    void ReadData(const nlohmann::json& data) override;
};

class AudienceCharacterMouth final : public AudienceCustomization {
public:
    static constexpr const char* TypeName = "AudienceCharacterMouth";
    std::string mouth;
    void ReadData(const nlohmann::json& data) override;
};

struct HairInfo {
    std::string HairSprite;
    bool HideHat = false;
};

class AudienceCharacterHairs final : public AudienceCustomization {
public:
    static constexpr const char* TypeName = "AudienceCharacterHairs";
    std::vector<HairInfo> hairs;
    void ReadData(const nlohmann::json& data) override;
};

struct ArmsInfo {
    std::string ArmsSprite;
    bool HideFlag = false;
};

class AudienceCharacterSkin final : public AudienceCustomization {
public:
    static constexpr const char* TypeName = "AudienceCharacterSkin";
    std::string body;
    std::string leg;
    std::vector<std::string> heads;
    std::vector<ArmsInfo> arms;
    void ReadData(const nlohmann::json& data) override;
};

class AudienceCharacterEquipments final : public AudienceCustomization {
public:
    static constexpr const char* TypeName = "AudienceCharacterEquipments";
    std::string shorts;
    std::vector<std::string> shirts;
    void ReadData(const nlohmann::json& data) override;
};

class AudienceCustomizationCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "AudienceCustomizationCollection";
};

// One gender's looks: each item looked up once by its fixed identifier, then kept.
struct AudienceLooks {
    AudienceCharacterEyes* Eyes = nullptr;
    AudienceCharacterMouth* Mouth = nullptr;
    AudienceCharacterHairs* Hairs = nullptr;
    AudienceCharacterSkin* WhiteSkin = nullptr;
    AudienceCharacterSkin* BlackSkin = nullptr;
    AudienceCharacterEquipments* Equipments = nullptr;
};

class FemaleAudienceCustomizationCollectionStatic {
public:
    static constexpr const char* ValuesIdentifier = "a11ce0000000400080000000000000f0";
    FemaleAudienceCustomizationCollectionStatic() = delete;
    [[nodiscard]] static AudienceLooks Looks();
};

class MaleAudienceCustomizationCollectionStatic {
public:
    static constexpr const char* ValuesIdentifier = "a11ce0000000400080000000000000e0";
    MaleAudienceCustomizationCollectionStatic() = delete;
    [[nodiscard]] static AudienceLooks Looks();
};

// The two background-character templates (addressed keys); nothing in the
// match flow uses them.
class Audience final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "Audience";
    std::string StaticBackgroundCharacter;
    std::string AnimatedBackgroundCharacter;
    void ReadData(const nlohmann::json& data) override;
};

class AudienceCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "AudienceCollection";
};

// Registers the sprite audience's data kinds. Idempotent.
void RegisterAudienceCustomizationTypes();

// ---- the sprite spectator -------------------------------------------------

// A spectator made of sprites that dresses itself at random (engine
// randomness): a gender, then that gender's eyes, mouth, hair (and hat),
// skin (body, legs, head, two arms, the flag) and equipment; then the
// equipment is tinted and the shirt's shared material takes the ambient
// colour. Main thread.
class AudienceCharacter : public Platform::Component {
public:
    using Sprite = Platform::Handle<Platform::Graphics::SpriteRenderer>;
    // Set in the scene; borrowed.
    Sprite shirt, head, hat, hair, eyes, mouth, armsLeft, flag, armsRight, body, shorts, legLeft, shoesLeft,
        legRight, shoesRight;

    void CustomizeCharacter(Platform::Graphics::Color equipmentColor, Platform::Graphics::Color ambientColor);

protected:
    // 0 female, 1 male.
    virtual void UpdateGenderSpecific(int genderIndex);
};

// A sprite spectator whose body and face animations restart at random after
// each dressing: a random variant of "BodyAnim" and "FaceAnim" from a random
// normalised time, on the body layer and the gender's face layer.
class AnimatedAudienceCharacter final : public AudienceCharacter {
public:
    static constexpr const char* BodyLayerName = "Body";
    static constexpr const char* FemaleFaceLayerName = "FemaleFace";
    static constexpr const char* MaleFaceLayerName = "MaleFace";
    static constexpr const char* BodyStatePrefix = "BodyAnim";
    static constexpr const char* FaceStatePrefix = "FaceAnim";

    Platform::Handle<Platform::Animator> animator;

protected:
    void UpdateGenderSpecific(int genderIndex) override;
};

}  // namespace Corvalis::Match
