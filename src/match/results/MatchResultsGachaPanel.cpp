/*
 * Turns the match's stored card-pack reward into animator parameters and a pack picture. Awake
 * settles whether the panel takes part at all, Setup only stores the reward, and OnUIEnter reads
 * it, so Setup has to come before the entry; without it the entry plays as if the match gave no
 * pack.
 */
#include "match/results/MatchResultsGachaPanel.h"

#include <optional>
#include <string>
#include <utility>

#include "match/hud/SpeechBubble.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"

namespace Corvalis::Match {

using Orvex::Gacha::GachaMatchRewardType;

namespace {

constexpr int TriggerEnterHash = Platform::Animator::StringToHash(MatchResultsGachaPanel::TriggerEnter);
constexpr int HasPackHash = Platform::Animator::StringToHash(MatchResultsGachaPanel::HasPack);
constexpr int SlotsFullHash = Platform::Animator::StringToHash(MatchResultsGachaPanel::SlotsFull);

}  // namespace

void MatchResultsGachaPanel::Awake() {
    // Read once here and kept in the field, so a switch that changes later does not affect a panel
    // already created.
    isFeatureActive = Configuration::KillSwitchChecker::IsFeatureActive(Configuration::Feature::Gacha());
    if (!isFeatureActive) {
        GetGameObject()->SetActive(false);
        return;
    }
    animator_ = GetGameObject()->GetComponent<Platform::Animator>();
}

void MatchResultsGachaPanel::Setup(std::shared_ptr<const Orvex::Gacha::GachaMatchReward> reward) {
    gachaMatchReward = std::move(reward);
}

void MatchResultsGachaPanel::OnUIEnter() {
    if (!isFeatureActive) return;
    Platform::Animator* panelAnimator = animator_.Get();
    if (panelAnimator != nullptr) panelAnimator->SetTrigger(TriggerEnterHash);

    // A null reward becomes None, so the Awarded branch below can dereference gachaMatchReward
    // without a check of its own.
    const GachaMatchRewardType type =
        gachaMatchReward != nullptr ? gachaMatchReward->GachaMatchRewardType : GachaMatchRewardType::None;
    bool hasPack = false;
    bool slotsFull = false;
    switch (type) {
        case GachaMatchRewardType::Awarded: {
            hasPack = true;
            const std::optional<GachaPackLooks> looks =
                GachaPackCatalogue::GetGachaPackLooks(gachaMatchReward->GachaId);
            // With no looks only the picture is skipped: hasPack is already true, so the animator
            // still gets the pack state.
            if (!looks) {
                Platform::Log::Warning("[MatchResultsGachaPanel] No visual set for the card pack \"" +
                                       gachaMatchReward->GachaId + "\".");
            } else if (Platform::Image* image = gachaPackImage.Get()) {
                image->SetSprite(looks->PackSprite);
                image->SetColor(Platform::Graphics::Color{1, 1, 1, 1});
            }
            break;
        }
        case GachaMatchRewardType::NoSlotsAvailable:
            slotsFull = true;
            break;
        case GachaMatchRewardType::NotEntitled:
        case GachaMatchRewardType::None:
            break;
    }
    // Checked after the switch, so that a panel without an animator still gets its picture.
    if (panelAnimator == nullptr) return;
    panelAnimator->SetBool(HasPackHash, hasPack);
    // Only these two outcomes decide the slots-full state.
    if (type == GachaMatchRewardType::Awarded || type == GachaMatchRewardType::NoSlotsAvailable) {
        // For NotEntitled or None the parameter keeps its previous value: after an entry with
        // NoSlotsAvailable, an entry with None sets HasPack to false and leaves SlotsFull true.
        panelAnimator->SetBool(SlotsFullHash, slotsFull);
    }
}

void MatchResultsGachaPanel::ShowBubble() {
    if (SpeechBubble* bubble = slotsFullSpeechBubble.Get()) bubble->ShowBubble(SlotsFullBubbleSeconds);
}

}  // namespace Corvalis::Match
