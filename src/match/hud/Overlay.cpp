/*
 * Runs a tutorial speech bubble from showing to exit. Setup stores the options and draws them, and
 * LateUpdate then keeps the bubble at its target while those options exist. A touch or the dismiss
 * timer goes through ExitIfNotAlready into ExitEnumerator, which drops the options, waits for the
 * bubble's outro and then asks the exit seam to close the layer's top window. The outro wait ends
 * through a message the animator sends to the bubble by name. Routines that outlive a frame hold
 * weak handles and look the object up again after each wait.
 */
#include "match/hud/Overlay.h"

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/graphics/Camera.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WorldPosition.h"
#include "ui/UIManagerBase.h"

namespace Corvalis::Match {

namespace {

void SetActive(const Platform::Handle<Platform::GameObject>& node, bool active) {
    if (Platform::GameObject* n = node.Get()) n->SetActive(active);
}

}  // namespace

// ---- UIManagerOverlayExit -----------------------------------------------

UIManagerOverlayExit::UIManagerOverlayExit(Orvex::UI::UIManagerBase& uiManager, int overlayLayer)
    : manager(&uiManager), layer(overlayLayer) {}

Platform::Task<void> UIManagerOverlayExit::ExitTopOfOverlayLayerAsync() {
    Orvex::UI::UIManagerBase* uiManager = manager.Get();
    if (uiManager == nullptr) co_return;
    auto exit = uiManager->ExitTop({layer});
    co_await exit;
}

// ---- OverlaySpeechBubble ------------------------------------------------

void OverlaySpeechBubble::Awake() {
    // BuildTemplate leaves this handle empty, so a bubble built there finds its animator through
    // this search; a handle already set is kept.
    if (animator.Get() == nullptr) {
        animator = Platform::Handle<Platform::Animator>(
            GetGameObject()->GetComponentInChildren<Platform::Animator>(true));
    }
    if (Platform::Animator* a = animator.Get()) a->SetTrigger(IntroTrigger);
}

// The animation event arrives as a plain name, so this comparison is the link between the outro's
// end and isHidden. Other names go on to the base class.
bool OverlaySpeechBubble::ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) {
    if (method != "OnOutroAnimationCompleted") return Component::ReceiveMessage(method, argument);
    OnOutroAnimationCompleted();
    return true;
}

// Polls once per resume instead of being called back. The bubble can be destroyed while the
// routine is suspended, so each pass goes through the weak handle; a bubble that is gone ends the
// wait just as a hidden one does.
Platform::Enumerator OverlaySpeechBubble::HideEnumerator() {
    if (Platform::Animator* a = animator.Get()) a->SetTrigger(OutroTrigger);
    Platform::Handle<OverlaySpeechBubble> self(this);
    while (OverlaySpeechBubble* bubble = self.Get()) {
        if (bubble->isHidden) co_return;
        co_yield nullptr;
    }
}

// ---- Overlay ------------------------------------------------------------

Platform::Task<void> Overlay::SetupAsync(OverlayInfo options) {
    Setup(std::move(options));
    return Platform::Task<void>::CompletedTask();
}

// The options must be stored before the catcher loop and ShowOverlay, which both read them. The
// old timer is stopped before ShowOverlay may start a new one; otherwise the earlier delay would
// close the new content too soon.
void Overlay::Setup(OverlayInfo options) {
    isExiting = false;
    info = std::move(options);
    if (dismissTimer.IsValid()) StopCoroutine(dismissTimer);
    dismissTimer = {};
    for (Platform::RaycastTarget* catcher :
         GetGameObject()->GetComponentsInChildren<Platform::RaycastTarget>(true)) {
        catcher->SetEnabled(info->BlocksRaycast);
    }
    ShowOverlay();
}

// Needs info to be set, since it is dereferenced unchecked; Setup, the caller, has just filled it.
void Overlay::ShowOverlay() {
    const OverlayInfo& options = *info;
    if (Platform::RectTransform* bubble = speechBubble.Get()) bubble->sizeDelta.x = options.MaxBubbleWidth;
    // Places the bubble now, so it need not wait for the next LateUpdate.
    PositionBubble();
    if (Platform::TextComponentBase* body = bodyText.Get()) {
        // An empty body text switches off the text's parent node, and with it everything under
        // that node.
        if (Platform::GameObject* parent = body->GetGameObject()->Parent())
            parent->SetActive(!options.BodyText.empty());
        body->SetText(options.BodyText);
    }
    using Direction = OverlayInfo::ArrowDirection;
    // The four comparisons exclude each other, so at most one arrow is on, and None turns them all
    // off.
    SetActive(topBubbleArrow, options.BubbleArrowDirection == Direction::Up);
    SetActive(rightBubbleArrow, options.BubbleArrowDirection == Direction::Right);
    SetActive(bottomBubbleArrow, options.BubbleArrowDirection == Direction::Down);
    SetActive(leftBubbleArrow, options.BubbleArrowDirection == Direction::Left);
    if (options.IsInteractable) {
        if (Platform::TextComponentBase* close = closeText.Get()) close->SetText(options.CloseText);
    }
    if (options.DismissDelay > 0) {
        dismissTimer = StartCoroutine(DismissAfter(Platform::Handle<Overlay>(this), options.DismissDelay));
    }
}

