#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationSequence.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class Recording final : public Platform::StateMachineBehaviour {
public:
    explicit Recording(std::vector<std::string>& journal) : journal_(journal) {}
    void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo& info, int) override {
        journal_.push_back("enter " + info.name);
    }
    void OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo& info, int) override {
        journal_.push_back("exit " + info.name);
    }

private:
    std::vector<std::string>& journal_;
};

using AnimationTest = CorvaTest::EngineTest;

TEST_F(AnimationTest, NamesAndHashesReachTheSameStatesAndParameters) {
    std::vector<std::string> journal;
    auto* animator = Platform::GameObject::Create("Model")->AddComponent<Platform::Animator>();
    animator->AddState("Idle", {std::make_shared<Recording>(journal)});
    animator->AddState("Swing", {std::make_shared<Recording>(journal)});
    animator->Play("Idle");
    animator->Play(Platform::Animator::StringToHash("Swing"));
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Swing"}));
    ASSERT_NE(animator->CurrentState(), nullptr);
    EXPECT_EQ(*animator->CurrentState(), "Swing");
    EXPECT_EQ(animator->CurrentStateHash(), Platform::Animator::StringToHash("Swing"));

    animator->SetBool("isActive", true);
    EXPECT_TRUE(animator->GetBool(Platform::Animator::StringToHash("isActive")));
    animator->SetTrigger("triggerUpgrade");
    EXPECT_TRUE(animator->IsTriggerSet(Platform::Animator::StringToHash("triggerUpgrade")));

    // An animator with states of its own refuses others, by name or by hash.
    animator->Play(Platform::Animator::StringToHash("Missing"));
    EXPECT_EQ(animator->CurrentStateHash(), Platform::Animator::StringToHash("Swing"));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>{"Animator.Play: State could not be found: " +
                                       std::to_string(Platform::Animator::StringToHash("Missing"))});
}

TEST_F(AnimationTest, AnAnimatorWithoutStatesShowsAnyStatePlayed) {
    auto* animator = Platform::GameObject::Create("Card")->AddComponent<Platform::Animator>();
    animator->Play(Platform::Animator::StringToHash("Locked"));
    animator->Play(Platform::Animator::StringToHash("CharacterCard_Unlock_Entry"));
    EXPECT_EQ(animator->PlayedStates().size(), 2u);
    EXPECT_EQ(animator->CurrentStateHash(), Platform::Animator::StringToHash("CharacterCard_Unlock_Entry"));
    animator->SetRuntimeAnimatorController("menu");
    animator->Rebind();
    animator->Update(0);
    EXPECT_EQ(animator->RuntimeAnimatorController(), "menu");
    EXPECT_EQ(animator->RebindCount(), 1);
    EXPECT_EQ(animator->UpdateCount(), 1);
}

TEST_F(AnimationTest, ASequenceBeginsItsStepsOnTheClockAndCompletesAtOnce) {
    auto* sequence = Platform::GameObject::Create("Click")->AddComponent<Platform::AnimationSequence>();
    sequence->stepDurations = {0.1f, 0.1f, 0.1f};
    std::vector<int> steps;
    int finished = 0;
    auto begun = sequence->OnStepBegin.Subscribe([&](int step) { steps.push_back(step); });
    auto ended = sequence->OnFinished.Subscribe([&] { ++finished; });

    sequence->Play();
    EXPECT_EQ(steps, (std::vector<int>{0}));
    Platform::Engine::Current().RunFrames(6, 0.02);  // 0.12 s
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    sequence->Complete();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sequence->IsPlaying());
    sequence->Complete();  // nothing running
    EXPECT_EQ(finished, 1);
}

}  // namespace
