/*
 * Builds one set of stats from a character and the pieces it wears, and lets views reach the
 * resulting avatar. A stat read takes the character's record from its calculator, or a zero
 * record, and lays each piece's values on it as modifiers. CorvaAvatar computes this anew on every
 * read; BotCorvaAvatar also keeps five display records, filled when it is constructed, which can
 * be raised without touching the computed ones. The providers hold a shared avatar, which the
 * local player's and the opponent's fetch when asked while they have none, and pass its character
 * and pieces to the loaders.
 */
#include "characters/CorvaAvatar.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/StatsCalculators.h"

namespace Corvalis::Characters {

namespace {

using Stats::AttributeModifier;
using Stats::AttributeModifierSource;
using Stats::AttributeModifierType;

// The value joins the attribute as a modifier tagged with its source, so the attribute's own base
// value is not overwritten.
void AddFrom(Stats::Attribute& attribute, CorvaStats::ZRFloat value, const std::string& source) {
    attribute.AddModifier(
        AttributeModifier(value, AttributeModifierType::FlatIncrease, AttributeModifierSource(source)));
}

// The displayed value is read as a plain number and so has to be converted back, whereas actual
// values are passed on as ZRFloat without conversion.
void AddVisual(CorvaStats::LevelledVisualStats& record, const CorvaStats::LevelledVisualStats& piece,
               const std::string& source) {
    AddFrom(record.VisualAttribute(), CorvaStats::ZRFloat::FromNumber(piece.VisualStats()), source);
}

// The record of a piece's single actual value, and its reader.
template <class Record>
CorvaStats::ZRFloat SingleValue(const Record& record) {
    // Fits just the records with one actual attribute of their own; force and skill keep theirs in
    // sub-records, hence their separate AddPieces overloads.
    return record.ActualAttribute().Value();
}

}  // namespace

CorvaAvatar::CorvaAvatar(::CharacterData* characterData, std::vector<Equipment*> equipments)
    : equipments(std::move(equipments)) {
    // During construction this call resolves to CorvaAvatar's own setter, whatever class is being
    // built.
    SetCharacterData(characterData);
}

CorvaAvatar::~CorvaAvatar() = default;

// Goes through the virtual CharacterData(), so the same stat code uses the bot's data when the
// avatar is a bot.
CharacterStatsCalculator* CorvaAvatar::CharacterStatsCalculator() const {
    ::CharacterData* character = CharacterData();
    return character != nullptr ? &character->PlayerCharacterStatsCalculator() : nullptr;
}

namespace {

// The character's record (`record`, a zero record without a character) with
// each piece's record added, in list order: `own(i)` gives the record of
// piece i, computed there (a fresh read) or computed before (see PieceStats).
template <class Own>
std::unique_ptr<CorvaStats::ForceStats> AddPieces(std::unique_ptr<CorvaStats::ForceStats> record,
                                                  const std::vector<Equipment*>& equipments, Own&& own) {
    // Null means there was no calculator to ask. Starting from zeros lets the pieces still count,
    // so an avatar without a character shows the sum of its pieces.
    if (record == nullptr) {
        record = std::make_unique<CorvaStats::ForceStats>(
            0, std::make_shared<CorvaStats::ClearSmashForceStats>(0.0F),
            std::make_shared<CorvaStats::DropSmashForceStats>(0.0F), 0.0F);
    }
    for (std::size_t i = 0; i < equipments.size(); ++i) {
        const Equipment* piece = equipments[i];
        // The forwarding reference serves both readers: it keeps a freshly returned record alive
        // for this pass, and binds to a stored one without trying to copy its unique_ptr.
        auto&& pieceRecord = own(i);
        AddFrom(record->GetStats<CorvaStats::ClearSmashForceStats>()->ActualAttribute(),
                pieceRecord->ClearSmashForce(), piece->Name());
        AddFrom(record->GetStats<CorvaStats::DropSmashForceStats>()->ActualAttribute(),
                pieceRecord->DropSmashForce(), piece->Name());
        AddVisual(*record, *pieceRecord, piece->Name());
    }
    return record;
}

// Same steps as for force, with three sub-records. Calls with a skill or force record pick these
// overloads over the general template below because they are more specialised.
template <class Own>
std::unique_ptr<CorvaStats::SkillStats> AddPieces(std::unique_ptr<CorvaStats::SkillStats> record,
                                                  const std::vector<Equipment*>& equipments, Own&& own) {
    if (record == nullptr) {
        record = std::make_unique<CorvaStats::SkillStats>(
            0, std::make_shared<CorvaStats::ClearSmashSkillStats>(0.0F),
            std::make_shared<CorvaStats::DropSmashSkillStats>(0.0F),
            std::make_shared<CorvaStats::JumpSmashSkillStats>(0.0F), 0.0F);
    }
    for (std::size_t i = 0; i < equipments.size(); ++i) {
        const Equipment* piece = equipments[i];
        auto&& pieceRecord = own(i);
        AddFrom(record->GetStats<CorvaStats::ClearSmashSkillStats>()->ActualAttribute(),
                pieceRecord->ClearSmashSkill(), piece->Name());
        AddFrom(record->GetStats<CorvaStats::DropSmashSkillStats>()->ActualAttribute(),
                pieceRecord->DropSmashSkill(), piece->Name());
        AddFrom(record->GetStats<CorvaStats::JumpSmashSkillStats>()->ActualAttribute(),
                pieceRecord->JumpSmashSkill(), piece->Name());
        AddVisual(*record, *pieceRecord, piece->Name());
    }
    return record;
}

// Speed, jump and stamina: one actual value each.
template <class Record, class Own>
std::unique_ptr<Record> AddPieces(std::unique_ptr<Record> record, const std::vector<Equipment*>& equipments,
                                  Own&& own) {
    // A type used here must be constructible from a level and two floats, and offer both
    // ActualAttribute() and VisualAttribute().
    if (record == nullptr) record = std::make_unique<Record>(0, 0.0F, 0.0F);
    for (std::size_t i = 0; i < equipments.size(); ++i) {
        const Equipment* piece = equipments[i];
        auto&& pieceRecord = own(i);
        AddFrom(record->ActualAttribute(), SingleValue(*pieceRecord), piece->Name());
        AddVisual(*record, *pieceRecord, piece->Name());
    }
    return record;
}

// Each kind's record of the character: null without a character.
#define CORVA_CHARACTER_RECORD(Kind)                                                                 \
    std::unique_ptr<CorvaStats::Kind##Stats> Character##Kind(CharacterStatsCalculator* calculator) { \
        return calculator != nullptr ? calculator->Kind##Stats() : nullptr;                          \
    }
// The kind's name is pasted into the function, the record type and the calculator method, so the
// three must keep matching names.
CORVA_CHARACTER_RECORD(Force)
CORVA_CHARACTER_RECORD(Skill)
CORVA_CHARACTER_RECORD(Speed)
CORVA_CHARACTER_RECORD(Jump)
CORVA_CHARACTER_RECORD(Stamina)
#undef CORVA_CHARACTER_RECORD

}  // namespace

