/*
 * Runs the window manager on the real addressed template loader: node builders are registered with
 * the asset system, a catalog maps keys to them, and windows are opened and closed through the
 * manager. The fixture constructor builds that chain in order, ending with the manager. One test
 * follows templates from load to release, the other a load that fails. Opening is asynchronous, so
 * frames have to be run until a request completes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWindows.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Canvas.h"
#include "support/CoreFixture.h"
#include "ui/UIAddressedTemplateLoader.h"
#include "ui/UIContainerInstantiator.h"
#include "ui/UIExceptions.h"

using namespace UITest;
using Orvex::AddressedAssets::ZQAddressedAssets;
using namespace Platform::Assets;

namespace {

// Counts builder runs; the fixture constructor resets it because the tests of this file share it.
int builds = 0;

// An object template of the asset system: builds a window tree of T.
template <class T>
NodeTemplate::Builder WindowNode(const std::string& name) {
    // The name is captured by value because the registered builder runs after WindowNode has
    // returned.
    return [name](Platform::GameObject* parent) {
        ++builds;
        Platform::GameObject* root = Platform::GameObject::Create(name);
        root->SetParent(parent);
        root->AddComponent<Platform::Canvas>();
        root->AddComponent<Platform::CanvasGroup>();
        root->AddComponent<T>();
        return root;
    };
}

class UIAddressedTemplateLoaderTest : public CorvaTest::CoreTest {
protected:
    UIAddressedTemplateLoaderTest() {
        builds = 0;
        NodeTemplates::Register("PopupNode", WindowNode<Popup>("PopupWindow"));
        NodeTemplates::Register("ToastNode", WindowNode<Toast>("ToastWindow"));
        auto& system = ZQAddressedAssets::System();
        auto init = system.InitializeAsync();
        system.Release(init);
        auto catalog = std::make_shared<ContentCatalogData>();
        // Popup's path uses a different name at each step: template id "popup-guid" finds this
        // entry, which points to builder "PopupNode", which creates the object "PopupWindow".
        catalog->AddEntry({"popup-guid"},
                          std::make_shared<ResourceLocation>(
                              "popup-guid", "PopupNode", NodeTemplateProvider::Id, NodeTemplate::TypeName));
        catalog->AddEntry({"Toast"},
                          std::make_shared<ResourceLocation>("Toast", "ToastNode", NodeTemplateProvider::Id,
                                                             NodeTemplate::TypeName));
        auto added = system.InitializeCatalog(catalog);
        EXPECT_EQ(added.Status(), AsyncOperationStatus::Succeeded);
        system.Release(added);

        setup->RegisterUI<Popup>(Layer::Popup, 0, UICachingMode::NoCaching, std::string("popup-guid"), {});
        // Without a template id the type's short name is the key, so Toast finds the catalog entry
        // "Toast", while Settings below has no entry and its load must fail.
        setup->RegisterUI<Toast>(Layer::Overlay, 0, UICachingMode::CacheTemplate, std::nullopt, {});
        setup->RegisterUI<Settings>(Layer::Window, 0, UICachingMode::NoCaching, std::nullopt, {});
        manager = Platform::GameObject::Create("MainUIManager")->AddComponent<Manager>();
        manager->Initialize(loader, std::make_shared<Orvex::UI::UIContainerInstantiator>(container), setup);
    }

    template <class R>
    R Await(const Platform::Task<R>& task) {
        // EXPECT, since ASSERT contains a bare return that does not compile in a function
        // returning a value.
        EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 100));
        return task.GetResult();
    }

    Platform::DiContainer container;
    std::shared_ptr<Orvex::UI::UIAddressedTemplateLoader> loader =
        std::make_shared<Orvex::UI::UIAddressedTemplateLoader>();
    std::shared_ptr<Manager::Setup> setup = std::make_shared<Manager::Setup>();
    Manager* manager = nullptr;
};

TEST_F(UIAddressedTemplateLoaderTest, WindowsOpenFromAddressedTemplates) {
    auto popup = Await(manager->EnterAsync<Popup>());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetGameObject()->Name(), "PopupWindow") << "loaded under its template id";
    EXPECT_NE(popup->GetComponent<Platform::Canvas>(), nullptr);
    EXPECT_TRUE(loader->HoldsTemplate(UIType::Of<Popup>()));
    EXPECT_EQ(builds, 2) << "the template object, then the copy";

    auto toast = Await(manager->EnterAsync<Toast>());
    ASSERT_TRUE(toast) << "found under the type's short name";

    auto closed = Await(manager->ExitAsync<Popup>());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(loader->HoldsTemplate(UIType::Of<Popup>()))
        << "a window without caching releases its template";
    // Toast is still open, and CacheTemplate keeps its template until the manager is told to drop
    // the cached ones.
    EXPECT_TRUE(loader->HoldsTemplate(UIType::Of<Toast>()));
    manager->ReleaseAllCachedTemplates();
    EXPECT_FALSE(loader->HoldsTemplate(UIType::Of<Toast>()));
    Frames(1);
    EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), 0u) << "every load was released";
}

TEST_F(UIAddressedTemplateLoaderTest, TemplateThatCannotLoadIsLoggedAndFailsTheRequest) {
    auto request = manager->EnterAsync<Settings>();
    // Await is not used because it would call GetResult itself, whose exception is what the next
    // line checks.
    ASSERT_TRUE(FramesUntil([&] { return request.IsCompleted(); }, 100));
    EXPECT_THROW(request.GetResult(), Orvex::UI::TaskCanceledOrFaultedException);
    const std::string prefix =
        "[UIAddressedTemplateLoader] Failed to load the template of UITest::Settings (template id "
        "'Settings'): ";
    bool logged = false;
    // Other errors may be logged too, so one matching line is enough; only the start is compared,
    // as the cause after the colon is left open.
    for (const auto& text : log.Texts(Platform::LogLevel::Error))
        logged = logged || text.rfind(prefix, 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(loader->HoldsTemplate(UIType::Of<Settings>()));
    EXPECT_EQ(manager->InternalState(), State::Idle);
}

}  // namespace
