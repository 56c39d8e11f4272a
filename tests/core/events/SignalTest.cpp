/*
 * Checks which targets a signal's Invoke reaches and in what order. Listener components on
 * separate nodes append their node's name to one list owned by the fixture, and the tests compare
 * that list after Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/events/Signal.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace Orvex::Core {
namespace {

// Records every "OnPause" message it receives, under its node's name.
class PauseListener final : public Platform::Component {
public:
    explicit PauseListener(std::vector<std::string>& calls) : calls_(calls) {}

protected:
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument&) override {
        if (method != "OnPause") return false;
        calls_.push_back(GetGameObject()->Name());
        return true;
    }

private:
    // A reference to the fixture's list, shared by the listeners of a test so that the order
    // across nodes shows.
    std::vector<std::string>& calls_;
};

class SignalTest : public CorvaTest::EngineTest {
protected:
    Platform::GameObject* Node(const std::string& name) {
        auto* node = Platform::GameObject::Create(name);
        node->AddComponent<PauseListener>(calls);
        return node;
    }
    std::vector<std::string> calls;
};

TEST_F(SignalTest, InvokeSendsTheMessageToEachLiveTargetInOrder) {
    Signal signal = Signal::CreateVoid();
    signal.AddTarget(Node("first"), "OnPause");
    auto* destroyed = Node("destroyed");
    signal.AddTarget(destroyed, "OnPause");
    signal.AddTarget(Platform::GameObject::Create("no receiver"), "OnPause");
    signal.AddTarget(Node("last"), "OnPause");
    Platform::Object::Destroy(destroyed);
    // The frame lets the destruction take effect, so Invoke meets a target that is already gone.
    Frames(1);

    signal.Invoke();

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    // Neither the destroyed target nor the node without a receiver may cause an error in the log.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

TEST_F(SignalTest, TargetsMarkedForRemovalLeaveBeforeTheNextInvoke) {
    Signal signal = Signal::CreateVoid();
    for (const char* name : {"n0", "n1", "n2", "n3"}) signal.AddTarget(Node(name), "OnPause");
    // Marking leaves the list in place, so indices keep their meaning: 3 still names n3 after 1
    // was marked. Removing at once would leave n0, n2, n3, and 3 would be out of range.
    signal.RemoveTargetAt(1);
    signal.RemoveTargetAt(3);
    signal.RemoveTargetAt(1);  // marked twice: removes n1 once

    signal.Invoke();

    EXPECT_EQ(calls, (std::vector<std::string>{"n0", "n2"}));
    EXPECT_EQ(signal.targets.size(), 2u);
    // The marks must go with the targets, or a later Invoke would remove n0 or n2 by a stale
    // index.
    EXPECT_TRUE(signal.indicesToRemove.empty());
}

TEST_F(SignalTest, EmptySignalDoesNothingAndCreateNamesTheArgumentType) {
    Signal signal = Signal::Create<std::string>();
    signal.Invoke();
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(signal.argType.has_value());
    // Type names differ between toolchains, so the test looks for a fragment of the name.
    EXPECT_NE(signal.argType->find("basic_string"), std::string::npos);
    EXPECT_FALSE(Signal::CreateVoid().argType.has_value());
}

}  // namespace
}  // namespace Orvex::Core
