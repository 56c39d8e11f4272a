/*
 * Checks how TextureGenerator paints a base texture and a list of pieces into one merged texture,
 * and how the graphics device draws. The Painter tests make small solid textures, paint them
 * through one helper and read pixels back, with row 0 at the top. Device state is static, so the
 * fixture checks after each test that no target or saved matrix is left, then resets it. The last
 * test drives the device directly and does its own reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "characters/view/TextureGenerator.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"

namespace {

namespace C = Corvalis::Characters;
using Platform::Graphics::Argb;
using Platform::Graphics::MutableTexturePtr;
using Platform::Graphics::Texture;
using Platform::Graphics::TexturePtr;

constexpr std::uint32_t Red = Argb(255, 255, 0, 0);
constexpr std::uint32_t Blue = Argb(255, 0, 0, 255);
constexpr std::uint32_t Green = Argb(255, 0, 255, 0);

TexturePtr Solid(std::int32_t width, std::int32_t height, std::uint32_t argb) {
    auto texture = std::make_shared<Texture>(width, height, Platform::Graphics::TextureFormat::RGBA32);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) texture->SetPixelArgb(x, y, argb);
    }
    return texture;
}

class Painter : public CorvaTest::CoreTest {
protected:
    void TearDown() override {
        // Every paint leaves the device as it found it.
        EXPECT_EQ(Platform::Graphics::GraphicsDevice::ActiveRenderTarget(), nullptr);
        EXPECT_EQ(Platform::Graphics::GraphicsDevice::SavedMatrixCount(), 0u);
        // Comes after the checks, since it would wipe what they look for, and keeps a failed test
        // from handing its state to the next.
        Platform::Graphics::GraphicsDevice::Reset();
        CoreTest::TearDown();
    }
    // target is both input and output: a null pointer gets a new texture, a filled one is painted
    // again or replaced.
    void Paint(const Texture& base, MutableTexturePtr& target,
               const std::vector<C::TextureMergeDefinition>& pieces, float scale = 1) {
        generator->GenerateAndApplyToTargetTexture(base, target, scale, pieces);
    }

    // Made while the fixture is constructed, before any SetUp runs; gtest builds a new fixture for
    // each test.
    C::TextureGenerator* generator =
        Platform::GameObject::Create("Painter")->AddComponent<C::TextureGenerator>();
};

TEST_F(Painter, PiecePlacedByFractionsFromTheTopLeftOverTheBase) {
    TexturePtr base = Solid(1024, 1024, Red);
    MutableTexturePtr merged;
    // After the texture come position, size and visible area, as fractions. On 1024 pixels this
    // piece starts at x 512, y 256 and is 512 pixels each way, so it covers x 512 to 1023 and y
    // 256 to 767.
    Paint(*base, merged, {{Solid(4, 4, Blue), {0.5F, 0.25F}, {0.5F, 0.5F}, {1, 1}}});
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Width(), 1024);
    EXPECT_EQ(merged->Height(), 1024);
    EXPECT_EQ(merged->Format(), Platform::Graphics::TextureFormat::ARGB32);
    EXPECT_FALSE(merged->MipChain());
    EXPECT_EQ(merged->ApplyCount(), 1);
    struct Case {
        std::int32_t x, y;
        std::uint32_t expected;
    };
    // The area's corners must be blue and pixels one step outside it red, which catches an edge
    // off by one.
    const Case cases[] = {{512, 256, Blue}, {1023, 256, Blue}, {512, 767, Blue}, {1023, 767, Blue},
                          {700, 500, Blue}, {511, 256, Red},   {512, 255, Red},  {512, 768, Red},
                          {0, 0, Red},      {1023, 1023, Red}, {0, 767, Red},    {1023, 0, Red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(merged->PixelArgb(c.x, c.y), c.expected);
    }
}

TEST_F(Painter, VisibleAreaTakesFromTheLowerLeftOfThePiece) {
    // Quarters of the piece: top-left red, top-right green, lower-left blue,
    // lower-right transparent-free white.
    auto piece = std::make_shared<Texture>(2, 2, Platform::Graphics::TextureFormat::RGBA32);
    piece->SetPixelArgb(0, 0, Red);
    piece->SetPixelArgb(1, 0, Green);
    piece->SetPixelArgb(0, 1, Blue);
    piece->SetPixelArgb(1, 1, Argb(255, 255, 255, 255));
    TexturePtr base = Solid(8, 8, Argb(255, 10, 10, 10));
    MutableTexturePtr merged;
    // Half of a 2 by 2 piece each way is the single pixel (0, 1), stretched here over the whole
    // canvas.
    Paint(*base, merged, {{piece, {0, 0}, {1, 1}, {0.5F, 0.5F}}});
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 8; ++x) ASSERT_EQ(merged->PixelArgb(x, y), Blue) << x << ", " << y;
    }
    // The whole piece keeps its orientation: its top row on the canvas's top.
    Paint(*base, merged, {{piece, {0, 0}, {1, 1}, {1, 1}}});
    // Each piece pixel now covers 4 by 4 canvas pixels, so three corners are enough to reveal a
    // flip either way.
    EXPECT_EQ(merged->PixelArgb(0, 0), Red);
    EXPECT_EQ(merged->PixelArgb(7, 0), Green);
    EXPECT_EQ(merged->PixelArgb(0, 7), Blue);
}

TEST_F(Painter, LaterPiecesCoverEarlierOnesAndTransparencyShowsWhatIsBelow) {
    TexturePtr base = Solid(4, 4, Red);
    MutableTexturePtr merged;
    // On 4 pixels, green takes columns 2 and 3, and the last piece covers only pixel (0, 3), as
    // 0.75 of 4 is 3.
    Paint(*base, merged,
          {{Solid(2, 2, Blue), {0, 0}, {1, 1}, {1, 1}},
           {Solid(2, 2, Green), {0.5F, 0}, {0.5F, 1}, {1, 1}},
           {Solid(2, 2, Argb(0, 255, 255, 255)), {0, 0}, {1, 1}, {1, 1}},
           {Solid(2, 2, Argb(128, 255, 255, 255)), {0, 0.75F}, {0.25F, 0.25F}, {1, 1}}});
    EXPECT_EQ(merged->PixelArgb(0, 0), Blue);
    EXPECT_EQ(merged->PixelArgb(3, 0), Green);
    // Alpha 128 of 255 lifts red and green from 0 to 128, while blue stays 128 + 127 = 255.
    EXPECT_EQ(merged->PixelArgb(0, 3), Argb(255, 128, 128, 255)) << "half-white over blue";
    EXPECT_EQ(merged->PixelArgb(1, 3), Blue);
}

TEST_F(Painter, OneMergedTextureIsReusedAndOneOfAnotherSizeIsMadeAnew) {
    TexturePtr base = Solid(4, 4, Red);
    MutableTexturePtr merged;
    Paint(*base, merged, {});
    const Texture* first = merged.get();
    Paint(*base, merged, {{Solid(1, 1, Blue), {0, 0}, {1, 1}, {1, 1}}});
    EXPECT_EQ(merged.get(), first);
    EXPECT_EQ(merged->ApplyCount(), 2);
    EXPECT_EQ(merged->PixelArgb(3, 3), Blue);

    // A larger base into the small texture: a new texture of the canvas size,
    // and the old one is neither written past its pixels nor changed.
    MutableTexturePtr kept = merged;
    Paint(*Solid(6, 6, Green), merged, {});
    // kept holds the old texture alive, so a new one cannot reuse its address and spoil this
    // comparison.
    EXPECT_NE(merged.get(), first);
    EXPECT_EQ(merged->Width(), 6);
    EXPECT_EQ(merged->PixelArgb(5, 5), Green);
    EXPECT_EQ(kept->PixelArgb(3, 3), Blue);
    EXPECT_EQ(kept->ApplyCount(), 2);

    // The canvas is the base size times the scale, cut to whole pixels.
    Paint(*Solid(5, 3, Red), merged, {}, 0.5F);
    // 5 x 0.5 = 2.5 and 3 x 0.5 = 1.5 are cut to 2 and 1, not rounded.
    EXPECT_EQ(merged->Width(), 2);
    EXPECT_EQ(merged->Height(), 1);
}

TEST(RenderTarget, DrawsOnlyWithThePixelMatrixIntoTheActiveTarget) {
    using Platform::Graphics::GraphicsDevice;
    Platform::Graphics::RenderTexture target(2, 2);
    const TexturePtr blue = Solid(1, 1, Blue);
    GraphicsDevice::SetActiveRenderTarget(&target);
    GraphicsDevice::DrawTexture({0, 0, 2, 2}, *blue, {0, 0, 1, 1});
    EXPECT_EQ(target.PixelArgb(0, 0), 0u) << "no pixel matrix loaded";
    GraphicsDevice::PushMatrix();
    GraphicsDevice::LoadPixelMatrix(2, 2);
    // The rectangle is position then size, so it spans -1 to 1 on each axis and only pixel (0, 0)
    // lies inside the target.
    GraphicsDevice::DrawTexture({-1, -1, 2, 2}, *blue, {0, 0, 1, 1});
    GraphicsDevice::PopMatrix();
    EXPECT_EQ(target.PixelArgb(0, 0), Blue) << "clipped to the target";
    EXPECT_EQ(target.PixelArgb(1, 1), 0u);
    // The one push is already popped, so the stack is empty.
    EXPECT_THROW(GraphicsDevice::PopMatrix(), Platform::InvalidOperationException);
    EXPECT_THROW(Platform::Graphics::RenderTexture(1, 1, 8), Platform::ArgumentException);
    target.Release();
    EXPECT_EQ(GraphicsDevice::ActiveRenderTarget(), nullptr) << "a released target is no longer active";
    GraphicsDevice::Reset();
}

}  // namespace
