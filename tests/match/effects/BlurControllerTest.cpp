/*
 * Checks a camera blur that several popups can request at once: Activate and Deactivate work as a
 * stack, the first request fades the blur in, the last release fades it out, and the newest
 * request decides which camera a canvas uses. Other tests read the recorded command buffer to
 * verify the sizes of the blur levels and the order of the copies between them. The last two tests
 * cover a camera texture shown on an image and the replacement of materials, and use the fixture's
 * blur camera only as background.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/view/BlurController.h"
#include "match/view/MaterialReplacer.h"
#include "match/view/TextureAssigner.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/util/Exceptions.h"
#include "support/EngineFixture.h"

namespace {

using namespace Corvalis::Match;
using Platform::Camera;
using Platform::GameObject;
using Platform::Graphics::CommandBuffer;
using Platform::Graphics::RenderTargetIdentifier;
using Platform::Graphics::Shader;

// Sets up a main camera with a disabled blur, an exclusion camera, and a counter of changes to the
// blur stack.
class Blur : public CorvaTest::EngineTest {
protected:
    Blur() {
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag(GameObject::MainCameraTag);
        mainCamera = main->AddComponent<Camera>();
        exclusion = GameObject::Create("Exclusion Camera")->AddComponent<Camera>();
        // The node is inactive while the blur component is added, so the exclusion camera is set
        // and the component disabled before the node becomes active.
        main->SetActive(false);
        blur = main->AddComponent<BlurController>();
        blur->exclusionCamera = exclusion;
        blur->SetEnabled(false);
        main->SetActive(true);
        // The subscription is kept in a member, so it lasts as long as the fixture.
        updates = blur->OnBlurStackUpdatedEvent([this] { ++updateCount; });
    }

    // Collects the temporary textures in the order they are requested, from the largest level
    // down. The command buffer must exist, so call this only after Startup or Activate.
    [[nodiscard]] std::vector<std::pair<int, int>> LevelSizes() const {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& command : blur->BlurCommandBuffer()->Commands()) {
            if (command.type == CommandBuffer::CommandType::GetTemporaryRT) {
                sizes.emplace_back(command.width, command.height);
            }
        }
        return sizes;
    }

    Camera* mainCamera = nullptr;
    Camera* exclusion = nullptr;
    BlurController* blur = nullptr;
    Platform::Subscription updates;
    int updateCount = 0;
};

TEST_F(Blur, TwoPopupsFadeInOnceAndOutWithTheLast) {
    Frames(1);  // the fade reads the frame time from here on
    blur->Activate(true);
    EXPECT_TRUE(blur->IsActive());
    EXPECT_EQ(updateCount, 1);
    ASSERT_NE(blur->BlurCommandBuffer(), nullptr);
    EXPECT_EQ(blur->BlurCommandBuffer()->Name(), "Blur Buffer");
    EXPECT_EQ(mainCamera->GetCommandBuffers(BlurController::AttachPoint).size(), 1u);
    // The first request attaches the buffer at once, but the intensity starts at 0 and changes
    // only with frames.
    EXPECT_FLOAT_EQ(blur->Intensity(), 0);
    Frames(2);
    // The fade moves 0.2 per frame: 0.4 after two frames, and after six it is held at 1.
    EXPECT_NEAR(blur->Intensity(), 0.4f, 1e-4f);
    Frames(4);
    EXPECT_FLOAT_EQ(blur->Intensity(), 1);

    // A second request changes the stack and raises the event, but it does not start the fade
    // again.
    blur->Activate(true);
    EXPECT_EQ(updateCount, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(blur->Intensity(), 1);
    blur->Deactivate();
    EXPECT_EQ(updateCount, 3);
    // Ten frames are twice the length of a fade, so a fade-out started by mistake would show.
    Frames(10);
    EXPECT_FLOAT_EQ(blur->Intensity(), 1);
    EXPECT_TRUE(blur->IsEnabled());

    // With the last release IsActive turns false at once, while the component stays enabled to run
    // the fade-out.
    blur->Deactivate();
    EXPECT_EQ(updateCount, 4);
    EXPECT_FALSE(blur->IsActive());
    EXPECT_FLOAT_EQ(blur->Intensity(), 1);
    Frames(3);
    // Three frames of 0.2 down from 1.
    EXPECT_NEAR(blur->Intensity(), 0.4f, 1e-4f);
    EXPECT_TRUE(blur->IsEnabled());
    Frames(3);
    // Only when the fade has ended does the component disable itself, drop its buffer and detach
    // it from the camera.
    EXPECT_FALSE(blur->IsEnabled());
    EXPECT_EQ(blur->BlurCommandBuffer(), nullptr);
    EXPECT_TRUE(mainCamera->GetCommandBuffers(BlurController::AttachPoint).empty());

    // Releasing an empty stack throws, and the update event is not raised for it.
    EXPECT_THROW(blur->Deactivate(), Platform::InvalidOperationException);
    EXPECT_EQ(updateCount, 4);
}

TEST_F(Blur, AnInstantFadeShowsItsStartValueForOneFrame) {
    Frames(1);
    // The second argument asks for the instant fade. The end value still arrives with the next
    // frame, not inside the call.
    blur->Activate(true, true);
    EXPECT_FLOAT_EQ(blur->Intensity(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(blur->Intensity(), 1);
    blur->Deactivate(true);
    EXPECT_FLOAT_EQ(blur->Intensity(), 1);
    // The component likewise needs one more frame before it disables itself.
    EXPECT_TRUE(blur->IsEnabled());
    Frames(1);
    EXPECT_FALSE(blur->IsEnabled());
}

TEST_F(Blur, ASharpRequestOverABlurAllOneMovesCanvasesAndBack) {
    Camera* uiCamera = GameObject::Create("UI Camera")->AddComponent<Camera>();
    GameObject* node = GameObject::Create("Popup Canvas");
    node->AddComponent<Platform::Canvas>()->SetWorldCamera(uiCamera);
    node->AddComponent<CanvasBlurController>();
    // After a frame without any request the canvas still has its own camera.
    Frames(1);
    auto* canvas = node->GetComponent<Platform::Canvas>();
    EXPECT_EQ(canvas->WorldCamera(), uiCamera);

    // The top of the stack decides: true puts the canvas on the blurred main camera, false on the
    // exclusion camera. Each release goes back to the request below, and the last one to the
    // canvas's own camera.
    blur->Activate(true);
    EXPECT_EQ(canvas->WorldCamera(), mainCamera);
    blur->Activate(false);
    EXPECT_EQ(canvas->WorldCamera(), exclusion);
    blur->Deactivate();
    EXPECT_EQ(canvas->WorldCamera(), mainCamera);
    blur->Deactivate();
    EXPECT_EQ(canvas->WorldCamera(), uiCamera);
}

TEST_F(Blur, LevelsHalveFromTheScaledScreen) {
    struct Case {
        int screenWidth, screenHeight;
        std::vector<std::pair<int, int>> levels;
    };
    // The first level is half the screen and each further one half of the level before, rounded
    // down. A width of 2002 gives 1001, 500 and 250, and a height of 601 gives 300, 150 and 75.
    for (const Case& c : {Case{1920, 1080, {{960, 540}, {480, 270}, {240, 135}}},
                          Case{2002, 1080, {{1001, 540}, {500, 270}, {250, 135}}},
                          Case{1001, 601, {{500, 300}, {250, 150}, {125, 75}}}}) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
        Platform::Screen::SetResolution(c.screenWidth, c.screenHeight);
        blur->Startup();
        EXPECT_EQ(LevelSizes(), c.levels);
        // Startup runs once per screen size, so more than one buffer here would mean that the
        // earlier one was left attached.
        EXPECT_EQ(mainCamera->GetCommandBuffers(BlurController::AttachPoint).size(), 1u);
    }

    // The whole list of the last build, in order.
    const auto level = [](int i) {
        return RenderTargetIdentifier::Temporary(
            Shader::PropertyToID("currentDestination_" + std::to_string(i)));
    };
    const auto camera = RenderTargetIdentifier::CameraTarget();
    const auto& commands = blur->BlurCommandBuffer()->Commands();
    // For three levels: the global texture comes first, copies 2, 4 and 6 go down, 7 and 9 come
    // back up, and 11 writes the result to the camera.
    ASSERT_EQ(commands.size(), 13u);
    EXPECT_EQ(commands[0].type, CommandBuffer::CommandType::SetGlobalTexture);
    EXPECT_EQ(commands[0].nameId, Shader::PropertyToID("_OriginalTexture"));
    EXPECT_EQ(commands[0].source, camera);
    struct Copy {
        std::size_t index;
        RenderTargetIdentifier from, to;
        int pass;
    };
    // Pass 0 samples down, pass 1 samples up, and -1 marks the final copy to the camera.
    for (const Copy& copy :
         {Copy{2, camera, level(0), 0}, Copy{4, level(0), level(1), 0}, Copy{6, level(1), level(2), 0},
          Copy{7, level(2), level(1), 1}, Copy{9, level(1), level(0), 1}, Copy{11, level(0), camera, -1}}) {
        SCOPED_TRACE(copy.index);
        EXPECT_EQ(commands[copy.index].type, CommandBuffer::CommandType::Blit);
        EXPECT_EQ(commands[copy.index].source, copy.from);
        EXPECT_EQ(commands[copy.index].destination, copy.to);
        EXPECT_EQ(commands[copy.index].pass, copy.pass);
    }
    // The smallest level is released directly after copy 7, the last one that reads it.
    EXPECT_EQ(commands[8].type, CommandBuffer::CommandType::ReleaseTemporaryRT);
    EXPECT_EQ(commands[8].nameId, level(2).nameId);
    EXPECT_EQ(commands[12].destination, camera);
    EXPECT_EQ(commands[12].pass, -1);
}

TEST_F(Blur, OnASmallScreenOnlyTheLevelsMadeAreSampledUp) {
    Platform::Screen::SetResolution(12, 12);
    // Four levels are asked for, but a screen of 12 × 12 yields only two.
    blur->downScaleCount = 4;
    blur->Startup();
    // 6 × 6, then 3 × 3; a level 3 high is not halved again.
    EXPECT_EQ(LevelSizes(), (std::vector<std::pair<int, int>>{{6, 6}, {3, 3}}));
    // The id of the third level, which is not made here; no command may name it or read from it.
    const int level2 = Shader::PropertyToID("currentDestination_2");
    int upSamples = 0;
    for (const auto& command : blur->BlurCommandBuffer()->Commands()) {
        EXPECT_NE(command.nameId, level2);
        EXPECT_NE(command.source.nameId, level2);
        upSamples += command.pass == BlurController::UpSamplePass ? 1 : 0;
    }
    // Two levels need one step up between them. The final copy to the camera uses a different pass
    // and is not counted.
    EXPECT_EQ(upSamples, 1);
}

TEST_F(Blur, TheCameraTextureIsShownOnARawImage) {
    Platform::Screen::SetResolution(64, 32);
    GameObject* node = GameObject::Create("Render Camera");
    node->AddComponent<Camera>();
    auto* provider = node->AddComponent<CameraTargetTextureProvider>();
    auto* image = GameObject::Create("Image")->AddComponent<Platform::RawImage>();
    auto* assigner = GameObject::Create("Assigner")->AddComponent<TextureAssigner>();
    assigner->textureProvider = provider;
    assigner->targetGraphic = image;
    // The texture is made and handed to the image without an explicit call, within one frame.
    Frames(1);
    ASSERT_NE(image->GetTexture(), nullptr);
    EXPECT_EQ(image->GetTexture(), node->GetComponent<Camera>()->TargetTexture());
    EXPECT_EQ(image->GetTexture()->Width(), 64);
    // This 32 is the depth of the texture in bits, not the screen height, which happens to be the
    // same number.
    EXPECT_EQ(image->GetTexture()->DepthBits(), 32);
}

TEST_F(Blur, MaterialsAreReplacedOnceAndRevertedOnlyWhenApplied) {
    auto original = std::make_shared<Platform::Graphics::Material>("Original");
    auto uiOriginal = std::make_shared<Platform::Graphics::Material>("UI");
    auto replacement = std::make_shared<Platform::Graphics::Material>("Grey");
    GameObject* root = GameObject::Create("Root");
    auto* replacer = root->AddComponent<MaterialReplacer>();
    GameObject* a = GameObject::Create("A");
    a->SetParent(root);
    auto* renderer = a->AddComponent<Platform::Graphics::Renderer>(original);
    GameObject* b = GameObject::Create("B");
    b->SetParent(root);
    auto* excluded = b->AddComponent<Platform::Graphics::Renderer>(original);
    auto* image = b->AddComponent<Platform::Image>();
    image->SetMaterial(uiOriginal);
    replacer->materialToApply = replacement;
    replacer->excludeList = true;
    replacer->targetTransforms = {b};
    // Collects the targets again from the current settings; changed lists or flags need this call.
    replacer->ResetTargets();
    // B is excluded for both kinds: only A's renderer is left.
    ASSERT_EQ(replacer->graphicsData.size(), 1u);
    EXPECT_EQ(replacer->graphicsData[0].TargetRenderer.Get(), renderer);

    // Nothing has been applied yet, so reverting must leave the materials alone.
    replacer->RevertMaterial();
    EXPECT_EQ(renderer->SharedMaterial(), original);
    EXPECT_FALSE(replacer->IsMaterialApplied());

    replacer->ApplyMaterial();
    EXPECT_EQ(renderer->SharedMaterial(), replacement);
    EXPECT_EQ(excluded->SharedMaterial(), original);
    EXPECT_EQ(image->GetMaterial(), uiOriginal);
    // The material is set back by hand while the replacer still counts as applied, so a second
    // apply that did anything would show.
    renderer->SetSharedMaterial(original);
    replacer->ApplyMaterial();  // already applied: nothing
    EXPECT_EQ(renderer->SharedMaterial(), original);
    replacer->RevertMaterial();
    EXPECT_FALSE(replacer->IsMaterialApplied());

    // Only the listed node: its renderer first, then its image.
    replacer->useOnlyList = true;
    replacer->ResetTargets();
    ASSERT_EQ(replacer->graphicsData.size(), 2u);
    EXPECT_EQ(replacer->graphicsData[0].TargetRenderer.Get(), excluded);
    EXPECT_TRUE(replacer->graphicsData[1].IsUIComponent());
    replacer->ApplyMaterial();
    EXPECT_EQ(image->GetMaterial(), replacement);
    EXPECT_EQ(renderer->SharedMaterial(), original);
    // Every target gets back its own earlier material: the image its UI one, the renderer the
    // original.
    replacer->RevertMaterial();
    EXPECT_EQ(image->GetMaterial(), uiOriginal);
    EXPECT_EQ(excluded->SharedMaterial(), original);
}

}  // namespace
