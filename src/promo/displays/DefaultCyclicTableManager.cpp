/*
 * Turns the frames of a cyclic table by parenting holders and sliding them along local x.
 * SwitchDisplay takes one of two paths: with no frame recorded in displayHolder it also places the
 * arrows and dots panel, otherwise it pairs the new frame's entry with the old one's exit. Slide
 * starts SlideBody as a routine and records it by instance id, so that a later slide of the same
 * frame or RemoveTable can stop it. Exit buttons are kept by instance id too, together with their
 * click subscriptions.
 */
#include "promo/displays/DefaultCyclicTableManager.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "promo/displays/CyclicTable.h"
#include "promo/displays/ExitButton.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

// An unset rectangle gives null, and a null parent leaves the object detached.
Platform::GameObject* NodeOf(const Platform::Handle<Platform::RectTransform>& rectangle) {
    return rectangle ? rectangle->GetGameObject() : nullptr;
}

}  // namespace

CyclicTable* DefaultCyclicTableManager::Table() const {
    // The table may reach the manager before the manager's Start (both are
    // enabled together), so the look-up is made on first use as well.
    if (component.Get() == nullptr) component = GetComponent<CyclicTable>();
    return component.Get();
}

void DefaultCyclicTableManager::Start() { (void)Table(); }

// The width sets how far frames travel. Without a parent rectangle it is 0, so a new frame's start
// equals its target and its slide ends at the first check.
float DefaultCyclicTableManager::ParentWidth() const {
    const Platform::GameObject* parent = GetGameObject()->Parent();
    const auto* rectangle = parent != nullptr ? parent->GetComponent<Platform::RectTransform>() : nullptr;
    return rectangle != nullptr ? rectangle->Size().x : 0.0f;
}

// SwitchDisplay measures starts and targets from this node's local position, so the node goes back
// to its base place before they are computed.
void DefaultCyclicTableManager::ResetContentRoot() {
    Platform::GameObject* root = ContentRootNode();
    if (auto* rectangle = root->GetComponent<Platform::RectTransform>())
        rectangle->anchoredPosition = {0.5f, 0.5f};
    root->SetLocalScale({1, 1, 0});
    root->SetLocalPosition({0, 0, 0});
}

Platform::GameObject* DefaultCyclicTableManager::GetExitButton() {
    CyclicTable* table = Table();
    if (table == nullptr) return nullptr;
    Platform::Handle<DefaultCyclicTableManager> self(this);
    return MakeExitButton(
        table->exitButtonTemplate.Get(),
        [self] {
            // The weak handle turns a press that arrives after the manager is gone into a no-op.
            if (DefaultCyclicTableManager* manager = self.Get()) manager->OnExitButtonPress();
        },
        lastExitClick_);
}

Platform::GameObject* DefaultCyclicTableManager::ExitButtonFor(const Platform::GameObject& holder) {
    // Entries whose button was destroyed are dropped first, so the search below can only find a
    // live button.
    std::erase_if(exitButtons_, [](const auto& entry) { return !entry.second.node; });
    if (auto made = exitButtons_.find(holder.InstanceId()); made != exitButtons_.end()) {
        return made->second.node.Get();
    }
    Platform::GameObject* exitButton = GetExitButton();
    if (exitButton != nullptr) {
        // The subscription moves into the entry because the next button made overwrites
        // lastExitClick_; left there, this frame's button would stop answering once another frame
        // got its own.
        exitButtons_[holder.InstanceId()] = {Platform::Handle<Platform::GameObject>(exitButton),
                                             std::move(lastExitClick_)};
    }
    return exitButton;
}

void DefaultCyclicTableManager::OnExitButtonPress() {
    CyclicTable* table = Table();
    if (table == nullptr) return;
    table->OnBackButtonPress();
    table->CloseDisplay();
}

