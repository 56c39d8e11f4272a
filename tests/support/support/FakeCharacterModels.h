#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/CorvaAvatar.h"
#include "characters/Equipment.h"
#include "characters/view/CharacterView.h"
#include "platform/animation/Animator.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/GameObject.h"

namespace CorvaTest {

// Places a model node per character ("Model <product id>", with an
// animator) under the parent it is given, a new one only when the character
// changes, and records each character it was asked for. Window templates
// hold character views without a model loader (the game has no models
// headless), so a test hands this one to the providers it looks at.
class FakeCharacterModels final : public Corvalis::Characters::ICharacterModelLoader {
public:
    std::vector<std::string> asked;

    bool TryInstantiateCharacter(::CharacterData& characterData, std::int32_t, Platform::GameObject* parent,
                                 bool, Platform::GameObject*& model) override {
        asked.push_back(characterData.ProductId());
        auto found = models.find(parent);
        if (found != models.end() && found->second.first == characterData.ProductId() &&
            found->second.second) {
            model = found->second.second.Get();
            return false;
        }
        Platform::GameObject* node = Platform::GameObject::Create("Model " + characterData.ProductId());
        node->SetParent(parent);
        node->AddComponent<Platform::Animator>();
        models[parent] = {characterData.ProductId(), Platform::Handle<Platform::GameObject>(node)};
        model = node;
        return true;
    }

    // Gives this loader to the provider of every character view under `root`.
    void Serve(Platform::GameObject& root) {
        for (auto* view : root.GetComponentsInChildren<Corvalis::Characters::CharacterView>(true)) {
            if (auto* provider = view->GetAvatarProvider()) provider->CharacterModelLoader = this;
        }
    }

private:
    std::map<Platform::GameObject*, std::pair<std::string, Platform::Handle<Platform::GameObject>>> models;
};

// The bundled characters and pieces with the player's selection kept in a
// map, installed as the collection's user settings while it lives.
class BundledSelection final : public Corvalis::Characters::IUserSettings {
public:
    std::map<std::string, std::string> settings{{"character_id", "character_ace"}};

    explicit BundledSelection(const std::filesystem::path& contentDir) {
        ForgetRegistries();
        Corvalis::Characters::RegisterCharacterDataAssetTypes();
        const std::filesystem::path assets = contentDir / "DataAssets";
        for (const char* file : {"CharacterRarities.json", "Characters.json", "Equipments.json"})
            EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(assets / file)) << file;
        EXPECT_TRUE(Corvalis::Characters::Characters::Load());
        Corvalis::Characters::CharacterServices services = Corvalis::Characters::CharacterServices::Current();
        services.UserSettings = this;
        Corvalis::Characters::CharacterServices::Install(services);
    }
    ~BundledSelection() override {
        Corvalis::Characters::CharacterServices services = Corvalis::Characters::CharacterServices::Current();
        services.UserSettings = nullptr;
        Corvalis::Characters::CharacterServices::Install(services);
        ForgetRegistries();
    }
    BundledSelection(const BundledSelection&) = delete;
    BundledSelection& operator=(const BundledSelection&) = delete;

    std::string GetUserSetting(const std::string& id) override {
        auto it = settings.find(id);
        return it == settings.end() ? std::string() : it->second;
    }
    void SetUserSetting(const std::string& id, const std::string& value, bool) override {
        settings[id] = value;
    }
    void StoreSettingsOnServer() override {}

    std::uint32_t LastUnlockedItemTierLevel(Corvalis::Characters::TabID) override { return 0; }
    bool HasTierBeenPlayed(const std::string&) override { return false; }

private:
    // The registries keep the first item of a key for the whole process
    // (one whose engine is gone reads as absent): this engine's items only
    // join them once the earlier engines' entries are forgotten.
    static void ForgetRegistries() {
        Corvalis::Characters::Characters::ResetForTests();
        Corvalis::Characters::Equipments::ResetForTests();
        Corvalis::Characters::CharacterRarities::ResetForTests();
    }
};

}  // namespace CorvaTest
