/*
 * Runs the highlight manager against a small scene built in code and checks the overlay it puts
 * up: where it hangs, what the mask and hand show, and when the completion callback fires. A
 * fixture builds the canvas, button and manager, and its helpers turn a target plus optional mask
 * and hand settings into an activation request. Tests activate, step frames, then read state back
 * through the manager's current overlay, which is null until a template has loaded and again after
 * deactivation. The callback bumps a counter in the fixture, so counts add up over the activations
 * of one test. A provider that answers a frame late stands in for slow loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/assets/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoftMask.h"
#include "support/CoreFixture.h"
#include "tutorial/HighlightManager.h"
#include "tutorial/HighlightSoftMask.h"
#include "windowscore/CopyRectTransform.h"

namespace {

using namespace Platform;
using Corvalis::Tutorial::HighlightManager;
using Corvalis::Tutorial::HighlightSoftMask;
using Info = HighlightManager::HighlightInfo;
using MaskInfo = HighlightManager::HighlightMaskInfo;
using HandInfo = HighlightManager::HighlightHandInfo;
using Orvex::AddressedAssets::ZQAddressedAssets;

// Answers every request for the overlay one frame later, as a template
// loaded from a bundle would.
class NextFrameTemplates final : public Assets::IResourceProvider {
public:
    // The catalog entry in the late-load test carries this same id, which is how a request for the
    // slow key reaches this provider.
    static constexpr const char* Id = "Test.NextFrameTemplates";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    // The handle's location is ignored: whatever key was asked for, the answer is a template made
    // from the built-in overlay, so a late load yields the same parts as a normal one.
    void Provide(const Assets::ProvideHandle& handle) override {
        handle.CompleteInNextFrame(std::make_shared<Assets::NodeTemplate>(
                                       Assets::NodeTemplates::Find(HighlightManager::OverlayTemplateName)),
                                   true);
    }
};

// GoogleTest builds a new fixture for each test, so the scene is fresh and the completion counter
// starts at zero every time.
class Highlight : public CorvaTest::CoreTest {
public:
    static constexpr int CanvasLayer = 5;
    static constexpr const char* SlowKey = "Test/SlowHighlight";

    Highlight() {
        Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        HighlightManager::InstallCatalog();
        Screen::SetResolution(1280, 720);
        screen = GameObject::Create("Screen");
        screen->AddComponent<Canvas>();
        screen->AddComponent<RectTransform>()->sizeDelta = {1280, 720};
        screen->SetLayer(CanvasLayer);
        // The depth of 10 shows up in world positions but not in local ones. Button and mask under
        // this canvas therefore sit at z 10, while the overlay's own local position stays zero.
        screen->SetLocalPosition({0, 0, 10});
        // The panel has no canvas and no offset. The button's canvas is thus two levels up, and
        // the button's world position is (300, 200, 10).
        GameObject* panel = Child(*screen, "Panel");
        button = Child(*panel, "Button");
        button->AddComponent<RectTransform>()->sizeDelta = {200, 100};
        button->SetLocalPosition({300, 200, 0});
        // Created after the panel, so the footer is the last child until an overlay is placed
        // behind it in the list.
        Child(*screen, "Footer");
        manager = HighlightManager::Instance();
    }

    static GameObject* Child(GameObject& parent, const char* name) {
        auto* node = GameObject::Create(name);
        node->SetParent(&parent);
        return node;
    }

    // Passing nullopt for the mask or the hand leaves that part out, which differs from a
    // default-constructed value: an empty HandInfo still shows the hand, with no offset or
    // rotation.
    Info Target(GameObject* target, std::optional<MaskInfo> mask, std::optional<HandInfo> hand) {
        Info info;
        info.TargetTransform = Handle<GameObject>(target);
        info.MaskInfo = mask;
        info.HandInfo = hand;
        info.OnComplete = [this] { ++completions; };
        return info;
    }

    // Null while nothing is shown or a load is pending. The three accessors below dereference it
    // unchecked, so tests assert it is not null before using them.
    [[nodiscard]] HighlightSoftMask* Overlay() const { return manager->CurrentSoftMask(); }
    [[nodiscard]] SoftMask* Mask() const { return Overlay()->SoftMask(); }
    [[nodiscard]] GameObject* Hand() const { return Overlay()->HandRectTransform()->GetGameObject(); }
    [[nodiscard]] Corvalis::UI::CopyRectTransform* Frame() const { return Overlay()->RectCopier(); }
    [[nodiscard]] int OverlaysUnder(const GameObject& parent) const {
        int count = 0;
        for (GameObject* child : parent.Children()) {
            // Destruction is requested first and carried out later, so a child already marked for
            // it is not counted. Only direct children are looked at.
            if (child->IsAlive() && !child->IsDestroyRequested() && child->GetComponent<HighlightSoftMask>())
                ++count;
        }
        return count;
    }

    GameObject* screen = nullptr;
    GameObject* button = nullptr;
    HighlightManager* manager = nullptr;
    int completions = 0;
};

// For sizes in mid-transition, which carry rounding from the interpolation; resting values are
// compared exactly elsewhere.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Nothing in the fixture assigns the key, so the manager must already hold the default one when it
// is obtained.
TEST_F(Highlight, BundledContentNamesTheOverlayTemplate) {
    EXPECT_EQ(manager->highlightOverlayTemplate, HighlightManager::DefaultOverlayKey);
}

TEST_F(Highlight, OverlayDrawsLastUnderTheTargetsCanvasOnItsLayerOverTheWholeScreen) {
    manager->ActivateHighlight(
        Target(button, MaskInfo{{150, 90}, {5, -5}, 0}, HandInfo{{40, -60}, {0, 0, 30}}));

    ASSERT_NE(Overlay(), nullptr);
    GameObject* overlay = Overlay()->GetGameObject();
    EXPECT_TRUE(manager->IsHighlightActive());
    EXPECT_EQ(overlay->Parent(), screen);
    // Later siblings draw on top, so being last puts the overlay above both the panel and the
    // footer.
    EXPECT_EQ(screen->Children().back(), overlay);
    EXPECT_EQ(Hand()->Layer(), CanvasLayer);  // the whole tree, hidden parts too
    EXPECT_EQ(Mask()->GetGameObject()->Layer(), CanvasLayer);
    const RectTransform* rect = Overlay()->RectTransform();
    EXPECT_EQ(rect->anchorMin, (Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (Vector2{1, 1}));
    EXPECT_EQ(rect->sizeDelta, (Vector2{1280, 720}));
    EXPECT_EQ(overlay->LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(overlay->LocalPosition(), (Vector3{}));

    // No transition: the hole is at its size at once, OnComplete has run.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Mask()->IsVisible());
    EXPECT_EQ(Mask()->Size(), (Vector2{150, 90}));
    // Target position plus the mask offset: 300 + 5, 200 - 5, with z from the canvas. The hand
    // adds its own offset to the same point: 300 + 40, 200 - 60.
    EXPECT_EQ(Mask()->Position(), (Vector3{305, 195, 10}));
    EXPECT_EQ(Frame()->GetGameObject()->WorldPosition(), Mask()->Position());
    EXPECT_EQ(Frame()->RectTransform()->sizeDelta, (Vector2{150, 90}));
    EXPECT_TRUE(Hand()->ActiveInHierarchy());
    EXPECT_EQ(Hand()->WorldPosition(), (Vector3{340, 140, 10}));
    EXPECT_EQ(Hand()->LocalEulerAngles(), (Vector3{0, 0, 30}));
}

// With no canvas among its ancestors, the target itself becomes the parent, and a zero offset puts
// the mask exactly on it.
TEST_F(Highlight, TargetOutsideAnyCanvasHoldsTheOverlayItself) {
    GameObject* court = GameObject::Create("CourtArea");
    court->SetLocalPosition({-3, 1, 0});
    manager->ActivateHighlight(Target(court, MaskInfo{{50, 50}, {}, 0}, std::nullopt));
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->GetGameObject()->Parent(), court);
    EXPECT_EQ(Mask()->Position(), (Vector3{-3, 1, 0}));
}

TEST_F(Highlight, TransitionShrinksFromTheStartingSizeOnUnscaledTimeAndCompletesOnce) {
    Time::SetTimeScale(0);  // the game is paused
    manager->ActivateHighlight(Target(button, MaskInfo{{200, 100}, {}, 0.5f}, std::nullopt));
    ASSERT_NE(Overlay(), nullptr);
    // The transition begins at 1920 by 1080, larger than the 1280 by 720 screen, and shrinks to
    // the requested size.
    EXPECT_EQ(Mask()->Size(), (Vector2{1920, 1080}));
    EXPECT_EQ(completions, 0);
    ASSERT_NE(manager->AnimateTweener(), nullptr);

    Vector2 previous = Mask()->Size();
    // Each frame is 0.02 s, so 24 of them stop just short of the 0.5 s end. The strict less-than
    // checks would fail on any frame after the final size is reached.
    for (int frame = 0; frame < 24; ++frame) {  // 0.48 s
        Frames(1);
        const Vector2 size = Mask()->Size();
        EXPECT_LT(size.x, previous.x);
        EXPECT_LT(size.y, previous.y);
        EXPECT_EQ(Frame()->RectTransform()->sizeDelta, size);  // the frame follows every update
        previous = size;
    }
    EXPECT_EQ(completions, 0);
    // Progress is linear: 0.48 of 0.5 s leaves 4 percent of the way, giving 268.8 by 139.2.
    ExpectNear(Mask()->Size(), {200 + (1920 - 200) * 0.04f, 100 + (1080 - 100) * 0.04f});

    // This brings the total to 0.52 s, past the end, where the size must be the exact target and
    // not merely close to it.
    Frames(2);
    EXPECT_EQ(Mask()->Size(), (Vector2{200, 100}));
    EXPECT_EQ(completions, 1);
    // More idle frames show that the callback does not repeat and that a finished transition
    // leaves the highlight up.
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->IsHighlightActive());
}

TEST_F(Highlight, DeactivatingDuringTheTransitionKillsItWithoutOnComplete) {
    manager->ActivateHighlight(Target(button, MaskInfo{{200, 100}, {}, 0.5f}, HandInfo{}));
    ASSERT_NE(Overlay(), nullptr);
    // Handles are used because both objects should be gone when they are tested below; a handle
    // then reads as false, where a raw pointer would dangle.
    const Handle<GameObject> overlay(Overlay()->GetGameObject());
    const Handle<Tween> tween(manager->AnimateTweener());
    Frames(5);

    manager->DeactivateHighlight();
    EXPECT_FALSE(manager->IsHighlightActive());
    EXPECT_EQ(manager->CurrentSoftMask(), nullptr);
    EXPECT_EQ(manager->AnimateTweener(), nullptr);
    // At 0.8 s this runs well beyond the 0.5 s transition, so a tween still alive would have
    // reached its end and raised the counter.
    Frames(40);
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(tween);
    EXPECT_EQ(completions, 0);
    manager->DeactivateHighlight();  // nothing left to hide
    EXPECT_EQ(completions, 0);
}

TEST_F(Highlight, OnCompleteRunsOnceAfterTheMaskElseAfterTheHandNeverForNeither) {
    struct Case {
        const char* name;
        std::optional<MaskInfo> mask;
        std::optional<HandInfo> hand;
        int atActivation;
        int afterTransition;
    };
    // The last two columns are the callback counts right after activation and ten frames later.
    // Only the 0.1 s transition separates them: it needs five frames, so the count goes from 0 to
    // 1.
    const Case cases[] = {
        {"mask and hand, no transition", MaskInfo{{10, 10}, {}, 0}, HandInfo{}, 1, 1},
        {"mask and hand, transition", MaskInfo{{10, 10}, {}, 0.1f}, HandInfo{}, 0, 1},
        {"mask only", MaskInfo{{10, 10}, {}, 0}, std::nullopt, 1, 1},
        {"hand only", std::nullopt, HandInfo{{0, 30}, {0, 0, 45}}, 1, 1},
        {"neither", std::nullopt, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        // There is no deactivation between cases, so each activation replaces the last one and
        // must show or hide the mask and hand afresh. With neither, the overlay is still active
        // but both parts are hidden.
        manager->ActivateHighlight(Target(button, c.mask, c.hand));
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_TRUE(manager->IsHighlightActive());
        EXPECT_EQ(completions, c.atActivation);
        EXPECT_EQ(Mask()->IsVisible(), c.mask.has_value());
        EXPECT_EQ(Hand()->ActiveInHierarchy(), c.hand.has_value());
        Frames(10);
        EXPECT_EQ(completions, c.afterTransition);
    }
    manager->DeactivateHighlight();
    Frames(1);
    EXPECT_EQ(OverlaysUnder(*screen), 0);
}

TEST_F(Highlight, MaskAndHandFollowAMovingTargetEveryFrame) {
    manager->ActivateHighlight(Target(button, MaskInfo{{200, 100}, {0, 10}, 0}, HandInfo{{50, 0}, {}}));
    for (int frame = 1; frame <= 5; ++frame) {
        button->SetLocalPosition({300, 200.0f + 40.0f * static_cast<float>(frame), 0});  // a scrolling card
        // The overlay catches up within a single frame. On the first pass the button is at y 240,
        // the mask at 250 because of its offset of 10, and the hand at (350, 240).
        Frames(1);
        const float y = 200.0f + 40.0f * static_cast<float>(frame);
        EXPECT_EQ(Mask()->Position(), (Vector3{300, y + 10, 10}));
        EXPECT_EQ(Hand()->WorldPosition(), (Vector3{350, y, 10}));
        EXPECT_EQ(Frame()->GetGameObject()->WorldPosition(), Mask()->Position());
    }
    // A target gone leaves the highlight where it was.
    const Vector3 last = Mask()->Position();
    Object::Destroy(button);
    Frames(2);
    EXPECT_EQ(Mask()->Position(), last);

    // Once deactivated nothing follows any more.
    manager->DeactivateHighlight();
    Frames(1);
    EXPECT_EQ(OverlaysUnder(*screen), 0);
}

TEST_F(Highlight, OnlyTheLatestActivationShowsWhenLoadsArriveLate) {
    // Register the provider and a catalog entry for the slow key, then point the manager at that
    // key, so every later activation in this test waits for its template.
    ZQAddressedAssets::System().Manager().AddProvider(std::make_shared<NextFrameTemplates>());
    auto catalog = std::make_shared<Assets::ContentCatalogData>();
    catalog->AddEntry({SlowKey},
                      std::make_shared<Assets::ResourceLocation>(SlowKey, SlowKey, NextFrameTemplates::Id,
                                                                 Assets::NodeTemplate::TypeName));
    ZQAddressedAssets::System().Release(ZQAddressedAssets::System().InitializeCatalog(catalog));
    manager->highlightOverlayTemplate = SlowKey;
    GameObject* footer = screen->FindChild("Footer");
    footer->AddComponent<RectTransform>();

    manager->ActivateHighlight(Target(button, MaskInfo{{10, 10}, {}, 0}, std::nullopt));
    manager->ActivateHighlight(Target(footer, MaskInfo{{20, 20}, {}, 0}, std::nullopt));
    // Both loads are still pending, so neither request has produced an overlay yet.
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(manager->IsHighlightActive());
    Frames(2);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(OverlaysUnder(*screen), 1);  // the earlier instance was destroyed on arrival
    // The size of 20 belongs to the second request. Its callback is the only one that ran, since a
    // superseded request completes nothing.
    EXPECT_EQ(Mask()->Size(), (Vector2{20, 20}));
    EXPECT_EQ(completions, 1);

    // A deactivation before the load arrives: the instance never shows.
    manager->ActivateHighlight(Target(button, MaskInfo{{10, 10}, {}, 0}, HandInfo{}));
    manager->DeactivateHighlight();
    Frames(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(manager->IsHighlightActive());
    EXPECT_EQ(OverlaysUnder(*screen), 0);
    // Still 1 from the earlier activation: the cancelled one added nothing even though its load
    // finished.
    EXPECT_EQ(completions, 1);
}

TEST_F(Highlight, AnOverlayThatDoesNotLoadIsLoggedAndShowsNothing) {
    // No catalog entry is added for this key, so the load fails. The manager must stay inactive,
    // skip the callback and name the key in the last error logged.
    manager->highlightOverlayTemplate = "Tutorial/NoSuchOverlay";
    manager->ActivateHighlight(Target(button, MaskInfo{{10, 10}, {}, 0}, HandInfo{}));
    Frames(2);
    EXPECT_FALSE(manager->IsHighlightActive());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(completions, 0);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Tutorial/NoSuchOverlay"), std::string::npos);
}

}  // namespace
