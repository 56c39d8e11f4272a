/*
 * Puts GachaPackModelComponent through reloads and checks the model it creates, adjusts and keeps.
 * The fixture builds one component on a pack view node and injects a service that makes the model
 * on request, so a plain reload ends within the call. Where timing matters, HeldGachaService takes
 * that service's place and leaves a creation open until Finish. Fields and injection come first,
 * then a reload by hand or by enabling the node, then a look at the model and at what the service
 * was asked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/views/GachaPackModelComponent.h"
#include "platform/di/DiContainer.h"
#include "platform/graphics/Renderer.h"
#include "support/CoreFixture.h"
#include "support/FakeRewardsSeams.h"

namespace ViewsTest {
namespace {

using Corvalis::Views::GachaPackModelComponent;
using Platform::GameObject;
using Platform::Graphics::SpriteRenderer;

// The order of calls becomes the order of the children, and that order decides which sprite
// renderer a search meets first. The layer is named by the caller, so a child can differ from its
// parent.
GameObject* Child(GameObject& parent, const std::string& name, int layer) {
    GameObject* node = GameObject::Create(name);
    node->SetParent(&parent);
    node->SetLayer(layer);
    return node;
}

// A card-pack service whose model creations wait until Finish.
class HeldGachaService final : public Orvex::Gacha::ICorvaGachaService {
public:
    Platform::Task<void> OpenMultipleProductGachaPacks(std::vector<std::string>) override {
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<std::vector<Orvex::Gacha::RewardCardData>> GetMergedCardDataFromGachaPacksAsync(
        std::vector<std::string>) override {
        return Platform::Task<std::vector<Orvex::Gacha::RewardCardData>>::FromResult(
            std::vector<Orvex::Gacha::RewardCardData>{});
    }
    // Leaves the request and its open completion source under the same index of the two lists.
    // Finish relies on that pairing, so both must grow and shrink together.
    Platform::Task<Platform::Handle<GameObject>> InstantiatePackTemplate(std::string reference,
                                                                         GameObject* parent) override {
        requests.push_back({reference, parent});
        pending.emplace_back();
        return pending.back().GetTask();
    }
    // Makes the oldest requested model (at the root when its parent is gone) and hands it over.
    GameObject* Finish(bool parentAlive) {
        // Needs at least one open request, since front() on an empty vector is undefined.
        GameObject* model = GameObject::Create("Model");
        // The stored parent is a raw pointer that dangles once its node is destroyed, so it is
        // used only when the caller vouches for it.
        if (parentAlive) model->SetParent(requests.front().second);
        // Copied out because the erase below would end a reference into the vector. Both lists are
        // already shortened when the result is set, so code resumed by it can request another
        // model without upsetting this one.
        auto source = pending.front();
        pending.erase(pending.begin());
        requests.erase(requests.begin());
        source.TrySetResult(Platform::Handle<GameObject>(model));
        return model;
    }

    std::vector<std::pair<std::string, GameObject*>> requests;
    std::vector<Platform::TaskCompletionSource<Platform::Handle<GameObject>>> pending;
};

// A pack "pack_gold" whose open-menu model "model_gold" is, as its template
// has it: the root on layer 3 with the pack sound, an inactive "Hidden"
// sprite (order 1) first, then "Front" (order 5, layer 4) and "Back" (order
// 2); a pack without a visual set, "pack_bare". The piece sits on an inactive
// node so that its template fields are set before it is enabled.
class GachaPackModelComponentTest : public CorvaTest::CoreTest {
protected:
    GachaPackModelComponentTest() {
        packs.Add("pack_gold", Corvalis::Match::GachaPackLooks{nullptr, "model_gold"});
        packs.Add("pack_bare", std::nullopt);
        service.modelBuilders["model_gold"] = [](GameObject& root) {
            root.SetLayer(3);
            root.AddComponent<Orvex::Gacha::GachaPackSounds>();
            // Hidden comes first and Back has the lowest order of the active sprites, yet Front
            // must be the one adjusted. Only a search in child order that skips inactive nodes
            // picks it.
            GameObject* hidden = Child(root, "Hidden", 3);
            hidden->AddComponent<SpriteRenderer>()->sortingOrder = 1;
            hidden->SetActive(false);
            Child(root, "Front", 4)->AddComponent<SpriteRenderer>()->sortingOrder = 5;
            Child(root, "Back", 3)->AddComponent<SpriteRenderer>()->sortingOrder = 2;
        };
        container.Bind<Orvex::Gacha::ICorvaGachaService>().FromInstance(&service);
        node = GameObject::Create("PackView");
        node->SetActive(false);
        piece = node->AddComponent<GachaPackModelComponent>();
        piece->gachaId = "pack_gold";
        piece->sortingOrderOffset = 10;
        piece->playSounds = false;
        // Injection precedes activation, so the service is in place by the time the piece is
        // enabled.
        piece->Inject(container);
        node->SetActive(true);
    }

    // Suits only a service that answers within the call, as no frame is run here. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    bool Reload() {
        Platform::Task<bool> reload = piece->ReloadComponentAsync();
        EXPECT_TRUE(reload.IsCompleted());
        return reload.GetResult();
    }
    static int Order(GameObject& model, const std::string& child) {
        return model.FindChild(child)->GetComponent<SpriteRenderer>()->sortingOrder;
    }

    CorvaTest::FakeGachaPacks packs;
    CorvaTest::FakeCorvaGachaService service;
    Platform::DiContainer container;
    GameObject* node = nullptr;
    GachaPackModelComponent* piece = nullptr;
};

TEST_F(GachaPackModelComponentTest, AReloadCreatesThePacksModelOnceAndAdjustsIt) {
    ASSERT_TRUE(Reload());
    GameObject* model = piece->InstantiatedPack();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Parent(), node);
    // A single entry means a single creation, asked for by the model id from the pack's looks and
    // not by the pack id.
    EXPECT_EQ(service.log, (std::vector<std::string>{"model:model_gold"}));
    // The first active sprite renderer gains the offset; the inactive one and later ones keep theirs.
    EXPECT_EQ(Order(*model, "Front"), 15);
    EXPECT_EQ(Order(*model, "Hidden"), 1);
    EXPECT_EQ(Order(*model, "Back"), 2);
    EXPECT_FALSE(model->GetComponent<Orvex::Gacha::GachaPackSounds>()->IsEnabled);
    // No layer override: the template's layers stay.
    EXPECT_EQ(model->Layer(), 3);
    EXPECT_EQ(model->FindChild("Front")->Layer(), 4);

    // A second reload, and a pack id set late, change nothing.
    piece->SetGachaId("pack_other");
    EXPECT_TRUE(Reload());
    // Once a model exists the id is fixed, so the piece never names one pack while showing
    // another.
    EXPECT_EQ(piece->gachaId, "pack_gold");
    EXPECT_EQ(piece->InstantiatedPack(), model);
    EXPECT_EQ(service.modelCount, 1);
    // Adjusting the kept model again would give 15 + 10 = 25.
    EXPECT_EQ(Order(*model, "Front"), 15);
}

TEST_F(GachaPackModelComponentTest, TheLayerOverrideCoversTheWholeModelInactiveNodesIncluded) {
    piece->overrideLayer = true;
    piece->layer = 9;
    piece->playSounds = true;
    ASSERT_TRUE(Reload());
    GameObject* model = piece->InstantiatedPack();
    // Front starts on layer 4 and the others on 3, so 9 on all four shows that the layer is
    // replaced, whatever it was.
    for (GameObject* each :
         {model, model->FindChild("Hidden"), model->FindChild("Front"), model->FindChild("Back")}) {
        EXPECT_EQ(each->Layer(), 9) << each->Name();
    }
    EXPECT_TRUE(model->GetComponent<Orvex::Gacha::GachaPackSounds>()->IsEnabled);
}

TEST_F(GachaPackModelComponentTest, AnUnknownPackOrOneWithoutVisualsFailsTheReload) {
    for (const char* id : {"pack_missing", "pack_bare"}) {
        piece->SetGachaId(id);
        Platform::Task<bool> reload = piece->ReloadComponentAsync();
        // The failure is stored in the finished task and thrown by GetResult, not by the call that
        // starts the reload.
        ASSERT_TRUE(reload.IsCompleted()) << id;
        EXPECT_THROW((void)reload.GetResult(), Platform::InvalidOperationException) << id;
    }
    EXPECT_EQ(piece->InstantiatedPack(), nullptr);
    // The looks are settled before the service is asked, so a failed lookup requests no model.
    EXPECT_TRUE(service.log.empty());

    // The id set right, the next reload shows the model.
    piece->SetGachaId("pack_gold");
    EXPECT_TRUE(Reload());
    EXPECT_NE(piece->InstantiatedPack(), nullptr);
}

TEST_F(GachaPackModelComponentTest, EnablingReloadsOnlyWhenTheFlagIsSet) {
    // The fixture left the node active, so it must be switched off before it can be enabled again.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_FALSE(piece->LastEnableReload().has_value());
    EXPECT_EQ(service.modelCount, 0);

    node->SetActive(false);
    piece->runOnEnable = true;
    node->SetActive(true);
    ASSERT_TRUE(piece->LastEnableReload().has_value());
    EXPECT_TRUE(piece->LastEnableReload()->GetResult());
    EXPECT_EQ(service.modelCount, 1);
}

TEST_F(GachaPackModelComponentTest, ReloadsDuringACreationShareItAndAPieceGoneMeanwhileKeepsNoModel) {
    HeldGachaService held;
    Platform::DiContainer heldContainer;
    heldContainer.Bind<Orvex::Gacha::ICorvaGachaService>().FromInstance(&held);
    piece->Inject(heldContainer);

    Platform::Task<bool> first = piece->ReloadComponentAsync();
    Platform::Task<bool> second = piece->ReloadComponentAsync();
    // Two reloads, one request: the second joins the creation under way.
    ASSERT_EQ(held.requests.size(), 1u);
    EXPECT_EQ(held.requests[0].first, "model_gold");
    GameObject* model = held.Finish(true);
    ASSERT_TRUE(FramesUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_TRUE(first.GetResult());
    EXPECT_TRUE(second.GetResult());
    EXPECT_EQ(piece->InstantiatedPack(), model);

    // A second piece destroyed while its model is made.
    GameObject* other = GameObject::Create("OtherView");
    auto* gone = other->AddComponent<GachaPackModelComponent>();
    gone->gachaId = "pack_gold";
    gone->Inject(heldContainer);
    Platform::Task<bool> orphaned = gone->ReloadComponentAsync();
    Platform::Object::Destroy(other);
    Frames(1);
    // The handle turns false when its object is destroyed, which a raw pointer could not show. The
    // model has no parent to be destroyed with, so the orphaned reload has to dispose of it.
    const Platform::Handle<GameObject> late(held.Finish(false));
    ASSERT_TRUE(FramesUntil([&] { return orphaned.IsCompleted() && !late; }));
    // A piece that is gone ends its reload with false, not with an exception.
    EXPECT_FALSE(orphaned.GetResult());
}

}  // namespace
}  // namespace ViewsTest
