/*
 * Builds the node trees of the ads parts of a menu: child nodes are created under a parent, given
 * components and then linked by assigning fields. BuildMainMenuPart puts the free-coins button and
 * the reminder under one root, while BuildProgressiveRewards is a separate entry that makes a
 * position per video and one countdown. Both buttons share a shape: a root whose component points
 * to two faces below it.
 */
#include "commerce/ads/AdsMenuTemplates.h"

#include <string>

#include "commerce/ads/AdsRewardAmountComponent.h"
#include "commerce/ads/AdsRewardIconComponent.h"
#include "commerce/ads/FreeCoinsButton.h"
#include "commerce/ads/ProgressiveAdsOfferState.h"
#include "commerce/ads/ProgressiveAdsReminderButton.h"
#include "commerce/ads/ProgressiveAdsTimer.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "ui/widgets/StandardTimer.h"

namespace Corvalis::Ads {

namespace {

using Platform::GameObject;

GameObject* Child(GameObject& parent, const std::string& name) {
    return Platform::Prefab::CreateChild(parent, name);
}

// Binds the button on its node to the ready face on the same node for as
// long as both live.
class FreeCoinsClick final : public Platform::Component {
protected:
    void Awake() override {
        auto* button = GetGameObject()->GetComponent<Platform::Button>();
        // The click holds a handle, not a pointer, because the subscription and the face belong to
        // separate components: a click after the face is gone finds null and does nothing.
        const Platform::Handle<FreeCoinsButtonAvailable> face(
            GetGameObject()->GetComponent<FreeCoinsButtonAvailable>());
        if (button == nullptr) return;
        click_ = button->SubscribeClick([face] {
            if (FreeCoinsButtonAvailable* live = face.Get()) live->OpenFreeCoinsPopup();
        });
    }
    // Drops the subscription so that the click handler does not outlast this component.
    void OnDestroy() override { click_.Reset(); }

private:
    Platform::Subscription click_;
};

// A face: a node with its picture and button.
GameObject* AddFace(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    node->AddComponent<Platform::Image>();
    node->AddComponent<Platform::Button>();
    return node;
}

// A countdown named `name` that writes its text on its own node.
Orvex::UI::StandardTimer* AddCountdown(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* timer = node->AddComponent<Orvex::UI::StandardTimer>();
    // The text sits beside the timer on one node, so callers need only keep the returned timer.
    timer->timerText = node->AddComponent<Platform::UiText>();
    return timer;
}

}  // namespace

FreeCoinsButton* AdsMenuTemplates::BuildFreeCoinsButton(GameObject& parent) {
    GameObject* root = Child(parent, FreeCoinsButtonName);
    GameObject* availableNode = AddFace(*root, "Available");
    auto* available = availableNode->AddComponent<FreeCoinsButtonAvailable>();
    // Its Awake looks for the button and the ready face on this node, so it is added after both.
    availableNode->AddComponent<FreeCoinsClick>();
    GameObject* unavailableNode = AddFace(*root, "Unavailable");
    auto* unavailable = unavailableNode->AddComponent<FreeCoinsButtonUnavailable>();
    unavailable->timer = AddCountdown(*unavailableNode, "Timer");
    auto* button = root->AddComponent<FreeCoinsButton>();
    button->freeCoinsAvailable = available;
    button->freeCoinsUnavailable = unavailable;
    return button;
}

ProgressiveAdsReminderButton* AdsMenuTemplates::BuildProgressiveAdsReminder(GameObject& parent) {
    GameObject* root = Child(parent, ProgressiveAdsReminderName);
    auto* available = AddFace(*root, "Available")->AddComponent<ProgressiveAdsReminderAvailableButton>();
    GameObject* unavailableNode = AddFace(*root, "Unavailable");
    auto* unavailable = unavailableNode->AddComponent<ProgressiveAdsReminderUnavailableButton>();
    // The resting text shares the face's own node, unlike the free-coins countdown, which gets a
    // child node.
    unavailable->timerText = unavailableNode->AddComponent<Platform::RichText>();
    auto* button = root->AddComponent<ProgressiveAdsReminderButton>();
    button->AvailableButton = available;
    button->UnavailableButton = unavailable;
    return button;
}

GameObject* AdsMenuTemplates::BuildProgressiveRewards(GameObject& parent, int videoCount) {
    GameObject* root = Child(parent, ProgressiveRewardsName);
    // With videoCount 3 the nodes are Video0 to Video2; with 0 or less no position is made and the
    // layout holds its countdown alone.
    for (int index = 0; index < videoCount; ++index) {
        GameObject* node = Child(*root, "Video" + std::to_string(index));
        node->AddComponent<Platform::Animator>();
        auto* offer = node->AddComponent<ProgressiveAdsOfferState>();
        offer->SetVideoIndex(index);
        GameObject* amountNode = Child(*node, "Amount");
        amountNode->AddComponent<Platform::RichText>();
        // The offer state, the amount and the icon of a position get the same index; they must
        // stay equal for the position to show one video.
        amountNode->AddComponent<AdsRewardAmountComponent>()->SetVideoIndex(index);
        GameObject* iconNode = Child(*node, "Icon");
        iconNode->AddComponent<Platform::RectTransform>();
        iconNode->AddComponent<Platform::Image>();
        iconNode->AddComponent<AdsRewardIconComponent>()->SetVideoIndex(index);
        offer->iconTransform = iconNode;
    }
    GameObject* timerNode = Child(*root, "Timer");
    // The right side of the assignment runs first, so the countdown child exists before
    // ProgressiveAdsTimer is added to the node.
    timerNode->AddComponent<ProgressiveAdsTimer>()->timer = AddCountdown(*timerNode, "Countdown");
    return root;
}

void AdsMenuTemplates::BuildMainMenuPart(GameObject& root) {
    (void)BuildFreeCoinsButton(root);
    (void)BuildProgressiveAdsReminder(root);
}

}  // namespace Corvalis::Ads
