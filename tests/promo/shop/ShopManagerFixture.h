/*
 * Puts up a complete shop with list, tabs and manager, and steps frames until the shop announces
 * itself. A test loads offers, describes its sections and receives a ShopScreen from Screen; Open
 * then subscribes to the manager's event, starts the build and waits for the event. The ShopScreen
 * carries the pointers and the event count and answers questions about tabs, items and segments,
 * while the build task stays in the fixture. Open has to be given the very ShopScreen the test
 * goes on using, because the event handler refers to that object.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "ShopTabFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "promo/shop/PlaceholderShopManager.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "promo/shop/ShopManager.h"
#include "promo/shop/SimpleLayoutBackground.h"

// A whole shop screen on the promotion engine of the display tests: a
// vertical list (viewport 1000 long, item spacing 10, no content padding),
// its manager with the three tab looks, and templates built in code. Offer
// cards are 200 long unless a test says otherwise.
namespace ShopManagerTest {

namespace PS = Orvex::PromoSystem;
namespace Shop = Orvex::Shop;
using PromoDisplayTest::LayoutParts;

inline constexpr int TimeBased = 100;
// The numbers show up in test data: ItemSegments prints them, and offer names such as "O1_0" begin
// with them.
inline constexpr PS::DisplayType A{1};
inline constexpr PS::DisplayType B{2};
inline constexpr PS::DisplayType C{3};

// The pointers are plain references to objects of the scene and own nothing. Screen sets all of
// them; in a default-constructed ShopScreen they are null and the helpers below must not be
// called.
struct ShopScreen {
    Platform::GameObject* root = nullptr;
    Shop::ShopDisplayComponent* list = nullptr;
    Shop::ShopManager* manager = nullptr;
    Platform::GameObject* tabsParent = nullptr;
    int initialized = 0;  // OnShopInitialized raises
    Platform::Subscription onInitialized;

    // Returns a copy, so a vector taken before a removal still lists the old tabs afterwards. Its
    // pointers are not kept valid, though: a tab destroyed since then must not be dereferenced.
    [[nodiscard]] std::vector<Shop::ShopTab*> Tabs() const { return manager->ShopTabs(); }
    // A list without data counts as empty, so a test can ask before the build has filled it.
    [[nodiscard]] int ItemCount() const { return list->Data ? list->Data->Count() : 0; }
    // Has no such check: the list needs its data, and index must lie between 0 and ItemCount() -
    // 1.
    [[nodiscard]] Shop::ShopModel& Item(int index) const { return *(*list->Data)[index]; }
    // "S<section value>:<segment id>" per item.
    [[nodiscard]] std::vector<std::string> ItemSegments() const {
        // An item of section B with segment id 1 reads "2:1".
        std::vector<std::string> segments;
        for (int i = 0; i < ItemCount(); ++i) {
            segments.push_back(std::to_string(Item(i).DisplayType.LayoutType()) + ":" +
                               std::to_string(Item(i).SegmentId));
        }
        return segments;
    }
    // Segments are keyed by text, so id 1 is looked up as "1". The result is null when the type
    // has no section, for instance after its only offer was deactivated.
    [[nodiscard]] const Shop::SegmentInformation* Segment(PS::DisplayType type, int segmentId) const {
        const auto& sections = list->SectionsInformation();
        auto section = sections.find(type);
        return section != sections.end() ? section->second.Find(std::to_string(segmentId)) : nullptr;
    }
};

class ShopTest : public PromoDisplayTest::DisplayTest {
protected:
    // The looks are registered before a test body runs, because Screen loads all three by key.
    ShopTest() { ShopTabTest::RegisterTabLooks(); }

    // A template object made by `builder` on a root with a rectangle of `size`.
    Platform::GameObject* Template(const std::string& key, Platform::Vector2 size,
                                   std::function<void(Platform::GameObject&)> builder = {}) {
        // Registers the builder and loads it straight away under the same key. The builder copies
        // size and builder, since both parameters end with this call while the registration
        // remains.
        Platform::Prefab::Register(key, [size, builder](Platform::GameObject& root) {
            root.AddComponent<Platform::RectTransform>()->sizeDelta = size;
            if (builder) builder(root);
        });
        Platform::GameObject* made = Platform::Prefab::LoadTemplate(key);
        nodes.emplace_back(made);
        return made;
    }
    // A simple segment's background with `padding` at both ends of the scroll axis.
    Platform::GameObject* BackgroundTemplate(int padding) {
        // The padding is part of the key, so paddings 10 and 20 register as "Background10" and
        // "Background20" and not under one name. Only top and bottom are set, as the list scrolls
        // vertically.
        return Template("Background" + std::to_string(padding), {1000, 0},
                        [padding](Platform::GameObject& root) {
                            auto* background = root.AddComponent<Shop::SimpleLayoutBackground>();
                            background->padding.top = padding;
                            background->padding.bottom = padding;
                        });
    }
    // A vertical grid container: cells 300 high, 20 apart, `columns` a row,
    // padding 10 and 10, own height 400.
    Platform::GameObject* GridTemplate(int columns) {
        // The key carries the column count for the same reason. Three columns span 3 × 300 + 2 ×
        // 20 = 940 of the 1000 width; two rows with both paddings span 10 + 300 + 20 + 300 + 10 =
        // 640.
        return Template("Grid" + std::to_string(columns), {1000, 400}, [columns](Platform::GameObject& root) {
            Platform::GameObject* grid = Platform::Prefab::CreateChild(root, "Cells");
            grid->AddComponent<Platform::RectTransform>();
            auto* layout = grid->AddComponent<Platform::GridLayoutGroup>();
            layout->cellSize = {300, 300};
            layout->spacing = {20, 20};
            layout->padding.top = 10;
            layout->padding.bottom = 10;
            layout->constraintCount = columns;
        });
    }
    Platform::GameObject* SeparatorTemplate() { return Template("Separator", {1000, 50}); }
    Platform::GameObject* PaddingTemplate() { return Template("Spacer", {1000, 1}); }
    // Loads without registering, so the key must already be known.
    Platform::GameObject* Look(const char* key) {
        Platform::GameObject* made = Platform::Prefab::LoadTemplate(key);
        nodes.emplace_back(made);
        return made;
    }

    static Shop::SectionSegment Simple(int cardCount = -1, Platform::GameObject* background = nullptr,
                                       Platform::GameObject* separator = nullptr) {
        Shop::SectionSegment segment;
        segment.segmentTypeLayout = Shop::SegmentTypeLayout::Simple;
        segment.cardCount = cardCount;
        segment.layoutTemplate = background;
        segment.separator = separator;
        return segment;
    }
    // The grid has no default, unlike the background of a simple segment, which may be left null.
    static Shop::SectionSegment Grid(Platform::GameObject* grid, int cardCount = -1) {
        Shop::SectionSegment segment;
        segment.segmentTypeLayout = Shop::SegmentTypeLayout::Grid;
        segment.cardCount = cardCount;
        segment.layoutTemplate = grid;
        return segment;
    }
    static Shop::ShopSection Section(PS::DisplayType type, std::string nameTag,
                                     std::vector<Shop::SectionSegment> segments) {
        return Shop::ShopSection{type, std::move(nameTag), std::move(segments)};
    }

    // Offers named `names` (first the highest priority), each shown in `types`.
    void Offers(const std::vector<std::string>& names, const std::vector<int>& types,
                LayoutParts parts = {.size = {300, 200}}) {
        // Priorities run from the number of names down to 1: three names get 3, 2 and 1. Each call
        // counts for itself, so offers loaded by separate calls can share a priority.
        std::vector<std::shared_ptr<PS::OfferConfig>> configs;
        int priority = static_cast<int>(names.size());
        for (const std::string& name : names)
            configs.push_back(Config(name, TimeBased, priority--, false, types));
        Load(configs, parts);
    }

    // The screen, activated and one frame old: the list registers and the
    // manager binds its handlers. `configure` runs on the manager before
    // activation.
    template <class Manager = Shop::ShopManager>
    ShopScreen Screen(std::vector<Shop::ShopSection> sections, bool hasTabs = true,
                      const std::function<void(Manager&)>& configure = {}) {
        // A lambda passed as configure does not let the compiler deduce Manager, so such a caller
        // names the type, as in Screen<Shop::PlaceholderShopManager>.
        ShopScreen screen;
        screen.root = Node("Shop");
        screen.root->AddComponent<Platform::Canvas>();
        Platform::GameObject* listNode = Platform::Prefab::CreateChild(*screen.root, "List");
        listNode->AddComponent<Platform::RectTransform>()->sizeDelta = {1000, 1000};
        screen.list = listNode->AddComponent<Shop::ShopDisplayComponent>();
        screen.list->parameters.orientation = Platform::ScrollOrientation::Vertical;
        screen.list->parameters.contentSpacing = 10;
        screen.list->parameters.snapToItems = false;
        screen.list->backgroundPaddingObject = PaddingTemplate();
        // Has to run before the sections are moved into the manager below. A type used by two
        // sections is added twice.
        for (const auto& section : sections) screen.list->displayTypes.push_back(section.DisplayType());
        screen.tabsParent = Platform::Prefab::CreateChild(*screen.root, "Tabs");
        auto* manager = Platform::Prefab::CreateChild(*screen.root, "Manager")->AddComponent<Manager>();
        manager->sections = std::move(sections);
        manager->hasTabs = hasTabs;
        manager->beginningTab = Look("BeginningTab");
        manager->middleTab = Look("MiddleTab");
        manager->endingTab = Look("EndingTab");
        manager->tabsParent = screen.tabsParent;
        manager->displayComponent = screen.list;
        if (configure) configure(*manager);
        // The screen keeps the manager as a plain ShopManager, so a test that needs something of a
        // derived manager picks it up in configure.
        screen.manager = manager;
        screen.root->SetActive(true);
        Frames(1);  // the scroll view lays itself out in its first frame
        return screen;
    }

    // Builds the shop and steps frames until OnShopInitialized (false when it never came).
    bool Open(ShopScreen& screen, Shop::ShopRedirectOptions redirect = {}, int maxFrames = 10) {
        // Subscribing before the build starts also counts an announcement made inside
        // InitializeShop itself. The handler holds a reference to screen, so the object must stay
        // where it is while the subscription lives.
        screen.onInitialized =
            screen.manager->OnShopInitialized.Subscribe([&screen] { ++screen.initialized; });
        build = screen.manager->InitializeShop(std::move(redirect));
        // The count is not reset, so on a screen that was already announced the condition holds
        // from the start.
        return FramesUntil([&screen] { return screen.initialized > 0; }, maxFrames);
    }

    // The task of the latest Open, kept so that a test can tell a build that still waits from one
    // that failed, and can read its exception.
    Platform::Task<void> build;
};

}  // namespace ShopManagerTest
