#pragma once

#include <functional>

#include "platform/util/EventSource.h"

namespace Platform {
class GameObject;
}

namespace Orvex::PromoSystem {

// The exit button the display managers add to a shown layout.
//
// MakeExitButton: a new root instance of `buttonTemplate` whose first button
// (on it or below) calls `onPress` while `click` holds the subscription.
// Null, with `click` untouched, for a missing template or an instance
// without a button (the instance is destroyed then).
[[nodiscard]] Platform::GameObject* MakeExitButton(const Platform::GameObject* buttonTemplate,
                                                   std::function<void()> onPress,
                                                   Platform::Subscription& click);
// Puts `exitButton` under `holder` at half the holder's size from its pivot,
// at scale (1, 1, 0).
void AttachExitButton(Platform::GameObject& exitButton, Platform::GameObject& holder);

}  // namespace Orvex::PromoSystem
