#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {
class Offer;
}

namespace Orvex::Shop {

// One item of the shop list. The list (ShopDisplayComponent) makes the
// models while it builds and keeps them until it is destroyed; views holders
// share them while they show them. Templates are object templates
// (Platform::Prefab) held by weak handles: the list or the screen's
// configuration owns them. Offers are borrowed from the promotion system.
class ShopModel {
public:
    ShopModel(Platform::Handle<Platform::GameObject> itemTemplate, PromoSystem::DisplayType displayType,
              std::int32_t segmentId, bool isHorizontal);
    ShopModel(const ShopModel&) = delete;
    ShopModel& operator=(const ShopModel&) = delete;
    virtual ~ShopModel() = default;

    // The hash code of Template: items with equal Id can share a views holder.
    std::int32_t Id = 0;
    // What the item's view is created from.
    Platform::Handle<Platform::GameObject> Template;
    // The section the item belongs to.
    PromoSystem::DisplayType DisplayType;
    // The index of its segment within the section.
    std::int32_t SegmentId = 0;
    // The list's orientation, fixed at construction.
    const bool isHorizontal;

    // Unloads what the item's offers loaded for it and tells them they were dismissed.
    virtual void UnloadAssets() = 0;
    // The item's length along the scroll axis.
    [[nodiscard]] virtual float GetTemplateLength() const = 0;
    // The promotion system is letting its offers go: the model forgets them.
    virtual void ReleaseOffers() {}

    // The template's rectangle width (horizontal list) or height (vertical); 0 without one.
    [[nodiscard]] float TemplateRectangleLength() const;
    // The hash code of a template (0 for none).
    [[nodiscard]] static std::int32_t HashOf(const Platform::GameObject* itemTemplate) noexcept;
};

// One offer card.
class SimpleLayoutModel final : public ShopModel {
public:
    SimpleLayoutModel(Platform::Handle<Platform::GameObject> itemTemplate,
                      PromoSystem::DisplayType displayType, std::int32_t segmentId, bool isHorizontal,
                      PromoSystem::Offer* offer);

    PromoSystem::Offer* Offer = nullptr;

    // Unloads the offer's layout for the item's display type, then sends its dismissed events.
    void UnloadAssets() override;
    [[nodiscard]] float GetTemplateLength() const override { return TemplateRectangleLength(); }
    void ReleaseOffers() override { Offer = nullptr; }
};

// A grid container holding a segment's offer cards: ChildrenTemplates[i]
// shows Offers[i].
class GridLayoutModel final : public ShopModel {
public:
    GridLayoutModel(Platform::Handle<Platform::GameObject> itemTemplate, PromoSystem::DisplayType displayType,
                    std::int32_t segmentId, bool isHorizontal,
                    std::vector<Platform::Handle<Platform::GameObject>> childrenTemplates,
                    std::vector<PromoSystem::Offer*> offers);

    std::vector<Platform::Handle<Platform::GameObject>> ChildrenTemplates;
    std::vector<PromoSystem::Offer*> Offers;

    // The same two calls as an offer card's, for every offer in order.
    void UnloadAssets() override;
    // From the grid layout inside the template (Platform::GridLayoutGroup),
    // with n = ceil(children / constraint count) lines: horizontally padding
    // left + right + cell width × n + spacing x × (n − 1); vertically the
    // template's size delta y − cell height + padding top + bottom + cell
    // height × n + spacing y × (n − 1). The children are not created. 0
    // without a template or grid layout.
    [[nodiscard]] float GetTemplateLength() const override;
    void ReleaseOffers() override { Offers.assign(Offers.size(), nullptr); }
    // Removes entry `index` from both lists; an index outside them changes nothing.
    void RemoveOfferAtIndex(int index);
};

// A separator after a segment.
class SeparatorModel final : public ShopModel {
public:
    using ShopModel::ShopModel;
    void UnloadAssets() override {}
    [[nodiscard]] float GetTemplateLength() const override { return TemplateRectangleLength(); }
};

// A spacer before or after the offers of a segment with a background.
class SimpleLayoutBackgroundPaddingModel final : public ShopModel {
public:
    SimpleLayoutBackgroundPaddingModel(Platform::Handle<Platform::GameObject> itemTemplate,
                                       PromoSystem::DisplayType displayType, std::int32_t segmentId,
                                       bool isHorizontal, float length);

    float length = 0;

    void UnloadAssets() override {}
    // `length`, whatever the template.
    [[nodiscard]] float GetTemplateLength() const override { return length; }
};

}  // namespace Orvex::Shop
