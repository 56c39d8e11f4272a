#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Orvex::PromoSystem {

// Serialisable containers of promotion layouts (stored by the content inside
// layout assets, never in save files).

// A list kept under one member, for content that stores no bare lists.
template <class T>
struct ListWrapper {
    std::vector<T> wrappedList;
};

// One entry of a promo set: the method to call on a component of the layout.
// The target is a weak handle: it reads as null once the component is gone.
class SetNodeItemInformation {
public:
    SetNodeItemInformation() = default;
    SetNodeItemInformation(std::string methodName, Platform::Handle<Platform::Component> target)
        : methodName_(std::move(methodName)), target_(std::move(target)) {}

    [[nodiscard]] const std::string& MethodName() const noexcept { return methodName_; }
    [[nodiscard]] const Platform::Handle<Platform::Component>& Target() const noexcept { return target_; }

private:
    std::string methodName_;
    Platform::Handle<Platform::Component> target_;
};

struct ListSetNodeInformationWrapper : ListWrapper<SetNodeItemInformation> {};

}  // namespace Orvex::PromoSystem
