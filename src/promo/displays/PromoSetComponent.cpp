/*
 * Fills an offer's layout from its sets and tracks whether the fill is ready. Each fill runs in
 * two passes: all bindings are applied first, then the touched components are reloaded, so a
 * component with several setters reloads once with all its values in place. Exceptions from either
 * pass come back inside the returned task. When readiness is checked, AwaitReloads finishes the
 * job, and the fill counter tells it whether a newer fill has taken over.
 */
#include "promo/displays/PromoSetComponent.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/TypeName.h"
#include "promo/displays/OfferReference.h"
#include "promo/engine/Offer.h"

namespace Orvex::PromoSystem {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

PromoSetException WrongValue(const std::string& setKey, const std::string& methodName) {
    return PromoSetException("PromoSetComponent: the value of set key " + Quoted(setKey) + " is not one " +
                             Quoted(methodName) + " takes");
}

}  // namespace

Platform::Task<void> PromoSetComponent::ProcessPromoSet(const Core::Json::Map& setsInformation) {
    return ProcessPromoSet(setsInformation, nullptr, false);
}

Platform::Task<void> PromoSetComponent::ProcessPromoSet(Offer& offer, DisplayType displayType,
                                                        bool shouldCheckIfSetIsReady) {
    static const Core::Json::Map none;
    const Core::Json::Map* sets = offer.GetDisplaySetsInformation(displayType);
    // A missing display becomes an empty fill: nothing is bound or reloaded, yet the previous fill
    // is still superseded.
    return ProcessPromoSet(sets != nullptr ? *sets : none, &offer, shouldCheckIfSetIsReady);
}

Platform::Task<void> PromoSetComponent::ProcessPromoSet(const Core::Json::Map& setsInformation, Offer* offer,
                                                        bool shouldCheckIfSetIsReady) {
    // Cleared before anything can throw, so a failed fill cannot keep the readiness of the one
    // before.
    setIsReady_ = false;
    // Counted even when this fill later fails or does not wait. If fill 1 is waiting when fill 2
    // starts, the count is 2, and fill 1 ends without writing.
    const std::uint64_t fill = ++fillCount_;
    std::vector<Platform::Task<bool>> reloads;
    try {
        std::vector<UI::ReloadableComponent*> touched = GetReloadableComponents(setsInformation);
        // Stored before the reloads start: a reload that throws leaves the new list here, while a
        // failed binding leaves the previous one.
        promoSetReloadableComponents.assign(touched.begin(), touched.end());
        reloads = ReloadComponents(touched);
    } catch (...) {
        return Platform::Task<void>::FromException(std::current_exception());
    }
    if (!shouldCheckIfSetIsReady) {
        // Means only that the reloads have started; their results are not looked at, and the
        // offer's IsLoaded is not written.
        setIsReady_ = true;
        return Platform::Task<void>::CompletedTask();
    }
    return AwaitReloads(Platform::Handle<PromoSetComponent>(this), fill, std::move(reloads), offer);
}

// Static, with a handle in place of `this`, because the component may be destroyed while the
// coroutine is suspended.
Platform::Task<void> PromoSetComponent::AwaitReloads(Platform::Handle<PromoSetComponent> self,
                                                     std::uint64_t fill,
                                                     std::vector<Platform::Task<bool>> reloads,
                                                     Offer* offer) {
    // Made before the wait, while the offer is still alive, because the constructor reads its
    // name.
    const OfferReference offerReference(offer);
    Platform::Task<std::vector<bool>> all = Platform::Tasks::WhenAll(std::move(reloads));
    const std::vector<bool> results = co_await all;
    PromoSetComponent* component = self.Get();
    // The null test must come first, as the count lives in the component.
    if (component == nullptr || component->fillCount_ != fill) co_return;
    // True for an empty list as well, so a fill with no reloads counts as ready.
    const bool ready = std::ranges::all_of(results, [](bool result) { return result; });
    component->setIsReady_ = ready;
    if (Offer* heldOffer = offerReference.Get()) heldOffer->IsLoaded = ready;
}

std::vector<UI::ReloadableComponent*> PromoSetComponent::GetReloadableComponents(
    const Core::Json::Map& setsInformation) {
    std::vector<UI::ReloadableComponent*> touched;
    for (const auto& [setKey, value] : setsInformation) {
        const ListSetNodeInformationWrapper* bindings = promoSetDictionary.TryGetValue(setKey);
        // Only a key missing from the dictionary fails; a key with an empty binding list is
        // accepted and does nothing.
        if (bindings == nullptr) {
            throw PromoSetException("PromoSetComponent: the layout has no binding for set key " +
                                    Quoted(setKey));
        }
        for (const SetNodeItemInformation& binding : bindings->wrappedList) {
            ApplyBinding(setKey, binding, value, touched);
        }
    }
    return touched;
}

void PromoSetComponent::ApplyBinding(const std::string& setKey, const SetNodeItemInformation& binding,
                                     const Core::Json::Value& value,
                                     std::vector<UI::ReloadableComponent*>& touched) {
    Platform::Object* target = binding.Target.Get();
    if (binding.MethodName == SetNodeItemInformation::SetActiveMethodName) {
        // The cast also gives null for a null target, so a target that is gone fails with the same
        // message.
        auto* node = dynamic_cast<Platform::GameObject*>(target);
        if (node == nullptr) {
            throw PromoSetException("PromoSetComponent: the target of " + Quoted(binding.MethodName) +
                                    " under set key " + Quoted(setKey) + " is not a node");
        }
        const std::optional<bool> shown = UI::ReloadableSetters::Convert<bool>(value);
        if (!shown) throw WrongValue(setKey, binding.MethodName);
        node->SetActive(*shown);
        // A node is not added to `touched`, so showing or hiding it starts no reload.
        return;
    }
    auto* component = dynamic_cast<UI::ReloadableComponent*>(target);
    if (component == nullptr) {
        throw PromoSetException("PromoSetComponent: the target of " + Quoted(binding.MethodName) +
                                " under set key " + Quoted(setKey) + " is not a reloadable component");
    }
    switch (component->CallSetter(binding.MethodName, value)) {
        case UI::SetterCallResult::Called:
            break;
        case UI::SetterCallResult::UnknownSetter:
            throw PromoSetException("PromoSetComponent: " + Platform::DemangledName(typeid(*component)) +
                                    " has no setter " + Quoted(binding.MethodName) + " (set key " +
                                    Quoted(setKey) + ")");
        case UI::SetterCallResult::WrongValue:
            throw WrongValue(setKey, binding.MethodName);
    }
    // Added only after the setter took its value, and only once: bindings to A, B, A leave A, B,
    // which is also the reload order.
    if (std::ranges::find(touched, component) == touched.end()) touched.push_back(component);
}

std::vector<Platform::Task<bool>> PromoSetComponent::ReloadComponents(
    const std::vector<UI::ReloadableComponent*>& components) {
    std::vector<Platform::Task<bool>> reloads;
    reloads.reserve(components.size());
    for (UI::ReloadableComponent* component : components) {
        try {
            reloads.push_back(component->ReloadComponentAsync());
        } catch (...) {
            // Covers only a throw from the call itself. A failure carried by a returned task is
            // not seen here.
            throw ReloadComponentException(std::current_exception());
        }
    }
    return reloads;
}

}  // namespace Orvex::PromoSystem
