/*
 * Builds the two standard kinds of step from authored content and runs them.
 * RegisterStandardStepClasses gives the registry one factory per class name; a factory creates the
 * step and, when the content holds an "info" object, allocates the description and fills it
 * through the readers here. The readers report malformed values through the fields object's Fail.
 * Later CustomExecuteRoutine plays that description: prepare, execute, report.
 */
#include "tutorial/steps/StandardSteps.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/steps/GameplayFTUEStandardRoutine.h"
#include "tutorial/steps/MenuOverlayFTUERoutine.h"

namespace Corvalis::Tutorial {

namespace {

using ArrowDirection = Match::OverlayInfo::ArrowDirection;

// The authored spellings, compared exactly, so "left" is not "Left". A new direction needs an
// entry here, a larger array size and a mention in ReadArrow's error text.
constexpr std::array<std::pair<const char*, ArrowDirection>, 5> ArrowNames{{
    {"None", ArrowDirection::None},
    {"Left", ArrowDirection::Left},
    {"Right", ArrowDirection::Right},
    {"Up", ArrowDirection::Up},
    {"Down", ArrowDirection::Down},
}};

// An absent field reads as "None" and so gives no arrow. The function has no return after the
// loop, so it relies on Fail never returning.
ArrowDirection ReadArrow(TutorialContentFields& fields, const std::string& name) {
    const std::string text = fields.String(name, "None");
    for (const auto& [arrowName, arrow] : ArrowNames) {
        if (text == arrowName) return arrow;
    }
    fields.Fail(name, "is \"" + text + "\", not an arrow direction (None, Left, Right, Up or Down)");
}

// The floats of the array field `name`, exactly `count` of them; empty when absent.
std::vector<float> ReadFloats(TutorialContentFields& fields, const std::string& name, std::size_t count) {
    std::vector<float> values;
    // Tells an absent field from an empty array, as both leave `values` empty. With a count of 2,
    // an absent field returns an empty vector, while [] and [1, 2, 3] both fail.
    const bool present = fields.Has(name);
    fields.Array(name, [&](const nlohmann::json& element, const std::string&) {
        if (!element.is_number()) fields.Fail(name, "holds a value that is not a number");
        values.push_back(element.get<float>());
    });
    if (present && values.size() != count)
        fields.Fail(name, "does not hold " + std::to_string(count) + " numbers");
    return values;
}

}  // namespace

Platform::Vector2 ReadVector2(TutorialContentFields& fields, const std::string& name,
                              Platform::Vector2 fallback) {
    std::vector<float> values = ReadFloats(fields, name, 2);
    // Both indices are valid here: ReadFloats returns either nothing or exactly two values.
    return values.empty() ? fallback : Platform::Vector2{values[0], values[1]};
}

void ReadOverlayStepInfo(TutorialContentFields& fields, OverlayStepInfo& info) {
    info.CloseText = fields.String("CloseText");
    info.AnalyticsTag = fields.String("AnalyticsTag");
    info.LockAllButtons = fields.Bool("LockAllButtons");
    info.actionButtonTag = fields.String("ActionButtonTag");
    info.UseHighlight = fields.Bool("UseHighlight");
    info.HighlightSize = ReadVector2(fields, "HighlightSize");
    info.PositionOffset = ReadVector2(fields, "PositionOffset");
    info.TransitionDuration = fields.Float("TransitionDuration");
    info.UseHighlightHand = fields.Bool("UseHighlightHand");
    // The optional is set only when the object is authored. An empty object still sets it, with a
    // default offset and angles, while a missing one leaves it unset and ShowHighlight supplies
    // the default hand.
    fields.Object("HighlightHandInfo", [&](TutorialContentFields& hand) {
        HighlightManager::HighlightHandInfo handInfo;
        handInfo.PositionOffset = ReadVector2(hand, "PositionOffset");
        std::vector<float> angles = ReadFloats(hand, "HandEulerAngles", 3);
        if (!angles.empty()) handInfo.HandEulerAngles = {angles[0], angles[1], angles[2]};
        info.HighlightHandInfo = handInfo;
    });
    info.SpeechBubbleTapToSkip = fields.Bool("SpeechBubbleTapToSkip");
    info.SpeechBubbleAutoSkipDelay = fields.Float("SpeechBubbleAutoSkipDelay");
    // The current value is passed as the fallback, so an absent field keeps the default the
    // description was constructed with. MaxBubbleWidth and StopMatch are read in the same way.
    info.DefaultHaltRoutineTimer = fields.Float("DefaultHaltRoutineTimer", info.DefaultHaltRoutineTimer);
    info.SpeechBubbleText = fields.String("SpeechBubbleText");
    info.SpeechBubblePositionOffset = ReadVector2(fields, "SpeechBubblePositionOffset");
    info.MaxBubbleWidth = fields.Float("MaxBubbleWidth", info.MaxBubbleWidth);
    info.ArrowDirection = ReadArrow(fields, "ArrowDirection");
}

void ReadGameplayFTUEStandardInfo(TutorialContentFields& fields, GameplayFTUEStandardInfo& info) {
    // The shared fields come from the same object, so authored content keeps them side by side
    // with the gameplay fields and not nested.
    ReadOverlayStepInfo(fields, info);
    info.EnableFade = fields.Bool("EnableFade");
    info.DeemphasizeAllButtons = fields.Bool("DeemphasizeAllButtons");
    info.ShowCheckMarkWhenCompleted = fields.Bool("ShowCheckMarkWhenCompleted");
    info.StopMatch = fields.Bool("StopMatch", info.StopMatch);
    info.ResetPlayer = fields.Bool("ResetPlayer");
    // Read whether or not ResetPlayer is set, as BallPosition is read regardless of ResetBall. An
    // absent position becomes the default vector.
    info.PlayerPosition = ReadVector2(fields, "PlayerPosition");
    info.ClearInputBuffer = fields.Bool("ClearInputBuffer");
    info.ResetBall = fields.Bool("ResetBall");
    info.ForceShowBall = fields.Bool("ForceShowBall");
    info.BallPosition = ReadVector2(fields, "BallPosition");
}

Platform::Enumerator GameplayFTUEStep::CustomExecuteRoutine() {
    // A step authored without "info" has no description; it ends here at once and reports nothing.
    if (info == nullptr) co_return;
    co_yield GameplayFTUEStandardRoutine::PrepareExecutionRoutine(*info);
    co_yield GameplayFTUEStandardRoutine::ExecuteRoutine(*info);
    // Reached only after both phases have run to their end, so a step stopped midway sends no
    // funnel report. The phases hold a reference to the description, which the step must keep
    // alive until then.
    GameplayFTUEStandardRoutine::ReportAnalyticsTag(*info);
}

Platform::Enumerator MenuOverlayFTUEStep::CustomExecuteRoutine() {
    if (info == nullptr) co_return;
    co_yield MenuOverlayFTUERoutine::PrepareExecutionRoutine(*info);
    co_yield MenuOverlayFTUERoutine::ExecuteRoutine(*info);
    MenuOverlayFTUERoutine::ReportAnalyticsTag(*info);
}

void RegisterStandardStepClasses(TutorialContentRegistry& registry) {
    registry.RegisterStep("GameplayFTUEStep", [](TutorialContentFields& fields) {
        auto step = std::make_unique<GameplayFTUEStep>();
        // Allocating inside the callback leaves the step's description null when "info" is absent,
        // which CustomExecuteRoutine takes as nothing to do. The lambda's `info` is the nested
        // content, not the step's member of that name.
        fields.Object(StepInfoField, [&](TutorialContentFields& info) {
            step->info = std::make_unique<GameplayFTUEStandardInfo>();
            ReadGameplayFTUEStandardInfo(info, *step->info);
        });
        return step;
    });
    registry.RegisterStep("MenuOverlayFTUEStep", [](TutorialContentFields& fields) {
        auto step = std::make_unique<MenuOverlayFTUEStep>();
        fields.Object(StepInfoField, [&](TutorialContentFields& info) {
            step->info = std::make_unique<MenuOverlayFTUEInfo>();
            // Only the shared overlay fields are read for a menu step; gameplay fields such as
            // StopMatch or BallPosition are not looked up.
            ReadOverlayStepInfo(info, *step->info);
        });
        return step;
    });
}

}  // namespace Corvalis::Tutorial