bool DefaultCyclicTableManager::SwitchDisplay(Platform::GameObject* newHolder, DisplayDirection direction) {
    if (newHolder == nullptr) return false;
    CyclicTable* table = Table();
    LayoutDelegate* layout = PromoManager::LayoutDelegate();
    if (table != nullptr && layout != nullptr && !layout->CanShowPromotionDisplayForComponent(*table))
        return false;

    const float width = ParentWidth();
    Platform::GameObject* root = ContentRootNode();
    // Read before displayHolder is replaced below. It is empty before the first frame, after
    // RemoveTable and when the shown frame has been destroyed; each of these takes the first-frame
    // path.
    Platform::GameObject* oldHolder = displayHolder.Get();
    if (oldHolder == nullptr) {
        if (table != nullptr) {
            if (Platform::GameObject* previous = table->previousOfferArrow.Get()) {
                previous->SetParent(NodeOf(previousOfferArrowTransform), false);
                if (Platform::GameObject* next = table->nextOfferArrow.Get()) {
                    next->SetParent(NodeOf(nextOfferArrowTransform), false);
                }
            }
            if (Platform::GameObject* panel = table->dotsPanel.Get()) {
                panel->SetParent(NodeOf(dotsParentTransform), false);
            }
        }
        Platform::GameObject* exitButton = ExitButtonFor(*newHolder);
        ResetContentRoot();
        displayHolder = newHolder;
        newHolder->SetParent(NodeOf(displayPlaceholderTransform), false);
        newHolder->SetActive(true);
        const Platform::Vector3 rootPlace = root->LocalPosition();
        newHolder->SetLocalPosition({rootPlace.x + 0.5f * width, rootPlace.y, newHolder->LocalPosition().z});
        if (exitButton != nullptr) AttachExitButton(*exitButton, *newHolder);
        // Only this path announces the display; later turns do not. RemoveTable sends the closing
        // call.
        if (table != nullptr && layout != nullptr) layout->ComponentWillShowDisplay(*table);
        Slide(newHolder, root->LocalPosition(), false, Side::FromRight);
        return true;
    }

    Platform::GameObject* exitButton = ExitButtonFor(*newHolder);
    ResetContentRoot();
    displayHolder = newHolder;
    newHolder->SetParent(root, false);
    newHolder->SetActive(true);
    if (exitButton != nullptr) AttachExitButton(*exitButton, *newHolder);
    const Platform::Vector3 rootPlace = root->LocalPosition();
    const float depth = newHolder->LocalPosition().z;
    switch (direction) {
        case DisplayDirection::FromLeft:
            // With a parent width of 8 and the root at 0, the new frame starts at -4 and moves to
            // 0 while the old one heads for 8. At 10 units per second the entry takes about 0.4 s,
            // and the exit about 0.8 s if the old frame starts at 0.
            newHolder->SetLocalPosition({rootPlace.x - 0.5f * width, rootPlace.y, depth});
            Slide(newHolder, root->LocalPosition(), false, Side::FromLeft);
            Slide(oldHolder, {rootPlace.x + width, rootPlace.y, 0}, true, Side::FromLeft);
            break;
        case DisplayDirection::FromRight:
            // The mirror image: with the same width of 8, the new frame starts at 4 and the old
            // one heads for -8.
            newHolder->SetLocalPosition({rootPlace.x + 0.5f * width, rootPlace.y, depth});
            Slide(newHolder, root->LocalPosition(), false, Side::FromRight);
            Slide(oldHolder, {rootPlace.x - width, rootPlace.y, 0}, true, Side::FromRight);
            break;
        case DisplayDirection::FromTop:
        case DisplayDirection::FromBottom:
            break;
    }
    return true;
}

void DefaultCyclicTableManager::RemoveTable() {
    Platform::GameObject* holder = displayHolder.Get();
    if (holder == nullptr) return;
    // Stopped before anything is detached, since a running slide would go on moving a frame that
    // has left the table.
    StopSlides();
    CyclicTable* table = Table();
    if (LayoutDelegate* layout = PromoManager::LayoutDelegate(); layout != nullptr && table != nullptr) {
        layout->ComponentClosedDisplay(*table);
    }
    // Detached, not destroyed, because the table owns its frames. With displayHolder empty, the
    // next SwitchDisplay parents the arrows and the dots panel again.
    holder->SetParent(nullptr, false);
    displayHolder.Reset();
    if (table == nullptr) return;
    if (Platform::GameObject* previous = table->previousOfferArrow.Get()) previous->SetParent(nullptr, false);
    if (Platform::GameObject* next = table->nextOfferArrow.Get()) next->SetParent(nullptr, false);
    if (Platform::GameObject* panel = table->dotsPanel.Get()) panel->SetParent(nullptr, false);
}

