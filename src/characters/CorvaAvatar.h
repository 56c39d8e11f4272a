#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "characters/CharacterData.h"
#include "characters/Equipment.h"
#include "platform/engine/Component.h"
#include "simulation/stats/ICorvaAvatar.h"

namespace Platform::Graphics {
class Texture;
}

namespace Corvalis::Characters {

class CharacterStatsCalculator;
class ICharacterModelLoader;
class IEquipmentLoader;

// A character with the pieces it wears, seen as one set of stats; extends the
// match's avatar seam with the collection's side. Main thread.
class ICorvaAvatar : public CorvaStats::ICorvaAvatar {
public:
    [[nodiscard]] virtual ::CharacterData* CharacterData() const = 0;
    virtual void SetCharacterData(::CharacterData* characterData) = 0;
    [[nodiscard]] virtual std::vector<Equipment*>& Equipments() = 0;
    [[nodiscard]] virtual IAvatarItem* GetAvatarItemForTabId(TabID tabID) = 0;
};

// Every stat read computes a fresh record: the character's calculator record
// (a zero record without a character) plus, for each worn piece in list
// order, flat-increase modifiers sourced by the piece's asset name. The
// record of a read is kept until the next read of its kind, so the seam's
// references stay valid that long. The character and the pieces are
// engine-owned assets, held weakly.
class CorvaAvatar : public ICorvaAvatar {
public:
    CorvaAvatar(::CharacterData* characterData, std::vector<Equipment*> equipments);
    ~CorvaAvatar() override;
    CorvaAvatar(const CorvaAvatar&) = delete;
    CorvaAvatar& operator=(const CorvaAvatar&) = delete;

    [[nodiscard]] std::vector<Equipment*>& Equipments() final { return equipments; }
    [[nodiscard]] const CorvaStats::ForceStats& ForceStats() const final;
    [[nodiscard]] const CorvaStats::SpeedStats& SpeedStats() const final;
    [[nodiscard]] const CorvaStats::JumpStats& JumpStats() const final;
    [[nodiscard]] const CorvaStats::StaminaStats& StaminaStats() const final;
    [[nodiscard]] const CorvaStats::SkillStats& SkillStats() const final;
    // SumOfAllStats: displayed speed, jump, stamina, skill, force of fresh records.
    [[nodiscard]] float TotalPower() const final;
    [[nodiscard]] std::int32_t AbilityCharges() const final;
    [[nodiscard]] std::int32_t AbilityId() const final;
    [[nodiscard]] IAvatarItem* GetAvatarItemForTabId(TabID tabID) final;

    [[nodiscard]] ::CharacterData* CharacterData() const override { return characterData.Get(); }
    void SetCharacterData(::CharacterData* value) override {
        characterData = Platform::Handle<::CharacterData>(value);
    }
    // The character's calculator; null without a character.
    [[nodiscard]] virtual CharacterStatsCalculator* CharacterStatsCalculator() const;

    // A new record computed now (not kept).
    [[nodiscard]] std::unique_ptr<CorvaStats::ForceStats> CalculateForceStats() const;
    [[nodiscard]] std::unique_ptr<CorvaStats::StaminaStats> CalculateStaminaStats() const;
    [[nodiscard]] std::unique_ptr<CorvaStats::SpeedStats> CalculateSpeedStats() const;
    [[nodiscard]] std::unique_ptr<CorvaStats::JumpStats> CalculateJumpStats() const;
    [[nodiscard]] std::unique_ptr<CorvaStats::SkillStats> CalculateSkillStats() const;