// Static and given a weak handle, so the wait can outlast the overlay without touching it. The
// timer handle is cleared before the exit because this routine is the one it names, and it is
// about to end.
Platform::Enumerator Overlay::DismissAfter(Platform::Handle<Overlay> overlay, float seconds) {
    co_yield Platform::WaitForSeconds{seconds};
    if (Overlay* self = overlay.Get()) {
        self->dismissTimer = {};
        self->ExitIfNotAlready();
    }
}

// Turns a world point into a screen position: a viewport point of (0.5, 0.25) on a 1920 by 1080
// screen gives (960, 270). Once an exit has cleared info, the bubble stays where it was last
// placed and plays its outro there.
void Overlay::PositionBubble() {
    if (!info) return;
    Platform::RectTransform* bubble = speechBubble.Get();
    if (bubble == nullptr) return;
    Platform::GameObject* target = info->TargetTransform.Get();
    Platform::Vector3 point =
        target != nullptr ? Platform::RectCentreWorldPoint(*target) : Platform::Vector3{};
    point.x += info->PositionOffset.x;
    point.y += info->PositionOffset.y;
    // A target is projected with the camera of its nearest canvas, a bare world point with the
    // main camera. With no camera the bubble keeps its position.
    Platform::Camera* camera = nullptr;
    if (target != nullptr) {
        if (Platform::Canvas* canvas = Platform::NearestCanvas(target)) camera = canvas->WorldCamera();
    } else {
        camera = Platform::Camera::Main();
    }
    if (camera == nullptr) return;
    const Platform::Vector3 viewport = camera->WorldToViewportPoint(point);
    bubble->anchoredPosition = {viewport.x * static_cast<float>(Platform::Screen::Width()),
                                viewport.y * static_cast<float>(Platform::Screen::Height())};
}

void Overlay::LateUpdate() { PositionBubble(); }

void Overlay::BuildTemplate(Platform::GameObject& root) {
    using Platform::Prefab;
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    auto* overlay = root.AddComponent<Overlay>();
    Prefab::CreateChild(root, "Blocker")->AddComponent<Platform::RaycastTarget>()->SetRaycastTarget(true);
    Platform::GameObject* bubble = Prefab::CreateChild(root, "Speech Bubble");
    overlay->speechBubble = bubble->AddComponent<Platform::RectTransform>();
    // The animator is added before OverlaySpeechBubble, whose Awake looks for one on this node or
    // below.
    auto* animator = bubble->AddComponent<Platform::Animator>();
    animator->unscaledTime = true;
    animator->AddState(OverlaySpeechBubble::IntroState);
    animator->AddState(OverlaySpeechBubble::OutroState);
    animator->AddTransition(OverlaySpeechBubble::IntroState, OverlaySpeechBubble::OutroState,
                            OverlaySpeechBubble::OutroTrigger);
    // This event, 0.25 s into the outro, is what ReceiveMessage waits for; the name must match the
    // string compared there, or HideEnumerator would go on waiting.
    animator->AddEvent(OverlaySpeechBubble::OutroState, OverlaySpeechBubble::OutroSeconds,
                       "OnOutroAnimationCompleted");
    animator->Play(OverlaySpeechBubble::IntroState);
    overlay->overlaySpeechBubble = bubble->AddComponent<OverlaySpeechBubble>();
    Platform::GameObject* body = Prefab::CreateChild(*bubble, "Body");
    overlay->bodyText = Prefab::CreateChild(*body, "Body Text")->AddComponent<Platform::UiText>("");
    overlay->closeText = Prefab::CreateChild(*bubble, "Close Text")->AddComponent<Platform::UiText>("");
    overlay->topBubbleArrow = Prefab::CreateChild(*bubble, "Top Arrow");
    overlay->rightBubbleArrow = Prefab::CreateChild(*bubble, "Right Arrow");
    overlay->bottomBubbleArrow = Prefab::CreateChild(*bubble, "Bottom Arrow");
    overlay->leftBubbleArrow = Prefab::CreateChild(*bubble, "Left Arrow");
}

void Overlay::ExitIfNotAlready() {
    if (isExiting) return;
    // Set before the routine starts, so a touch and the timer together give one exit. A second one
    // would close whatever window is then on top of the layer.
    isExiting = true;
    StartCoroutine(ExitEnumerator());
}

void Overlay::OnPointerDown(const Platform::PointerEventData&) {
    if (info && info->IsInteractable) ExitIfNotAlready();
}

Platform::Enumerator Overlay::ExitEnumerator() {
    ++exitCount;
    // Dropping the options stops the following in PositionBubble and makes OnPointerDown ignore
    // further touches.
    info.reset();
    // Taken before the first yield, because the overlay may be destroyed during the outro; members
    // are reached only through it afterwards. Without an exit seam the routine ends once the
    // bubble has hidden.
    const Platform::Handle<Overlay> self(this);
    if (OverlaySpeechBubble* bubble = overlaySpeechBubble.Get()) co_yield bubble->HideEnumerator();
    Overlay* overlay = self.Get();
    if (overlay == nullptr || overlay->windowExit == nullptr) co_return;
    auto exit = overlay->windowExit->ExitTopOfOverlayLayerAsync();
    co_yield exit;
}

}  // namespace Corvalis::Match
