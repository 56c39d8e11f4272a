/*
 * Checks which templates and instances a component factory keeps, first through a manager and then
 * by calling the factory directly. The first test runs two open and close rounds per caching mode
 * and compares load, copy and release counts with a table. The second drives a factory with a fake
 * loader, covering a failed load, a template id as key and removal requests. Its tasks are
 * expected to be finished at once, so results are read without running frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestWindows.h"
#include "platform/engine/Prefab.h"
#include "support/CoreFixture.h"
#include "ui/UIComponentFactory.h"
#include "ui/UIContainerInstantiator.h"

using namespace UITest;

class UIComponentFactoryTest : public CorvaTest::CoreTest {
protected:
    // Members are built before this body runs, so lines journaled while the harness was made are
    // cleared as well.
    UIComponentFactoryTest() { Journal().clear(); }
    Harness ui;
};

// Open, close and open again one window of each caching mode through the
// manager: what is loaded, copied and cached.
TEST_F(UIComponentFactoryTest, CachingModesDecideWhatIsLoadedCopiedAndKept) {
    struct Case {
        const char* name;
        UICachingMode mode;
        int loads;
        int copies;
        int releases;  // after the second close
        bool templateCached;
        bool instanceCached;
        bool sameInstance;
    };
    // The numbers cover both rounds. NoCaching loads, copies and releases each time, giving 2
    // each; CacheTemplate loads once but copies twice; CacheInstance reuses its one copy, and its
    // template is not released even though HasTemplate is false.
    const Case cases[] = {
        {"NoCaching", UICachingMode::NoCaching, 2, 2, 2, false, false, false},
        {"CacheTemplate", UICachingMode::CacheTemplate, 1, 2, 0, true, false, false},
        {"CacheInstance", UICachingMode::CacheInstance, 1, 1, 0, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness local(std::string("Manager") + c.name);
        local.Register<Popup>(Layer::Popup, c.mode);
        local.Initialize();
        const UIType popup = UIType::Of<Popup>();

        // Handles rather than raw pointers, because they are tested after the window may have been
        // destroyed.
        Platform::Handle<UIComponent> first(local.Open<Popup>());
        ASSERT_TRUE(first);
        ASSERT_TRUE(local.Close<Popup>());
        Platform::Handle<UIComponent> second(local.Open<Popup>());
        ASSERT_TRUE(second);
        ASSERT_TRUE(local.Close<Popup>());
        Frames(1);

        const auto* factory = local.Manager().ComponentFactory();
        EXPECT_EQ(local.Loader().LoadCount("Popup"), c.loads);
        EXPECT_EQ(local.Instantiator().CopyCount(popup), c.copies);
        EXPECT_EQ(local.Loader().ReleaseCount("Popup"), c.releases);
        EXPECT_EQ(factory->HasTemplate(popup), c.templateCached);
        EXPECT_EQ(factory->HasCachedInstance(popup), c.instanceCached);
        // The extra test of first rules out two handles to destroyed windows that compare equal.
        EXPECT_EQ(first == second && first, c.sameInstance);
        EXPECT_EQ(static_cast<bool>(second), c.instanceCached) << "only a cached instance survives its exit";
        Platform::Object::Destroy(local.Manager().GetGameObject());
        Frames(1);
    }
}

TEST_F(UIComponentFactoryTest, FactoryCachesOnlyWhatLoadedAndForgetsOnRequest) {
    CorvaTest::RegisterWindowTemplate<Popup>("Popup");
    CorvaTest::RegisterWindowTemplate<Toast>("toast-guid");
    auto loader = std::make_shared<CorvaTest::FakeTemplateLoader>();
    auto instantiator = std::make_shared<Orvex::UI::UIContainerInstantiator>(ui.Container());
    Orvex::UI::UIComponentFactory factory(loader, instantiator);
    Platform::GameObject* parent = Platform::GameObject::Create("Parent");
    const UIType popup = UIType::Of<Popup>();
    const UIType toast = UIType::Of<Toast>();

    factory.ClearTemplateCache();  // empty: nothing to release

    loader->FailKey("Settings");
    auto missing = factory.GetTemplate(UIType::Of<Settings>(), true, std::nullopt);
    // A failed load is a successful task with an empty result here; only copying that result
    // faults, and the exception stays in the task until GetResult.
    ASSERT_TRUE(missing.IsCompletedSuccessfully());
    EXPECT_FALSE(missing.GetResult());
    EXPECT_FALSE(factory.HasTemplate(UIType::Of<Settings>())) << "an empty answer is never cached";
    auto failedCopy = factory.GetInstance(UIType::Of<Settings>(), parent, false, true, std::nullopt);
    ASSERT_TRUE(failedCopy.IsFaulted());
    EXPECT_THROW((void)failedCopy.GetResult(), Platform::ArgumentException) << "copying nothing";

    auto a = factory.GetInstance(popup, parent, true, false, std::nullopt);
    auto b = factory.GetInstance(toast, parent, true, false, std::string("toast-guid"));
    ASSERT_TRUE(a.GetResult() && b.GetResult());
    EXPECT_EQ(a.GetResult()->GetGameObject()->Parent(), parent);
    EXPECT_EQ(loader->LoadCount("toast-guid"), 1) << "the template id is the key";

    EXPECT_TRUE(factory.RemoveOtherCachedInstances({popup, toast}).empty());
    EXPECT_TRUE(factory.HasCachedInstance(popup) && factory.HasCachedInstance(toast));
    // The list names the types to keep, so an empty one takes both instances out of the cache and
    // hands them to the caller.
    auto dropped = factory.RemoveOtherCachedInstances({});
    EXPECT_EQ(dropped.size(), 2u);
    EXPECT_FALSE(factory.HasCachedInstance(popup) || factory.HasCachedInstance(toast));
    EXPECT_TRUE(dropped[0]) << "the factory destroys nothing";

    // Popup was fetched with only its instance cached, so there is no template to remove and the
    // call just logs.
    factory.RemoveTemplate(popup);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info,
                             "[UIComponentFactory] No cached template of type Popup to remove."));
}
