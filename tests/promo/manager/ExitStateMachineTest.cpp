/*
 * Checks that the state behaviour attached to Exit raises ExitEnded on the animator when that
 * state is left, not when it is entered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/GameObject.h"
#include "promo/engine/ExitStateMachine.h"
#include "support/EngineFixture.h"

namespace {

class ExitStateMachineTest : public CorvaTest::EngineTest {};

TEST_F(ExitStateMachineTest, LeavingTheExitStateSetsExitEnded) {
    auto* animator = Platform::GameObject::Create("Popup")->AddComponent<Platform::Animator>();
    animator->AddState("Exit", {std::make_shared<Orvex::PromoSystem::ExitStateMachine>()});
    // Carries no behaviour, so the flag can only come from leaving Exit.
    animator->AddState("Gone");
    animator->Play("Exit");
    EXPECT_FALSE(animator->GetBool("ExitEnded"));
    animator->Play("Gone");
    EXPECT_TRUE(animator->GetBool("ExitEnded"));
}

}  // namespace
