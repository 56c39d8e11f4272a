#pragma once

#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace Corvalis::Promo {

// A product's picture on a promotion layout, driven by a
// ReloadableProductComponent on the same node (which adds it and copies its
// product name and stack flag in before each ReloadComponent). Main thread.
class CustomProductComponent : public Platform::Component {
public:
    bool isStack = false;

    void SetProductName(std::string value) { productName = std::move(value); }
    [[nodiscard]] const std::string& ProductName() const noexcept { return productName; }

    virtual void ReloadComponent() = 0;

protected:
    std::string productName;
};

// A picture element on the same node, taken at creation, which then keeps
// its aspect ratio and lets touches through.
class CustomProductImageComponent : public CustomProductComponent {
public:
    [[nodiscard]] Platform::Image* image() const noexcept { return image_.Get(); }

protected:
    void Awake() override;

    Platform::Handle<Platform::Image> image_;
};

// The catalogue product's stack picture when stacked and it is a stack
// product, else its single picture. An unknown product leaves the picture.
class CorvaDefaultComponent final : public CustomProductImageComponent {
public:
    void ReloadComponent() override;
};

// The pack picture of the card-pack visual whose id is the product name. An
// unknown visual leaves the picture.
class CorvaGachaPackComponent final : public CustomProductImageComponent {
public:
    void ReloadComponent() override;
};

// A display object per product name, made once (InstantiateDisplayObject)
// and kept; a reload hides the focused one and shows the one of the name.
class CorvaAvatarComponent : public CustomProductComponent {
public:
    void ReloadComponent() override;
    [[nodiscard]] Platform::GameObject* FocusedObject() const noexcept { return focusedObject.Get(); }

protected:
    // Makes the display object for productName and focuses it (or leaves
    // the focus empty when it makes none).
    virtual void InstantiateDisplayObject() = 0;

    Platform::Handle<Platform::GameObject> focusedObject;
    std::map<std::string, Platform::Handle<Platform::GameObject>> instancesDict;
};

// Makes no display object: a new name shows nothing and is not remembered.
class CorvaCharacterComponent final : public CorvaAvatarComponent {
protected:
    void InstantiateDisplayObject() override {}
};

}  // namespace Corvalis::Promo
