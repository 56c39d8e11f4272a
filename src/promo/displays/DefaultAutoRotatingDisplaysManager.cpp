/*
 * Puts a promotion layout on screen and takes it off again through the layout's animator.
 * ShowDisplay asks the layout hook, then EnterDisplayAnimation parents the layout and records its
 * animator; that handle is how RemoveDisplay knows there is something to remove. An unforced
 * removal runs ExitBody as a routine, while a forced one stops that routine and finishes at once.
 * Both paths share hasExitAnimationEnded_, which lets one exit run at a time.
 */
#include "promo/displays/DefaultAutoRotatingDisplaysManager.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"
#include "promo/displays/AutoRotatingDisplaysComponent.h"
#include "promo/displays/RectTranformExtensions.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

AutoRotatingDisplaysComponent* DefaultAutoRotatingDisplaysManager::RotatingComponent() const {
    // The component may reach the manager before the manager's Start (both
    // are enabled together), so the look-up is made on first use as well.
    if (component.Get() == nullptr) component = GetComponent<AutoRotatingDisplaysComponent>();
    return component.Get();
}

void DefaultAutoRotatingDisplaysManager::Start() { (void)RotatingComponent(); }

bool DefaultAutoRotatingDisplaysManager::ShowDisplay(Platform::GameObject* newDisplayHolder) {
    AutoRotatingDisplaysComponent* served = RotatingComponent();
    LayoutDelegate* layout = PromoManager::LayoutDelegate();
    // Without a component or a layout hook there is nobody to ask and the display goes ahead. A
    // refusal returns before the holder is touched.
    if (served != nullptr && layout != nullptr && !layout->CanShowPromotionDisplayForComponent(*served)) {
        return false;
    }
    EnterDisplayAnimation(newDisplayHolder);
    return true;
}

void DefaultAutoRotatingDisplaysManager::EnterDisplayAnimation(Platform::GameObject* newDisplayHolder) {
    if (newDisplayHolder == nullptr) return;
    Platform::GameObject* placeholder =
        displayPlaceholderTransform ? displayPlaceholderTransform->GetGameObject() : nullptr;
    newDisplayHolder->SetParent(placeholder, false);
    newDisplayHolder->SetActive(true);
    if (auto* rectangle = newDisplayHolder->GetComponent<Platform::RectTransform>()) {
        RectTranformExtensions::Stretch(*rectangle);
    }
    auto* animator = newDisplayHolder->GetComponent<Platform::Animator>();
    if (animator == nullptr) throw Platform::InvalidOperationException(AnimatorIsNecessary);
    animator->SetTrigger(EntranceTrigger);
    displayHolderAnimator = animator;
}

void DefaultAutoRotatingDisplaysManager::RemoveDisplay(bool forceExit) {
    Platform::Animator* animator = displayHolderAnimator.Get();
    if (animator == nullptr) return;
    if (!forceExit) {
        // While ExitBody keeps the flag clear, further unforced calls start nothing, so
        // exitRoutine_ goes on naming the one exit that StopCoroutine may have to end.
        if (hasExitAnimationEnded_) exitRoutine_ = StartCoroutine(ExitDisplayAnimation());
        return;
    }
    // A running exit would later deactivate and forget whatever is then on
    // screen: it ends here with the display it was playing for.
    StopCoroutine(exitRoutine_);
    exitRoutine_ = {};
    animator->SetEnabled(false);
    animator->GetGameObject()->SetActive(false);
    displayHolderAnimator.Reset();
    // A stopped routine never reaches its own last line, so the flag is restored here; left false
    // it would block later unforced exits.
    hasExitAnimationEnded_ = true;
    // Comes last: if the component calls RemoveDisplay again from here, the handle is already
    // empty and that call returns at the null check.
    if (AutoRotatingDisplaysComponent* served = RotatingComponent()) served->CloseDisplay();
}

void DefaultAutoRotatingDisplaysManager::OnExitButtonPress() {
    if (AutoRotatingDisplaysComponent* served = RotatingComponent()) served->OnBackButtonPress();
    RemoveDisplay(false);
}

Platform::Enumerator DefaultAutoRotatingDisplaysManager::ExitDisplayAnimation() {
    // The routine holds a weak handle instead of this, because it can resume after the manager is
    // gone.
    return ExitBody(Platform::Handle<DefaultAutoRotatingDisplaysManager>(this));
}

Platform::Enumerator DefaultAutoRotatingDisplaysManager::ExitBody(
    Platform::Handle<DefaultAutoRotatingDisplaysManager> self) {
    DefaultAutoRotatingDisplaysManager* manager = self.Get();
    if (manager == nullptr) co_return;
    manager->hasExitAnimationEnded_ = false;
    // A copy, so that the wait and the deactivation stay with the layout that is leaving even if
    // another is shown meanwhile.
    const Platform::Handle<Platform::Animator> animator = manager->displayHolderAnimator;
    if (Platform::Animator* playing = animator.Get()) {
        playing->SetTrigger(ExitTrigger);
        // A layout destroyed meanwhile has ended its exit too.
        co_yield Platform::WaitUntil([animator] {
            const Platform::Animator* a = animator.Get();
            return a == nullptr || a->GetBool(ExitEnded);
        });
        // The raw pointer from before the wait may be stale, so it is fetched again.
        manager = self.Get();
        if (manager == nullptr) co_return;
        if (Platform::Animator* ended = animator.Get()) ended->GetGameObject()->SetActive(false);
        // A layout shown during the wait has stored its own animator here, and clearing that would
        // make RemoveDisplay believe the screen is empty.
        if (manager->displayHolderAnimator == animator) manager->displayHolderAnimator.Reset();
    }
    manager->hasExitAnimationEnded_ = true;
}

}  // namespace Orvex::PromoSystem
