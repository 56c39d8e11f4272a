#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Slider;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

// The level and XP bar of the profile button and the profile window: the
// level, "xp" and " / <xp of the next level>" texts and a 0-to-1 fill.
//
// The next level's XP comes straight from the LevelProgression table (row
// level + 1). At the table's last level there is no such row: the bar shows
// full and the texts "<xp>" and " / <xp>"; nothing divides by zero.
//
// An animated change eases the fill over FillSeconds (in-out cubic) and
// writes it modulo 1; a target below the current fill means a level was
// passed: the level text pops (from PopScale times its scale back, over
// PopSeconds) and the fill runs to the end and on from the start. A fill
// that lands exactly on a whole number shows full, not empty. A new change
// ends the running one where it is. The fill tween runs on the bar's node;
// the references are held weakly (editor data). Main thread.
class XPBar final : public Platform::Component {
public:
    static constexpr float PopScale = 1.3f;
    static constexpr float PopSeconds = 0.2f;
    static constexpr float FillSeconds = 0.3f;
    static constexpr const char* XpSeparator = " / ";

    Platform::Handle<Platform::TextComponentBase> currentLevelText;
    Platform::Handle<Platform::TextComponentBase> currentXPProgression;
    Platform::Handle<Platform::TextComponentBase> levelingXPProgression;
    Platform::Handle<Platform::Slider> xpSlider;
    // The XP the next level needs; 0 at the table's last level.
    std::uint32_t xpToNextLevel = 0;

    // The level text, the next level's XP, the bar, then the last displayed
    // level and XP saved (two saves).
    void UpdateLevel(std::uint32_t newLevel, std::uint32_t xp, bool instant);
    void UpdateXPBar(std::uint32_t xp, bool instant);

    // The fill as written: `value` modulo 1, except that a positive whole
    // number shows full.
    [[nodiscard]] static float ShownFill(float value) noexcept;
};

}  // namespace Corvalis::UI