// A fresh read asks each piece for its record as it adds it; a read over
// PieceStats takes the records computed before, when they are there for every
// piece worn (otherwise it reads afresh).
#define CORVA_STAT_READS(Kind)                                                                             \
    std::unique_ptr<CorvaStats::Kind##Stats> CorvaAvatar::Calculate##Kind##Stats() const {                 \
        return AddPieces(Character##Kind(CharacterStatsCalculator()), equipments,                          \
                         [this](std::size_t i) { return equipments[i]->Kind##Stats(); });                  \
    }                                                                                                      \
    std::unique_ptr<CorvaStats::Kind##Stats> CorvaAvatar::Calculate##Kind##Stats(const PieceStats& pieces) \
        const {                                                                                            \
        if (pieces.Kind.size() != equipments.size()) return Calculate##Kind##Stats();                      \
        return AddPieces(                                                                                  \
            Character##Kind(CharacterStatsCalculator()),                                                   \
            equipments, [&pieces](std::size_t i) -> const auto& { return pieces.Kind[i]; });               \
    }
// Each line defines two members for its kind. Stored records are checked by count alone: five
// records with four pieces worn lead to a fresh read, but exchanging one piece for another keeps
// the count, so the caller must compute PieceStats again after such a change.
CORVA_STAT_READS(Force)
CORVA_STAT_READS(Skill)
CORVA_STAT_READS(Speed)
CORVA_STAT_READS(Jump)
CORVA_STAT_READS(Stamina)
#undef CORVA_STAT_READS

CorvaAvatar::PieceStats CorvaAvatar::CalculatePieceStats() const {
    PieceStats pieces;
    // Every piece adds one entry to all five lists, so index i means the same piece in each list
    // and in equipments.
    for (Equipment* piece : equipments) {
        pieces.Force.push_back(piece->ForceStats());
        pieces.Speed.push_back(piece->SpeedStats());
        pieces.Stamina.push_back(piece->StaminaStats());
        pieces.Skill.push_back(piece->SkillStats());
        pieces.Jump.push_back(piece->JumpStats());
    }
    return pieces;
}

// The new record is computed first, then replaces the stored one, which is destroyed. A reference
// from an earlier ForceStats() call is therefore dead after this one, while references to the
// other kinds stay valid because each kind has its own slot.
const CorvaStats::ForceStats& CorvaAvatar::ForceStats() const { return *(lastForce = CalculateForceStats()); }
const CorvaStats::SpeedStats& CorvaAvatar::SpeedStats() const { return *(lastSpeed = CalculateSpeedStats()); }
const CorvaStats::JumpStats& CorvaAvatar::JumpStats() const { return *(lastJump = CalculateJumpStats()); }
const CorvaStats::StaminaStats& CorvaAvatar::StaminaStats() const {
    return *(lastStamina = CalculateStaminaStats());
}
const CorvaStats::SkillStats& CorvaAvatar::SkillStats() const { return *(lastSkill = CalculateSkillStats()); }

// Uses unstored records, so references handed out by the stat getters survive this call. Float
// sums depend on their order, so keep it equal to the one in ComputedStats::TotalPower().
float CorvaAvatar::TotalPower() const {
    float sum = CalculateSpeedStats()->VisualStats();
    sum += CalculateJumpStats()->VisualStats();
    sum += CalculateStaminaStats()->VisualStats();
    sum += CalculateSkillStats()->VisualStats();
    sum += CalculateForceStats()->VisualStats();
    return sum;
}

std::int32_t CorvaAvatar::AbilityCharges() const {
    // The type is written in full because inside the class the plain name finds the member
    // function instead.
    Corvalis::Characters::CharacterStatsCalculator* calculator = CharacterStatsCalculator();
    return calculator != nullptr ? calculator->GetAbilityCharges() : 0;
}

std::int32_t CorvaAvatar::AbilityId() const {
    Corvalis::Characters::CharacterStatsCalculator* calculator = CharacterStatsCalculator();
    return calculator != nullptr ? calculator->GetAbilityId() : 0;
}

// The character is no entry of the piece list, so its tab is answered apart. For other tabs the
// first matching piece wins, and null means none is worn.
IAvatarItem* CorvaAvatar::GetAvatarItemForTabId(TabID tabID) {
    if (tabID == TabID::Characters) return CharacterData();
    for (Equipment* piece : equipments) {
        if (piece->GetTabID() == tabID) return piece;
    }
    return nullptr;
}

// ---- bots -------------------------------------------------------------------------

BotCorvaAvatar::BotCorvaAvatar(CharacterBotData* characterData, std::vector<Equipment*> equipments)
    : CorvaAvatar(characterData, std::move(equipments)), characterBotData(characterData) {
    // Must run after characterBotData is set, since the reads go through the bot's
    // CharacterData(). It also fills all five display records, which their getters dereference
    // without a null check.
    RecalculateVisualStats();
}

BotCorvaAvatar::~BotCorvaAvatar() = default;

// Needs all five records present, so it can't be called on a struct whose records were moved into
// SetVisualStats().
float BotCorvaAvatar::ComputedStats::TotalPower() const {
    float sum = Speed->VisualStats();
    sum += Jump->VisualStats();
    sum += Stamina->VisualStats();
    sum += Skill->VisualStats();
    sum += Force->VisualStats();
    return sum;
}

BotCorvaAvatar::ComputedStats BotCorvaAvatar::CalculateStats() const {
    return ComputedStats{CalculateForceStats(), CalculateSpeedStats(), CalculateStaminaStats(),
                         CalculateSkillStats(), CalculateJumpStats()};
}

// The count check is made separately for each kind, so one list of the wrong length causes a fresh
// read of that kind alone.
BotCorvaAvatar::ComputedStats BotCorvaAvatar::CalculateStats(const PieceStats& pieces) const {
    return ComputedStats{CalculateForceStats(pieces), CalculateSpeedStats(pieces),
                         CalculateStaminaStats(pieces), CalculateSkillStats(pieces),
                         CalculateJumpStats(pieces)};
}

void BotCorvaAvatar::RecalculateVisualStats() { SetVisualStats(CalculateStats()); }

// Takes over the records; a caller with a named struct has to move it in, as unique_ptr members
// can't be copied.
void BotCorvaAvatar::SetVisualStats(ComputedStats stats) {
    forceVisualStats = std::move(stats.Force);
    speedVisualStats = std::move(stats.Speed);
    staminaVisualStats = std::move(stats.Stamina);
    skillVisualStats = std::move(stats.Skill);
    jumpVisualStats = std::move(stats.Jump);
}

namespace {

// A copy of a computed record whose displayed value is raised by `step`.
template <class Record>
void Raise(std::unique_ptr<Record>& record, float step) {
    // Touches the displayed attribute alone, leaving the record's actual values as computed.
    AddFrom(record->VisualAttribute(), CorvaStats::ZRFloat::FromNumber(step), std::string());
}

}  // namespace

void BotCorvaAvatar::NeedsToFakeStats(float botRating) {
    // Measured on fresh computed stats, not on the display records, so an earlier raise does not
    // count towards the current power.
    const float current = TotalPower();
    // Each 25 points of shortfall, rounded up, gives 5 points to each of the five records. For
    // rating 560 and power 500, 60 / 25 = 2.4 rounds up to 3, the step is 15 and the total grows
    // by 75 to 575. A rating below the power gives a zero or negative step: 470 against 500 gives
    // -1.2, rounded to -1, a step of -5.
    const float step =
        static_cast<float>(static_cast<std::int32_t>(std::ceil((botRating - current) / 25.0F)) * 5);
    // Each record is replaced by a fresh one before it is raised; raising the old one would stack
    // the steps of repeated calls.
    forceVisualStats = CalculateForceStats();
    Raise(forceVisualStats, step);
    speedVisualStats = CalculateSpeedStats();
    Raise(speedVisualStats, step);
    staminaVisualStats = CalculateStaminaStats();
    Raise(staminaVisualStats, step);
    jumpVisualStats = CalculateJumpStats();
    Raise(jumpVisualStats, step);
    skillVisualStats = CalculateSkillStats();
    Raise(skillVisualStats, step);
}

// Sums the stored display records, including any raise, where TotalPower() computes anew and
// ignores it.
float BotCorvaAvatar::SumOfAllVisualStats() const {
    float sum = speedVisualStats->VisualStats();
    sum += jumpVisualStats->VisualStats();
    sum += staminaVisualStats->VisualStats();
    sum += skillVisualStats->VisualStats();
    sum += forceVisualStats->VisualStats();
    return sum;
}

// ---- providers --------------------------------------------------------------------

std::vector<Equipment*>* AvatarProvider::Equipments() {
    // Points at the avatar's own list, so changes made through it alter the avatar. The pointer is
    // good only as long as that avatar lives.
    return corvaAvatar != nullptr ? &corvaAvatar->Equipments() : nullptr;
}

void AvatarProvider::SetCharacter(::CharacterData* characterData) {
    // Acts on an avatar already held and does not fetch one, unlike the calls that go through the
    // virtual Equipments().
    if (corvaAvatar != nullptr) corvaAvatar->SetCharacterData(characterData);
}

void AvatarProvider::SetEquipments(const std::vector<Equipment*>& newEquipments) {
    std::vector<Equipment*>* worn = Equipments();
    if (worn == nullptr) return;
    for (Equipment* piece : newEquipments) {
        // The entry is taken by reference so that the assignment reaches the avatar's list. There
        // is no early exit, so repeated entries of a tab are all replaced, and if two given pieces
        // share a tab the later one stays.
        for (Equipment*& entry : *worn) {
            if (entry->GetTabID() == piece->GetTabID()) entry = piece;
        }
    }
}

Equipment* AvatarProvider::GetEquipmentForTab(TabID tabID) {
    std::vector<Equipment*>* worn = Equipments();
    if (worn == nullptr) return nullptr;
    for (Equipment* piece : *worn) {
        if (piece->GetTabID() == tabID) return piece;
    }
    return nullptr;
}

bool AvatarProvider::TryInstantiateCharacter(Platform::GameObject* parent, bool worldPositionStays,
                                             Platform::GameObject*& model) {
    // Cleared before the checks, so a caller never keeps a stale pointer when there is no loader
    // or character.
    model = nullptr;
    ::CharacterData* character = CharacterData();
    if (CharacterModelLoader == nullptr || character == nullptr) return false;
    return CharacterModelLoader->TryInstantiateCharacter(*character, static_cast<std::int32_t>(ModelLayer),
                                                         parent, worldPositionStays, model);
}

void AvatarProvider::MergeEquipmentsToTexture(
    const std::shared_ptr<const Platform::Graphics::Texture>& characterTexture,
    std::shared_ptr<Platform::Graphics::Texture>& mergedTexture) {
    ::CharacterData* character = CharacterData();
    std::vector<Equipment*>* worn = Equipments();
    // On this early return mergedTexture keeps whatever the caller had in it.
    if (EquipmentLoader == nullptr || character == nullptr || worn == nullptr) return;
    EquipmentLoader->MergeEquipmentsToTexture(*worn, character->Gender(), characterTexture, mergedTexture);
}

std::shared_ptr<const Platform::Graphics::Texture> AvatarProvider::GetRacketFrameTexture() {
    if (EquipmentLoader == nullptr) return nullptr;
    // With no frame worn, a null piece goes to the loader together with the tab, and the loader
    // decides the result.
    return EquipmentLoader->GetUnisexTexture(GetEquipmentForTab(TabID::RacketFrame), TabID::RacketFrame);
}

LocalPlayerAvatarProvider::LocalPlayerAvatarProvider() { Reset(); }

void LocalPlayerAvatarProvider::Reset() {
    // Window templates hold providers, and a template is built wherever its
    // window may open; before the player's settings are there the provider
    // holds no avatar and takes the selection when next asked.
    if (CharacterServices::Current().UserSettings == nullptr) {
        // Drops an avatar held from before as well, so the next request for the character or
        // pieces tries again.
        corvaAvatar.reset();
        return;
    }
    corvaAvatar = CharacterManager::Instance().GetSelectedCharacterAvatar();
}

::CharacterData* LocalPlayerAvatarProvider::CharacterData() {
    // Only a missing avatar triggers a fetch; once one is held, a changed selection shows up after
    // an explicit Reset().
    if (corvaAvatar == nullptr) Reset();
    return corvaAvatar != nullptr ? corvaAvatar->CharacterData() : nullptr;
}

std::vector<Equipment*>* LocalPlayerAvatarProvider::Equipments() {
    if (corvaAvatar == nullptr) Reset();
    // The base version is named explicitly, since a plain call would recurse into this override.
    return AvatarProvider::Equipments();
}

void OpponentPlayerAvatarProvider::FetchBotAvatar() {
    // The first avatar found is kept for the component's life. While there is none, each request
    // asks the source again, so a bot that appears later is still picked up.
    if (corvaAvatar != nullptr) return;
    if (IBotAvatarSource* bots = CharacterServices::Current().BotAvatars)
        corvaAvatar = bots->CurrentBotAvatar();
}

::CharacterData* OpponentPlayerAvatarProvider::CharacterData() {
    FetchBotAvatar();
    return corvaAvatar != nullptr ? corvaAvatar->CharacterData() : nullptr;
}

std::vector<Equipment*>* OpponentPlayerAvatarProvider::Equipments() {
    // Fetching first matters for callers such as GetEquipmentForTab(), which reach the avatar
    // through this method alone.
    FetchBotAvatar();
    return AvatarProvider::Equipments();
}

}  // namespace Corvalis::Characters