    // Each worn piece's own records, in list order: what every read above
    // adds to the character's record. A piece's records follow from the piece
    // alone (its product, tab and level), so code that reads the avatar again
    // and again while only its character changes (a bot levelled up to a
    // rating) computes them once. They stand for the pieces worn when they
    // were computed, while those keep their levels.
    struct PieceStats {
        std::vector<std::unique_ptr<CorvaStats::ForceStats>> Force;
        std::vector<std::unique_ptr<CorvaStats::SpeedStats>> Speed;
        std::vector<std::unique_ptr<CorvaStats::StaminaStats>> Stamina;
        std::vector<std::unique_ptr<CorvaStats::SkillStats>> Skill;
        std::vector<std::unique_ptr<CorvaStats::JumpStats>> Jump;
    };
    [[nodiscard]] PieceStats CalculatePieceStats() const;
    // The records of the reads above, the pieces' part taken from `pieces`;
    // read afresh when `pieces` does not have a record for every piece worn.
    [[nodiscard]] std::unique_ptr<CorvaStats::ForceStats> CalculateForceStats(const PieceStats& pieces) const;
    [[nodiscard]] std::unique_ptr<CorvaStats::StaminaStats> CalculateStaminaStats(
        const PieceStats& pieces) const;
    [[nodiscard]] std::unique_ptr<CorvaStats::SpeedStats> CalculateSpeedStats(const PieceStats& pieces) const;
    [[nodiscard]] std::unique_ptr<CorvaStats::JumpStats> CalculateJumpStats(const PieceStats& pieces) const;
    [[nodiscard]] std::unique_ptr<CorvaStats::SkillStats> CalculateSkillStats(const PieceStats& pieces) const;

private:
    Platform::Handle<::CharacterData> characterData;
    std::vector<Equipment*> equipments;
    mutable std::unique_ptr<CorvaStats::ForceStats> lastForce;
    mutable std::unique_ptr<CorvaStats::SpeedStats> lastSpeed;
    mutable std::unique_ptr<CorvaStats::JumpStats> lastJump;
    mutable std::unique_ptr<CorvaStats::StaminaStats> lastStamina;
    mutable std::unique_ptr<CorvaStats::SkillStats> lastSkill;
};

// A bot's avatar: computed stats for play, and display records that may
// carry raised displayed values up to a target rating.
class BotCorvaAvatar final : public CorvaAvatar {
public:
    BotCorvaAvatar(CharacterBotData* characterData, std::vector<Equipment*> equipments);
    ~BotCorvaAvatar() override;

    [[nodiscard]] ::CharacterData* CharacterData() const override { return characterBotData.Get(); }
    [[nodiscard]] CharacterBotData* BotData() const { return characterBotData.Get(); }

    // The five computed records of the bot as it stands.
    struct ComputedStats {
        std::unique_ptr<CorvaStats::ForceStats> Force;
        std::unique_ptr<CorvaStats::SpeedStats> Speed;
        std::unique_ptr<CorvaStats::StaminaStats> Stamina;
        std::unique_ptr<CorvaStats::SkillStats> Skill;
        std::unique_ptr<CorvaStats::JumpStats> Jump;
        // TotalPower() of the bot they were computed from (the same sum in
        // the same order).
        [[nodiscard]] float TotalPower() const;
    };
    [[nodiscard]] ComputedStats CalculateStats() const;
    // The same, the pieces' part taken from `pieces` (see PieceStats).
    [[nodiscard]] ComputedStats CalculateStats(const PieceStats& pieces) const;
    // The display records become fresh computed records (force, speed,
    // stamina, skill, jump).
    void RecalculateVisualStats();
    // The display records become `stats`, computed from the bot as it stands.
    void SetVisualStats(ComputedStats stats);
    // Raises every displayed value by 5 × ceil((botRating − TotalPower) / 25)
    // so that the displayed power reaches botRating; computed stats unchanged.
    void NeedsToFakeStats(float botRating);
    [[nodiscard]] float TotalVisualPower() const { return SumOfAllVisualStats(); }
    // Displayed speed, jump, stamina, skill, force of the display records.
    [[nodiscard]] float SumOfAllVisualStats() const;