// ---- slides -----------------------------------------------------------------------------------

Platform::Enumerator DefaultCyclicTableManager::PlayFromRightAnimation(Platform::GameObject* object,
                                                                       Platform::Vector3 targetPosition,
                                                                       bool remove) {
    return SlideBody(Platform::Handle<Platform::GameObject>(object), targetPosition, remove, Side::FromRight);
}

Platform::Enumerator DefaultCyclicTableManager::PlayFromLeftAnimation(Platform::GameObject* object,
                                                                      Platform::Vector3 targetPosition,
                                                                      bool remove) {
    return SlideBody(Platform::Handle<Platform::GameObject>(object), targetPosition, remove, Side::FromLeft);
}

Platform::Enumerator DefaultCyclicTableManager::SlideBody(Platform::Handle<Platform::GameObject> object,
                                                          Platform::Vector3 target, bool remove, Side side) {
    // From the right the frame moves left while it is right of the target;
    // from the left, the mirror image.
    const float sign = side == Side::FromRight ? -1.0f : 1.0f;
    // The captured references point at the routine's own parameter copies, which live in its frame
    // and stay valid across the yields.
    auto beforeTarget = [&](float x) { return side == Side::FromRight ? x > target.x : x < target.x; };
    while (true) {
        // Resolved anew on each pass, as the frame can be destroyed between two steps; the slide
        // then simply ends.
        Platform::GameObject* node = object.Get();
        if (node == nullptr || !beforeTarget(node->LocalPosition().x)) co_return;
        Platform::Vector3 place = node->LocalPosition();
        // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02
        // s moves 0.2 units.
        place.x += sign * SlideSpeed * Platform::Time::DeltaTime();
        node->SetLocalPosition(place);
        // Tests the place just reached, so an overshoot ends the slide in the same step. Moving
        // left from 0.1 by 0.2 gives -0.1, which is past a target of 0, and the frame is then put
        // exactly on 0.
        if (!beforeTarget(place.x)) {
            if (remove) {
                node->SetParent(nullptr, false);
            } else {
                node->SetLocalPosition({target.x, target.y, 0});
            }
            co_return;
        }
        co_yield nullptr;
    }
}

void DefaultCyclicTableManager::Slide(Platform::GameObject* object, Platform::Vector3 target, bool remove,
                                      Side side) {
    if (object == nullptr) return;
    const std::uint64_t id = object->InstanceId();
    // Two routines on one frame would both move it, and an older one started with remove could
    // detach a frame that has since been turned back in.
    if (auto running = slides_.find(id); running != slides_.end()) StopCoroutine(running->second);
    // Finished slides are cleared out here, which keeps the map from growing with every frame ever
    // shown.
    std::erase_if(slides_, [](const auto& entry) { return entry.second.IsDone(); });
    Platform::Coroutine slide =
        StartCoroutine(SlideBody(Platform::Handle<Platform::GameObject>(object), target, remove, side));
    // A slide with no distance to cover may be done already, and then there is nothing to record.
    if (!slide.IsDone()) slides_[id] = std::move(slide);
}

bool DefaultCyclicTableManager::IsSliding(const Platform::GameObject* object) const {
    if (object == nullptr) return false;
    const auto running = slides_.find(object->InstanceId());
    // Being in the map is not enough, because a finished slide stays there until the next Slide or
    // StopSlides.
    return running != slides_.end() && !running->second.IsDone();
}

void DefaultCyclicTableManager::StopSlides() {
    for (auto& [id, slide] : slides_) StopCoroutine(slide);
    slides_.clear();
}

}  // namespace Orvex::PromoSystem
