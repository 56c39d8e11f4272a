#pragma once

#include "platform/engine/Vector.h"
#include "platform/routines/Enumerator.h"
#include "tutorial/TutorialStep.h"
#include "tutorial/steps/GameplayFTUEStandardInfo.h"
#include "tutorial/steps/MenuOverlayFTUEInfo.h"

namespace Corvalis::Tutorial {

class TutorialContentFields;
class TutorialContentRegistry;

// A step of the in-match tutorial run by the standard gameplay routine:
// prepare, execute, then the funnel report of its AnalyticsTag. The steps of
// the controls, serve and skill tutorials derive from it.
class GameplayFTUEStep : public TutorialStepOf<GameplayFTUEStandardInfo> {
public:
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
};

// A step of a menu tutorial run by the menu overlay routine, then the funnel
// report of its AnalyticsTag. The character and match-result steps derive
// from it.
class MenuOverlayFTUEStep : public TutorialStepOf<MenuOverlayFTUEInfo> {
public:
    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
};

// The authored fields of the descriptions, by their names ("CloseText",
// "SpeechBubbleAutoSkipDelay"...; two floats as [x, y], the hand as
// {"PositionOffset": [x, y], "HandEulerAngles": [x, y, z]}, the arrow as
// "None", "Left", "Right", "Up" or "Down"). Derived steps read their
// description's standard fields with these.
void ReadOverlayStepInfo(TutorialContentFields& fields, OverlayStepInfo& info);
void ReadGameplayFTUEStandardInfo(TutorialContentFields& fields, GameplayFTUEStandardInfo& info);
// Two floats [x, y]; the fallback when absent. A load error otherwise.
[[nodiscard]] Platform::Vector2 ReadVector2(TutorialContentFields& fields, const std::string& name,
                                            Platform::Vector2 fallback = {});
// The field holding a step's description.
inline constexpr const char* StepInfoField = "info";

// Registers "GameplayFTUEStep" and "MenuOverlayFTUEStep" (description under "info").
void RegisterStandardStepClasses(TutorialContentRegistry& registry);

}  // namespace Corvalis::Tutorial