    [[nodiscard]] const CorvaStats::ForceStats& ForceVisualStats() const { return *forceVisualStats; }
    [[nodiscard]] const CorvaStats::SpeedStats& SpeedVisualStats() const { return *speedVisualStats; }
    [[nodiscard]] const CorvaStats::JumpStats& JumpVisualStats() const { return *jumpVisualStats; }
    [[nodiscard]] const CorvaStats::StaminaStats& StaminaVisualStats() const { return *staminaVisualStats; }
    [[nodiscard]] const CorvaStats::SkillStats& SkillVisualStats() const { return *skillVisualStats; }

private:
    Platform::Handle<CharacterBotData> characterBotData;
    std::unique_ptr<CorvaStats::ForceStats> forceVisualStats;
    std::unique_ptr<CorvaStats::SpeedStats> speedVisualStats;
    std::unique_ptr<CorvaStats::JumpStats> jumpVisualStats;
    std::unique_ptr<CorvaStats::StaminaStats> staminaVisualStats;
    std::unique_ptr<CorvaStats::SkillStats> skillVisualStats;
};

// The render layers a character view's model goes on.
enum class CharacterModelLayer : std::int32_t { UI = 5, CharacterVisualizer = 9, InGame = 12 };

// A component on a character view that says which avatar the view shows and
// passes the view's model and texture requests to its loaders (borrowed; set
// by the view, which outlives the component's use of them).
class AvatarProvider : public Platform::Component {
public:
    CharacterModelLayer ModelLayer = CharacterModelLayer::UI;
    ICharacterModelLoader* CharacterModelLoader = nullptr;
    IEquipmentLoader* EquipmentLoader = nullptr;

    [[nodiscard]] virtual ::CharacterData* CharacterData() = 0;
    [[nodiscard]] virtual std::vector<Equipment*>* Equipments();
    [[nodiscard]] ICorvaAvatar* CorvaAvatar() const { return corvaAvatar.get(); }

    void SetCharacter(::CharacterData* characterData);
    // Each given piece replaces every entry of its tab; nothing is added.
    void SetEquipments(const std::vector<Equipment*>& newEquipments);
    [[nodiscard]] Equipment* GetEquipmentForTab(TabID tabID);
    // The model of CharacterData on ModelLayer under parent: true when a new
    // one was placed; `model` is the current one (null when none).
    [[nodiscard]] bool TryInstantiateCharacter(Platform::GameObject* parent, bool worldPositionStays,
                                               Platform::GameObject*& model);
    // The worn pieces painted for the character's gender onto a copy of
    // `characterTexture` into `mergedTexture`; nothing without a character,
    // pieces or loader.
    void MergeEquipmentsToTexture(const std::shared_ptr<const Platform::Graphics::Texture>& characterTexture,
                                  std::shared_ptr<Platform::Graphics::Texture>& mergedTexture);
    // The texture of the worn racket frame; null when none.
    [[nodiscard]] std::shared_ptr<const Platform::Graphics::Texture> GetRacketFrameTexture();

protected:
    std::shared_ptr<ICorvaAvatar> corvaAvatar;
};

// The local player's avatar from the current selection: built when the
// component is created, and again on Reset or when asked while it has none
// (none while the user settings service is not installed).
class LocalPlayerAvatarProvider : public AvatarProvider {
public:
    LocalPlayerAvatarProvider();
    [[nodiscard]] ::CharacterData* CharacterData() override;
    [[nodiscard]] std::vector<Equipment*>* Equipments() override;
    void Reset();
};

class PromoAvatarProvider final : public LocalPlayerAvatarProvider {};

// The bot avatar of the current match, taken the first time the character or
// the pieces are asked for, then kept (none while no bot avatar source is
// installed or it has no opponent yet).
class OpponentPlayerAvatarProvider final : public AvatarProvider {
public:
    [[nodiscard]] ::CharacterData* CharacterData() override;
    [[nodiscard]] std::vector<Equipment*>* Equipments() override;

private:
    void FetchBotAvatar();
};

}  // namespace Corvalis::Characters
