/*
 * Checks how window classes are recorded with their layer, priority, caching mode, template id and
 * groups, and how enum values are listed and named. Each setup test builds its own TestSetup,
 * registers classes and reads them back by UIType or by group. A refused registration is checked
 * twice, by the exception it raises and by what the setup still holds afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWindows.h"
#include "platform/util/Exceptions.h"
#include "ui/EnumTraits.h"
#include "ui/UIExceptions.h"
#include "ui/UIManagerSetup.h"

using namespace UITest;
using TestSetup = Orvex::UI::UIManagerSetup<Layer, Group>;

namespace UITest {

struct NotAWindow {};
// The values have gaps and do not start at zero, so the listing has to find 3, 7 and 200 and
// cannot simply count upwards.
enum class Sparse : unsigned char { First = 3, Second = 7, Last = 200 };
enum class Empty {};

}  // namespace UITest

TEST(EnumTraits, MembersComeInAscendingValue) {
    EXPECT_EQ(Orvex::UI::EnumMembersAscending<Layer>(),
              (std::vector<Layer>{Layer::Window, Layer::Popup, Layer::Overlay}));
    EXPECT_EQ(Orvex::UI::EnumMembersAscending<Sparse>(),
              (std::vector<Sparse>{Sparse::First, Sparse::Second, Sparse::Last}));
    EXPECT_TRUE(Orvex::UI::EnumMembersAscending<Empty>().empty());
    EXPECT_EQ(Orvex::UI::EnumMemberName(Layer::Popup), "Popup");
    // No member of Layer has the value 9, so the name falls back to the number as text.
    EXPECT_EQ(Orvex::UI::EnumMemberName(static_cast<Layer>(9)), "9");
}

TEST(UIManagerSetup, RegistersWindowTypesOnce) {
    TestSetup setup;
    setup.RegisterUI<Popup>(Layer::Popup, 3, UICachingMode::CacheInstance, std::string("popup-guid"),
                            {Group::Shop, Group::Menus});
    auto entry = setup.GetUIEntry(UIType::Of<Popup>());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Layer, Layer::Popup);
    EXPECT_EQ(entry->Priority, 3);
    EXPECT_EQ(entry->CachingMode, UICachingMode::CacheInstance);
    EXPECT_EQ(entry->TemplateGuid, std::optional<std::string>("popup-guid"));
    EXPECT_EQ(entry->Groups, (std::vector<Group>{Group::Shop, Group::Menus}));

    try {
        // Every setting differs from the first registration, so an overwrite would show up as
        // Layer::Window in the entry read below.
        setup.RegisterUI<Popup>(Layer::Window, 0, UICachingMode::NoCaching, std::nullopt, {});
        ADD_FAILURE() << "a second registration fails";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "UITest::Popup was already registered for this or other UIManager.");
    }
    EXPECT_EQ(setup.GetUIEntry(UIType::Of<Popup>())->Layer, Layer::Popup) << "the first registration stays";

    try {
        setup.RegisterUI<NotAWindow>(Layer::Window, 0, UICachingMode::NoCaching, std::nullopt, {});
        ADD_FAILURE() << "only windows register";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()), "UITest::NotAWindow Must be a derived class of UIComponent.");
    }
    EXPECT_FALSE(setup.HasUIEntry(UIType::Of<NotAWindow>()));
    EXPECT_FALSE(setup.GetUIEntry(UIType::Of<Toast>()).has_value()) << "an unregistered type has no entry";

    // Registrations belong to one setup object, so a class already taken in the first setup is
    // still free in this one.
    TestSetup other;
    EXPECT_NO_THROW((other.RegisterUI<Popup>(Layer::Window, 0, UICachingMode::NoCaching, std::nullopt, {})));
}

TEST(UIManagerSetup, GroupsListTheirTypesInRegistrationOrder) {
    TestSetup setup;
    EXPECT_TRUE(setup.GetTypes(Group::Shop).empty());
    setup.RegisterUI<Toast>(Layer::Overlay, 0, UICachingMode::NoCaching, std::nullopt, {});
    EXPECT_TRUE(setup.GetTypes(Group::Shop).empty()) << "no groups, no group lists";
    setup.RegisterUI<Shop>(Layer::Window, 0, UICachingMode::NoCaching, std::nullopt, {Group::Shop});
    // Naming a group twice adds the class to that group's list twice; with Shop registered before
    // it, the list reads Shop, Popup, Popup.
    setup.RegisterUI<Popup>(Layer::Popup, 0, UICachingMode::NoCaching, std::nullopt,
                            {Group::Shop, Group::Shop});
    EXPECT_EQ(setup.GetTypes(Group::Shop),
              (std::vector<UIType>{UIType::Of<Shop>(), UIType::Of<Popup>(), UIType::Of<Popup>()}));
    EXPECT_FALSE(setup.GetUIEntry(UIType::Of<Toast>())->TemplateGuid.has_value())
        << "an absent id stays absent";
}

TEST(UIManagerSetup, ValueOutsideTheEnumerationHasNoList) {
    TestSetup setup;
    // The cast makes a layer outside the enumeration. The call fails only after the class has been
    // noted as registered, which is why the valid call below is refused with an ArgumentException.
    EXPECT_THROW(
        setup.RegisterUI<Popup>(static_cast<Layer>(9), 0, UICachingMode::NoCaching, std::nullopt, {}),
        Orvex::UI::KeyNotFoundException);
    EXPECT_FALSE(setup.HasUIEntry(UIType::Of<Popup>())) << "counted as registered, but without an entry";
    EXPECT_THROW(setup.RegisterUI<Popup>(Layer::Popup, 0, UICachingMode::NoCaching, std::nullopt, {}),
                 Platform::ArgumentException);
}
