/*
 * Drives a shop list directly, with no shop manager, and turns the result into text a test can
 * compare. A test loads offers, makes the templates its segments need, gets an activated list from
 * MakeList and hands it to Build together with the sections. Items and SegmentOf then read what
 * the list made of them. Templates are recorded in the inherited nodes list as they are made, and
 * offers reach the engine through the inherited Config and Load.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DisplayFixture.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "promo/shop/SectionSegment.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "promo/shop/ShopModel.h"
#include "promo/shop/SimpleLayoutBackground.h"

// Test support for the shop list: a vertical (or horizontal) list of 1000 ×
// 1000 under a canvas, offers from the promotion engine with layouts of 300
// × 200 (cards of length 200 on a vertical list), templates built in code.
namespace ShopTest {

using namespace PromoDisplayTest;
namespace Shop = Orvex::Shop;

// A third type beside Popup and Badge, so that MakeList can set the list up for three display
// types.
inline constexpr PS::DisplayType Third{4};

using Sections = std::vector<std::pair<PS::DisplayType, std::vector<Shop::SectionSegment>>>;

class ShopListTest : public DisplayTest {
protected:
    static constexpr float Spacing = 10;

    // A template object of `size` on its rectangle, filled by `fill`.
    Platform::GameObject* Template(const std::string& name, Platform::Vector2 size,
                                   std::function<void(Platform::GameObject&)> fill = {}) {
        // The builder holds copies of name, size and fill, so it stays valid however late it runs;
        // references would dangle once Template has returned.
        Platform::GameObject* made =
            Platform::Prefab::MakeTemplate(name, [name, size, fill](Platform::GameObject* parent) {
                Platform::GameObject* root = Platform::GameObject::Create(name);
                root->SetParent(parent);
                root->AddComponent<Platform::RectTransform>()->sizeDelta = size;
                // Calling an empty std::function throws, so the default fill has to be skipped.
                if (fill) fill(*root);
                return root;
            });
        nodes.emplace_back(made);
        return made;
    }

    // A background template with `padding` at both ends of the scroll axis.
    Platform::GameObject* BackgroundTemplate(float padding) {
        // All four sides get the same value, so one template pads the ends of a vertical and of a
        // horizontal list alike.
        return Template("Background", {1000, 0}, [padding](Platform::GameObject& root) {
            auto* background = root.AddComponent<Shop::SimpleLayoutBackground>();
            background->padding = {padding, padding, padding, padding};
        });
    }

    // A grid container: a GridLayoutGroup on a child node of the root.
    Platform::GameObject* GridTemplate(float heightOffset, Platform::Vector2 cell, Platform::Vector2 spacing,
                                       Platform::RectOffset padding, int constraintCount) {
        // The root's own height is heightOffset, kept apart from the figures of the cells, which
        // sit on the child's layout group.
        return Template("Grid", {1000, heightOffset}, [=](Platform::GameObject& root) {
            auto* grid =
                Platform::Prefab::CreateChild(root, "Cells")->AddComponent<Platform::GridLayoutGroup>();
            grid->cellSize = cell;
            grid->spacing = spacing;
            grid->padding = padding;
            grid->constraintCount = constraintCount;
        });
    }

    // Both templates may be null and then become empty handles. The card count is stored as given,
    // including the -1 that Simple passes by default.
    static Shop::SectionSegment Segment(Shop::SegmentTypeLayout layout, int cardCount,
                                        Platform::GameObject* layoutTemplate = nullptr,
                                        Platform::GameObject* separator = nullptr) {
        Shop::SectionSegment segment;
        segment.segmentTypeLayout = layout;
        segment.cardCount = cardCount;
        segment.layoutTemplate = Platform::Handle<Platform::GameObject>(layoutTemplate);
        segment.separator = Platform::Handle<Platform::GameObject>(separator);
        return segment;
    }
    static Shop::SectionSegment Simple(int cardCount = -1, Platform::GameObject* background = nullptr,
                                       Platform::GameObject* separator = nullptr) {
        return Segment(Shop::SegmentTypeLayout::Simple, cardCount, background, separator);
    }

    // Offers `names` with a display of `type` each; `parts` shape their layouts.
    void Offers(const std::vector<std::string>& names, PS::DisplayType type, LayoutParts parts = {}) {
        // Priorities fall from 100 in the order of the names: "a", "b" and "c" get 100, 99 and 98.
        // Each call starts at 100 again, so the first offers of two calls tie. One Load call takes
        // all configs of the call.
        std::vector<std::shared_ptr<PS::OfferConfig>> configs;
        int priority = 100;
        for (const std::string& name : names)
            configs.push_back(Config(name, 0, priority--, false, {type.LayoutType()}));
        Load(configs, parts);
    }

    // The list on an inactive node; `configure` runs before it is activated (registration).
    Shop::ShopDisplayComponent* MakeList(
        bool vertical = true, const std::function<void(Shop::ShopDisplayComponent&)>& configure = {}) {
        Platform::GameObject* root = Node("Canvas");
        root->AddComponent<Platform::Canvas>();
        Platform::GameObject* node = Platform::Prefab::CreateChild(*root, "Shop");
        node->AddComponent<Platform::RectTransform>()->sizeDelta = {1000, 1000};
        auto* list = node->AddComponent<Shop::ShopDisplayComponent>();
        list->displayTypes = {Popup, Badge, Third};
        list->analyticsDisplayType = Popup;
        list->parameters.orientation =
            vertical ? Platform::ScrollOrientation::Vertical : Platform::ScrollOrientation::Horizontal;
        list->parameters.contentSpacing = Spacing;
        list->parameters.snapToItems = false;
        // The spacer is square, so its template length is 5 whichever way the list scrolls.
        list->backgroundPaddingObject = Platform::Handle<Platform::GameObject>(Template("Spacer", {5, 5}));
        if (configure) configure(*list);
        // Activation comes last, so that registration finds the display types, the parameters, the
        // spacer and whatever configure changed. Anything a test sets on the returned list comes
        // after registration.
        root->SetActive(true);
        return list;
    }

    // The shop manager's build: collect, load, wait, build.
    void Build(Shop::ShopDisplayComponent& list, const Sections& sections) {
        // This vector keeps the order of the sections, which the map loses because it sorts by
        // key. A type listed twice stays twice here, while in the map its later segments replace
        // the earlier ones.
        std::vector<PS::DisplayType> types;
        std::map<PS::DisplayType, std::vector<Shop::SectionSegment>> segments;
        for (const auto& [type, sectionSegments] : sections) {
            types.push_back(type);
            segments[type] = sectionSegments;
        }
        (void)list.ProcessShopOffers(types);
        list.LoadShopTemplates();
        // The list is filled only after the templates report ready, with a limit of 10 frames. On
        // a timeout ASSERT_TRUE leaves Build alone: the list gets no items from it, and the
        // calling test runs on unless it checks for the failure.
        ASSERT_TRUE(FramesUntil([&] { return list.ShopTemplatesAreInitialized; }, 10));
        list.AddPromoModelsToScrollView(segments);
    }

    // The item list as text: "card:<offer>", "grid:<offers>", "separator", "spacer:<length>".
    static std::vector<std::string> Items(const Shop::ShopDisplayComponent& list) {
        // Data is dereferenced without a null test, so the list must have its data before this is
        // called. A grid of offers a and b reads "grid:a,b".
        std::vector<std::string> items;
        for (const auto& model : *list.Data) {
            if (const auto* card = dynamic_cast<const Shop::SimpleLayoutModel*>(model.get())) {
                items.push_back("card:" + card->Offer->OfferName());
            } else if (const auto* grid = dynamic_cast<const Shop::GridLayoutModel*>(model.get())) {
                std::string offers;
                for (const PS::Offer* offer : grid->Offers)
                    offers += (offers.empty() ? "" : ",") + offer->OfferName();
                items.push_back("grid:" + offers);
            } else if (dynamic_cast<const Shop::SeparatorModel*>(model.get()) != nullptr) {
                items.emplace_back("separator");
            } else {
                // Any model that is not a card, grid or separator ends up here as a spacer. The
                // cast drops the fraction, so a length of 12.7 would read "spacer:12".
                items.push_back("spacer:" + std::to_string(static_cast<int>(model->GetTemplateLength())));
            }
        }
        return items;
    }

    static const Shop::SegmentInformation* SegmentOf(const Shop::ShopDisplayComponent& list,
                                                     PS::DisplayType type, const std::string& key) {
        // The iterator is compared with the end of a second call, which holds only as long as both
        // calls give the same map. The result is null for a type without a section, otherwise
        // whatever Find answers for the key, and the caller does not own it.
        auto section = list.SectionsInformation().find(type);
        return section == list.SectionsInformation().end() ? nullptr : section->second.Find(key);
    }
};

}  // namespace ShopTest
