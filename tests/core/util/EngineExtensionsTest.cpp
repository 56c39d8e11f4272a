/*
 * Tests small helpers: hierarchy paths, clearing children, language tags, layer masks, enum names
 * and empty collections. The hierarchy tests share a fixture that builds a chain of four objects,
 * each the parent of the next. The plain helpers need no engine and use simple tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/util/DeviceInfo.h"
#include "core/util/EngineExtensions.h"
#include "core/util/EnumExtensions.h"
#include "support/EngineFixture.h"

namespace Orvex::Core {
namespace {

enum class TabID : std::int32_t {
    Characters = 0,
    Jersey = 1,
    Wrists = 2,
    Shoes = 3,
    Shorts = 4,
    RacketFrame = 5
};
// Covers negative values and a one-byte underlying type.
enum class Signed : std::int8_t { Low = -100, High = 100 };

class EngineExtensionsTest : public CorvaTest::EngineTest {
protected:
    // Canvas / Menu / Buttons / Play
    EngineExtensionsTest() {
        canvas = Platform::GameObject::Create("Canvas");
        menu = Platform::GameObject::Create("Menu");
        menu->SetParent(canvas);
        buttons = Platform::GameObject::Create("Buttons");
        buttons->SetParent(menu);
        play = Platform::GameObject::Create("Play");
        play->SetParent(buttons);
    }
    Platform::GameObject* canvas;
    Platform::GameObject* menu;
    Platform::GameObject* buttons;
    Platform::GameObject* play;
};

TEST_F(EngineExtensionsTest, GetPathJoinsTheNamesBelowTheGivenAncestor) {
    EXPECT_EQ(TransformExtensions::GetPath(play), "Canvas/Menu/Buttons/Play");
    // A null ancestor means the path starts at the root, and an empty separator falls back to the
    // slash.
    EXPECT_EQ(TransformExtensions::GetPath(play, nullptr, ""), "Canvas/Menu/Buttons/Play");
    EXPECT_EQ(TransformExtensions::GetPath(play, menu), "Buttons/Play");
    EXPECT_EQ(TransformExtensions::GetPath(play, canvas, "."), "Menu.Buttons.Play");
    // The ancestor's own name is left out, so an object measured against itself has an empty path.
    EXPECT_EQ(TransformExtensions::GetPath(menu, menu), "");
    // Play lies below Menu, not above it, so walking up from Menu never meets it.
    EXPECT_THROW((void)TransformExtensions::GetPath(menu, play), std::invalid_argument);
}

TEST_F(EngineExtensionsTest, ClearChildrenDestroysEveryChildAtTheEndOfTheFrame) {
    // A second child catches a loop that skips siblings while it removes them.
    auto* second = Platform::GameObject::Create("Second");
    second->SetParent(menu);
    // Handles can still be queried after the objects are destroyed, when the raw pointers would
    // dangle. Play is a grandchild, so its handle shows that the whole subtree goes.
    Platform::Handle<Platform::GameObject> buttonsHandle(buttons);
    Platform::Handle<Platform::GameObject> playHandle(play);

    TransformExtensions::ClearChildren(menu);
    Frames(1);

    EXPECT_TRUE(ObjectExtensions::IsNull(buttonsHandle));
    EXPECT_TRUE(ObjectExtensions::IsNull(playHandle));
    EXPECT_EQ(menu->ChildCount(), 0u);
}

TEST_F(EngineExtensionsTest, DeviceLanguageUsesHyphens) {
    // Both underscores are replaced and the rest of the tag stays as it is.
    DeviceInfo::SetSystemLanguage("zh_CN_#Hans");
    EXPECT_EQ(DeviceInfo::GetSystemLanguage(), "zh-CN-#Hans");
    DeviceInfo::SetSystemLanguage("en-US");
    EXPECT_EQ(DeviceInfo::GetSystemLanguage(), "en-US");
}

TEST(LayerMaskExtensions, TestsOneBitOfTheMask) {
    // 0b1010 has bits 1 and 3 set, so layer 1 is in the mask and layer 2 is not.
    EXPECT_TRUE(LayerMaskExtensions::IsInLayerMask(0b1010, 1));
    EXPECT_FALSE(LayerMaskExtensions::IsInLayerMask(0b1010, 2));
    EXPECT_FALSE(LayerMaskExtensions::IsInLayerMask(3, 3));  // a mask equal to the layer number is no match
    // Bit 31 makes the mask negative as a signed number, so a check for a result above zero would
    // miss it.
    EXPECT_TRUE(LayerMaskExtensions::IsInLayerMask(static_cast<std::int32_t>(0x80000000u), 31));
}

TEST(EnumExtensions, ToNameGivesTheDeclaredNameOrNothing) {
    EXPECT_EQ(Utility::EnumExtensions::ToName(TabID::RacketFrame),
              std::optional<std::string_view>("RacketFrame"));
    // The enumerator with value 0 has a name too and must not be mistaken for nothing.
    EXPECT_EQ(Utility::EnumExtensions::ToName(TabID::Characters),
              std::optional<std::string_view>("Characters"));
    // The cast is legal because the enum has a fixed underlying type, but no enumerator has this
    // value.
    EXPECT_EQ(Utility::EnumExtensions::ToName(static_cast<TabID>(42)), std::nullopt);
    EXPECT_EQ(Utility::EnumExtensions::ToName(Signed::Low), std::optional<std::string_view>("Low"));
    EXPECT_EQ(Utility::EnumExtensions::ToName(static_cast<TabID>(100000)), std::nullopt);
}

TEST(CollectionExtensions, NullOrEmpty) {
    // The helper takes a pointer, so a missing collection and an empty one can both be passed.
    const std::vector<int>* missing = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one{1};
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(missing));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&one));
}

}  // namespace
}  // namespace Orvex::Core
