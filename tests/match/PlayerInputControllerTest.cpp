/*
 * Drives a PlayerInputController with button touches and fixed steps and checks the key it hands
 * to its KeySink. The cases are tables of steps: a step runs its optional input callback, sets the
 * lock flag in the game state, then calls OnFixedUpdateStarting with the step index as the frame.
 * Each case builds its own node with the controller and both buttons and destroys it before the
 * next case, because the test expects Instance to return the newest controller. A second test
 * sends step starts through the global dispatcher instead of calling the controller itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/PlayerInputController.h"
#include "platform/engine/GameObject.h"
#include "simulation/state/GameState.h"
#include "simulation/state/PlayerState.h"
#include "support/CoreFixture.h"

namespace MatchTest {
namespace {

using Corvalis::Match::AActionButton;
using Corvalis::Match::PlayerInputController;

// The cases call Touch, not Press: Press reaches the controller later, in a step where the action
// input is unlocked.
class ClearButton final : public AActionButton {
public:
    void Press(PlayerInputController& controller) override { controller.PressClear(); }
};
class DropButton final : public AActionButton {
public:
    void Press(PlayerInputController& controller) override { controller.PressDrop(); }
};

// Borrowed pointers to components of the case's node, valid until that node is destroyed.
struct Controls {
    PlayerInputController* controller;
    ClearButton* clear;
    DropButton* drop;
};

// One fixed step: what happens before it (at the previous last key frame),
// whether player one's action input is locked, and the key expected out.
struct Step {
    // May be null for a step without new input; frame is the index of the step about to run.
    std::function<void(Controls&, std::int32_t frame)> before;
    bool locked = false;
    std::string expected;  // flags of the handed key: C(lear) D(rop) L(eft) R(ight)
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // Presses still waiting after the last step. Cases that leave it out expect an empty buffer.
    std::size_t bufferedAfter = 0;
};

// The letters come in a fixed order, so a key with Right and ClearShot gives "CR" and a key
// without flags gives an empty string.
std::string Flags(const InputKey& key) {
    std::string out;
    if (key.ClearShot) out += 'C';
    if (key.DropShot) out += 'D';
    if (key.Left) out += 'L';
    if (key.Right) out += 'R';
    return out;
}

std::vector<Step> Repeat(std::size_t count, bool locked, const std::string& expected) {
    return std::vector<Step>(count, Step{nullptr, locked, expected});
}

std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Clear is touched first, which is why the cases expect "C" in one step and "D" in the next.
const auto TouchBoth = [](Controls& c, std::int32_t frame) {
    c.clear->Touch(frame);
    c.drop->Touch(frame);
};
const auto TouchClear = [](Controls& c, std::int32_t frame) { c.clear->Touch(frame); };

class PlayerInputControllerCases : public CorvaTest::CoreTest {};

TEST_F(PlayerInputControllerCases, BufferedPressesDirectionsAndLocksStepByStep) {
    // Locks are counted in steps from frame 0. In the second case frames 0 to 4 are locked, so the
    // press made at frame 0 comes out at frame 5. In the third, frames 0 to 11 are locked, so at
    // frame 12 the window of 10 frames is over and nothing comes out.
    const std::vector<Case> cases = {
        {"two touches in one window: one press per step, in buffering order",
         {Step{TouchBoth, false, "C"}, Step{nullptr, false, "D"}, Step{nullptr, false, ""}}},
        {"a touch while locked presses at the first unlocked step of its window",
         Join({{Step{TouchClear, true, ""}}, Repeat(4, true, ""), {Step{nullptr, false, "C"}},
               {Step{nullptr, false, ""}}})},
        {"a lock that outlasts the 10-frame window loses the press",
         Join({{Step{TouchClear, true, ""}}, Repeat(11, true, ""), Repeat(2, false, "")}), 0},
        {"both buttons wait out a lock, then press one per step",
         {Step{TouchBoth, true, ""}, Step{nullptr, false, "C"}, Step{nullptr, false, "D"}}},
        {"left while right is held turns right off; releasing right keeps left",
         {Step{[](Controls& c, std::int32_t) { c.controller->PressRight(); }, false, "R"},
          Step{[](Controls& c, std::int32_t) { c.controller->PressLeft(); }, false, "L"},
          Step{[](Controls& c, std::int32_t) { c.controller->ReleaseRight(); }, false, "L"},
          Step{[](Controls& c, std::int32_t) { c.controller->ReleaseLeft(); }, false, ""}}},
        {"a held direction lasts, an action only for its step",
         {Step{[](Controls& c, std::int32_t frame) {
                   c.controller->PressRight();
                   // The action and the direction share the key of this step; the next key keeps
                   // only the direction.
                   c.clear->Touch(frame);
               },
               false, "CR"},
          Step{nullptr, false, "R"}}},
        {"touching twice buffers once", {Step{[](Controls& c, std::int32_t frame) {
                                                  c.clear->Touch(frame);
                                                  // The step is locked, so nothing is pressed and the
                                                  // buffer still shows how many entries the two
                                                  // touches made.
                                                  c.clear->Touch(frame);
                                              },
                                              true, ""}},
         1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Platform::GameObject* node = Platform::GameObject::Create("controls");
        Controls controls{node->AddComponent<PlayerInputController>(), node->AddComponent<ClearButton>(),
                          node->AddComponent<DropButton>()};
        // Fails if the controller of an earlier case is still registered.
        ASSERT_EQ(PlayerInputController::Instance(), controls.controller);
        std::vector<std::shared_ptr<InputKey>> keys;
        // The sink refers to this iteration's vector, which is declared before it and outlives the
        // node destroyed at the end of the loop body.
        controls.controller->KeySink = [&](const std::shared_ptr<InputKey>& key) { keys.push_back(key); };
        GameState state;
        for (std::size_t i = 0; i < testCase.steps.size(); ++i) {
            const auto frame = static_cast<std::int32_t>(i);
            const Step& step = testCase.steps[i];
            // Input comes before the lock flag and the step, so a touch counts for the step of the
            // same frame.
            if (step.before) step.before(controls, frame);
            state.PlayerOne.IsActionInputLocked = step.locked;
            controls.controller->OnFixedUpdateStarting(state, frame);
            // Exactly one key is handed over per step, even when locked or without input. The
            // assertion also guards the keys.back() calls below.
            ASSERT_EQ(keys.size(), i + 1);
            EXPECT_EQ(Flags(*keys.back()), step.expected) << "step " << i;
            EXPECT_EQ(keys.back()->keyFrame, frame);
            EXPECT_EQ(keys.back()->playerId, 0);
        }
        EXPECT_EQ(controls.controller->BufferedCount(), testCase.bufferedAfter);
        Platform::Object::Destroy(node);
        // A frame runs after Destroy, before the next case creates its controller.
        GetEngine().RunFrame(0.02);
    }
}

// The controller follows the driver's step-start event only while enabled.
TEST_F(PlayerInputControllerCases, FollowsTheStepEventOnlyWhileEnabled) {
    Platform::GameObject* node = Platform::GameObject::Create("controls");
    auto* controller = node->AddComponent<PlayerInputController>();
    int handed = 0;
    controller->KeySink = [&](const std::shared_ptr<InputKey>&) { ++handed; };
    const GameState state;
    // The count is checked right after Publish with no frame in between, so the handler must run
    // inside the call.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::FixedUpdateStarting(state, 3));
    EXPECT_EQ(handed, 1);
    controller->SetEnabled(false);
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::FixedUpdateStarting(state, 4));
    // Still 1: the step start for frame 4 did not reach the disabled controller.
    EXPECT_EQ(handed, 1);
}

}  // namespace
}  // namespace MatchTest
