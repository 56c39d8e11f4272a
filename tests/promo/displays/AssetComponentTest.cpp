/*
 * Tests the component that requests a template asset, builds an instance of it below its own node
 * and swaps instances when the name changes. Each request returns a task that stays open until the
 * fake delivery answers it by index, so answers can arrive late, out of order or after the
 * component is gone. The component remembers what it loaded in dataToUnload, which both serves
 * repeated requests and says what to give back at the end.
 */
#include <gtest/gtest.h>

#include "SetsFixture.h"
#include "platform/assets/AssetTypes.h"
#include "promo/displays/TemplateAssetComponent.h"

namespace PromoSetsTest {
namespace {

using Platform::Assets::NodeTemplate;

// An object template that builds one node named `name` at local x = 5.
std::shared_ptr<NodeTemplate> Template(const std::string& name) {
    // The name is captured by value because the template calls this long after the parameter is
    // gone.
    return std::make_shared<NodeTemplate>([name](Platform::GameObject* parent) {
        Platform::GameObject* node = Platform::GameObject::Create(name);
        node->SetParent(parent);
        // A position other than zero shows whether the component keeps the template's own
        // placement.
        node->SetLocalPosition({5, 0, 0});
        return node;
    });
}

// What the delivery hook hands over for a loaded template.
std::any Delivered(const std::shared_ptr<NodeTemplate>& asset) {
    // An any gives its content back only under the exact stored type, so the pointer is converted
    // to the base AssetPtr first.
    return std::any(Platform::Assets::AssetPtr(asset));
}

class AssetComponentTest : public SetsTest {
protected:
    AssetComponentTest() {
        holder = Node("Holder");
        component = holder->AddComponent<PS::TemplateAssetComponent>();
        // The bundle stays "b" throughout, so the tests tell assets apart by name alone.
        component->SetAssetBundleName("b");
    }
    Platform::Task<bool> Request(const std::string& name) {
        // Changes the name on the one component, so a new request makes an earlier unanswered one
        // stale.
        component->SetAssetName(name);
        return component->ReloadComponentAsync();
    }
    Platform::GameObject* holder;
    PS::TemplateAssetComponent* component;
    std::shared_ptr<NodeTemplate> a = Template("A"), b = Template("B");
};

TEST_F(AssetComponentTest, AStaleAnswerIsKeptButNotShownAndServesALaterRequest) {
    Platform::Task<bool> first = Request("A");
    Platform::Task<bool> second = Request("B");
    ASSERT_EQ(delivery->assetRequests.size(), 2u);

    // A is answered after B was asked for. The task ends normally with false, nothing is shown,
    // and the asset is still recorded for unloading.
    delivery->AnswerAsset(0, Delivered(a));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(first.GetResult());
    EXPECT_FALSE(component->IsReady());
    EXPECT_EQ(component->InstantiatedObject(), nullptr);
    EXPECT_EQ(component->dataToUnload.count({"b", "A"}), 1u);

    delivery->AnswerAsset(1, Delivered(b));
    EXPECT_TRUE(second.GetResult());
    ASSERT_NE(component->InstantiatedObject(), nullptr);
    EXPECT_EQ(component->InstantiatedObject()->Name(), "B");
    EXPECT_EQ(component->InstantiatedObject()->Parent(), holder);
    EXPECT_EQ(component->InstantiatedObject()->LocalPosition().x, 5);

    // A is already held, so the task is complete at once and the delivery sees no third request.
    Platform::Task<bool> again = Request("A");
    EXPECT_TRUE(again.GetResult());
    EXPECT_EQ(delivery->assetRequests.size(), 2u);
    EXPECT_EQ(component->InstantiatedObject()->Name(), "A");
}

TEST_F(AssetComponentTest, SwitchingTemplatesShowsEachTemplatesOwnInstance) {
    (void)Request("A");
    delivery->AnswerAsset(0, Delivered(a));
    Platform::GameObject* instanceA = component->InstantiatedObject();
    (void)Request("B");
    delivery->AnswerAsset(1, Delivered(b));
    Platform::GameObject* instanceB = component->InstantiatedObject();

    (void)Request("A");
    // Going back to A brings out the instance built the first time; switching only turns instances
    // on and off, so the holder ends up with two children.
    EXPECT_EQ(component->InstantiatedObject(), instanceA);
    EXPECT_TRUE(instanceA->ActiveSelf());
    EXPECT_FALSE(instanceB->ActiveSelf());
    (void)Request("B");
    EXPECT_EQ(component->InstantiatedObject(), instanceB);
    EXPECT_TRUE(instanceB->ActiveSelf());
    EXPECT_FALSE(instanceA->ActiveSelf());
    EXPECT_EQ(holder->ChildCount(), 2u);
}

TEST_F(AssetComponentTest, AMissingAssetFailsTheReloadAndShowsNothing) {
    // One answer carries nothing, the other an asset of the wrong type; both must fail with the
    // same message.
    const std::any answers[] = {std::any(), std::any(std::string("a text asset"))};
    for (std::size_t i = 0; i < std::size(answers); ++i) {
        SCOPED_TRACE(i);
        Platform::Task<bool> reload = Request("A");
        // A failed load is not remembered, so each pass sends a new request and the pass number is
        // also the request's index.
        delivery->AnswerAsset(i, answers[i]);
        EXPECT_EQ(FailureText(reload), "Loaded asset is null. Something went wrong.");
        EXPECT_FALSE(component->IsReady());
        EXPECT_EQ(component->InstantiatedObject(), nullptr);
        EXPECT_TRUE(component->dataToUnload.empty());
    }
}

TEST_F(AssetComponentTest, EveryLoadIsUnloadedOnceNothingKeepsIt) {
    (void)Request("A");
    (void)Request("A");
    // Both requests for A went out before either was answered, so the delivery loaded A twice and
    // expects two unloads.
    delivery->AnswerAsset(0, Delivered(a));
    delivery->AnswerAsset(1, Delivered(a));  // a second load of names already held
    // The second load is given back at once, as the first already covers the name.
    EXPECT_EQ(delivery->unloadedAssets, std::vector<std::string>{"b/A"});
    (void)Request("B");
    delivery->AnswerAsset(2, Delivered(b));
    Platform::Task<bool> late = Request("C");
    Platform::Handle<Platform::GameObject> shown(component->InstantiatedObject());

    // Destroying the component returns the held A and B, which brings the list to three unloads
    // for three answered loads.
    Platform::Object::Destroy(component);
    Frames(1);
    EXPECT_EQ(delivery->unloadedAssets, (std::vector<std::string>{"b/A", "b/A", "b/B"}));
    EXPECT_EQ(shown.Get(), nullptr);  // the instances went with the component

    // C arrives with no owner left: it is unloaded straight away and its task ends with false.
    delivery->AnswerAsset(3, Delivered(Template("C")));  // after the component is gone
    EXPECT_EQ(delivery->unloadedAssets.back(), "b/C");
    EXPECT_FALSE(late.GetResult());
}

}  // namespace
}  // namespace PromoSetsTest
