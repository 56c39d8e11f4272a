#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class GameObject;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Characters {
class ICorvaAvatar;
class IStatsCalculator;
}  // namespace Corvalis::Characters

namespace Corvalis::UI {

class CharacterStatsBar;

// One stat as a bar reads it: its display value and the bar's maximum.
struct StatReading {
    float value = 0;
    float maximum = 0;
};

// The five stats of an avatar or a calculator in bar order: speed, jump,
// stamina, skill, force (the power bar). A missing stat reads 0 / 0.
using FiveStats = std::array<StatReading, 5>;
[[nodiscard]] FiveStats ReadStats(const Characters::ICorvaAvatar* avatar);
[[nodiscard]] FiveStats ReadStats(Characters::IStatsCalculator* calculator);

// The five comparison bars of a character and the info bubble their info
// buttons open. Main thread.
class CharacterStatsPanel : public Platform::Component {
public:
    // The localization keys of the bubble texts, in bar order.
    static constexpr std::array<const char*, 5> DescriptionKeys = {"speed_description", "jump_description",
                                                                   "stamina_description", "skill_description",
                                                                   "power_description"};

    // Set in the scene; each may be empty.
    Platform::Handle<CharacterStatsBar> speedBar;
    Platform::Handle<CharacterStatsBar> jumpBar;
    Platform::Handle<CharacterStatsBar> staminaBar;
    Platform::Handle<CharacterStatsBar> skillBar;
    Platform::Handle<CharacterStatsBar> powerBar;
    Platform::Handle<Platform::GameObject> speechBubble;
    Platform::Handle<Platform::TextComponentBase> speechBubbleText;

    // Every bar takes the selected stat with the difference to the compared
    // one when shouldShowModifierBars (0 otherwise). Either side may be null.
    void Setup(const Characters::ICorvaAvatar* selectedAvatar,
               const Characters::ICorvaAvatar* avatarToCompare, bool shouldShowModifierBars);
    void Setup(Characters::IStatsCalculator* itemStatsCalculator,
               Characters::IStatsCalculator* statsCalculatorToCompare, bool shouldShowModifierBars);
    void Setup(const FiveStats& selected, const FiveStats& compared, bool shouldShowModifierBars);
    // Re-opens the bubble with `message`, attached under `position` (kept in
    // local coordinates) at scale zero, for its appear effect to grow it.
    void ShowSpeechBubble(const std::string& message, Platform::GameObject* position);

protected:
    void Awake() override;

private:
    [[nodiscard]] std::array<CharacterStatsBar*, 5> Bars() const;

    std::array<Platform::Subscription, 5> infoClicks;
};

}  // namespace Corvalis::UI
