/*
 * Feeds five stat bars from avatars or stat calculators and opens a description bubble for the bar
 * whose info button was clicked. The Setup overloads reduce their sources to FiveStats through
 * ReadStats and meet in the last one, which passes each bar its value, maximum and difference.
 * Bar, stat and description key are matched by array index alone, so the order in Bars, both
 * ReadStats and DescriptionKeys must stay the same. Clicks are wired once, in Awake.
 */
#include "windows/profile/CharacterStatsPanel.h"

#include <memory>

#include "characters/CorvaAvatar.h"
#include "characters/StatsCalculators.h"
#include "characters/ui/UiCommon.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "windows/profile/CharacterStatsBar.h"

namespace Corvalis::UI {

namespace {

// Null gives value 0 and maximum 0, which a bar shows as empty. The numbers are copied, so the
// reading does not depend on the stat object afterwards.
StatReading Read(const Orvex::Corvalis::Stats::IVisualizableStats* stat) {
    if (stat == nullptr) return {};
    return {stat->VisualAttribute().Value().ToFloat(), stat->GetMaxVisualValue()};
}

}  // namespace

FiveStats ReadStats(const Characters::ICorvaAvatar* avatar) {
    if (avatar == nullptr) return {};
    return {Read(&avatar->SpeedStats()), Read(&avatar->JumpStats()), Read(&avatar->StaminaStats()),
            Read(&avatar->SkillStats()), Read(&avatar->ForceStats())};
}

FiveStats ReadStats(Characters::IStatsCalculator* calculator) {
    if (calculator == nullptr) return {};
    // The calculator hands out owning pointers; the locals keep the stats alive until Read has
    // copied their numbers below.
    const auto speed = calculator->SpeedStats();
    const auto jump = calculator->JumpStats();
    const auto stamina = calculator->StaminaStats();
    const auto skill = calculator->SkillStats();
    const auto force = calculator->ForceStats();
    return {Read(speed.get()), Read(jump.get()), Read(stamina.get()), Read(skill.get()), Read(force.get())};
}

std::array<CharacterStatsBar*, 5> CharacterStatsPanel::Bars() const {
    return {speedBar.Get(), jumpBar.Get(), staminaBar.Get(), skillBar.Get(), powerBar.Get()};
}

void CharacterStatsPanel::Awake() {
    // Without a bubble no click is subscribed, so the handle must be set before Awake runs.
    if (speechBubble.Get() == nullptr) return;
    const auto bars = Bars();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Skips the bar but keeps the index, so the bars after it still get their own keys.
        if (bars[i] == nullptr) continue;
        Platform::Handle<CharacterStatsPanel> self(this);
        Platform::Handle<CharacterStatsBar> bar(bars[i]);
        const char* key = DescriptionKeys[i];
        // Panel and bar are held as handles and checked at the click, as either may be gone by
        // then. The key can be a raw pointer because it points to a string literal.
        infoClicks[i] = bars[i]->OnInfoButtonClick.Subscribe([self, bar, key] {
            CharacterStatsPanel* panel = self.Get();
            CharacterStatsBar* shown = bar.Get();
            if (panel != nullptr && shown != nullptr)
                panel->ShowSpeechBubble(Characters::UI::Localize(key), shown->SpeechBubblePosition());
        });
    }
}

void CharacterStatsPanel::Setup(const Characters::ICorvaAvatar* selectedAvatar,
                                const Characters::ICorvaAvatar* avatarToCompare,
                                bool shouldShowModifierBars) {
    Setup(ReadStats(selectedAvatar), ReadStats(avatarToCompare), shouldShowModifierBars);
}

void CharacterStatsPanel::Setup(Characters::IStatsCalculator* itemStatsCalculator,
                                Characters::IStatsCalculator* statsCalculatorToCompare,
                                bool shouldShowModifierBars) {
    Setup(ReadStats(itemStatsCalculator), ReadStats(statsCalculatorToCompare), shouldShowModifierBars);
}

void CharacterStatsPanel::Setup(const FiveStats& selected, const FiveStats& compared,
                                bool shouldShowModifierBars) {
    const auto bars = Bars();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i] == nullptr) continue;
        const float base = selected[i].value;
        // Selected 40 against compared 55 gives a modifier of 15, and 0 with the comparison off. A
        // null compared side reads as 0, so with the comparison on the modifier is then -40.
        bars[i]->UpdateValue(base, selected[i].maximum,
                             shouldShowModifierBars ? compared[i].value - base : 0.0f);
    }
}

void CharacterStatsPanel::ShowSpeechBubble(const std::string& message, Platform::GameObject* position) {
    Platform::GameObject* bubble = speechBubble.Get();
    if (bubble == nullptr) return;
    // Switched off first so that the activation at the end is a real change even for an open
    // bubble. Scale, text and parent change while it is hidden, so no half-updated bubble is seen.
    bubble->SetActive(false);
    bubble->SetLocalScale({0, 0, 0});
    if (Platform::TextComponentBase* text = speechBubbleText.Get()) text->SetText(message);
    // With no position the bubble opens under the parent it already has.
    if (position != nullptr) bubble->SetParent(position, false);
    bubble->SetActive(true);
}

}  // namespace Corvalis::UI
