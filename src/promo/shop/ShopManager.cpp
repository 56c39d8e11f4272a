/*
 * Builds the shop screen and keeps its row of tabs in step with the offer list. The build runs as
 * a coroutine: the list groups its offers, sections that have offers get tabs, and once the
 * layouts are in the list is filled and an optional redirect applied. Afterwards the list's events
 * drive the tabs: a scroll makes the list recompute its focused section, a change of focus toggles
 * the tabs, and a section that lost its last offer loses its tab. The handlers are bound between
 * Awake and OnDestroy.
 */
#include "promo/shop/ShopManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/engine/Prefab.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"
#include "promo/shop/ShopDisplayComponent.h"

namespace Orvex::Shop {

namespace {

namespace PS = PromoSystem;

// Equal within a relative millionth, or within a few of the smallest floats near zero.
bool Approximately(float a, float b) {
    // The floor keeps the tolerance above zero, because the strict comparison below would
    // otherwise call 0 and 0 different. Near 1 the tolerance is about 0.000001, while a comparison
    // with 0 accepts practically nothing but 0 itself.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

Platform::Task<void> ShopManager::InitializeShop(ShopRedirectOptions redirectOptions) {
    // The coroutine is static and takes a handle and the options by value, so its frame depends on
    // neither this object nor the caller's variables while it is suspended.
    return Build(Platform::Handle<ShopManager>(this), std::move(redirectOptions));
}

Platform::Task<void> ShopManager::Build(Platform::Handle<ShopManager> self,
                                        ShopRedirectOptions redirectOptions) {
    ShopManager* manager = self.Get();
    if (manager == nullptr) throw Platform::InvalidOperationException("The shop manager is gone.");
    Platform::Handle<ShopDisplayComponent> list = manager->displayComponent;
    if (!list) throw Platform::NullReferenceException("The shop manager has no display component.");

    std::vector<PS::DisplayType> displayTypes;
    displayTypes.reserve(manager->sections.size());
    for (const ShopSection& section : manager->sections) displayTypes.push_back(section.DisplayType());

    manager->InitializeShopTabs(list->ProcessShopOffers(displayTypes));
    list->LoadShopTemplates();

    // The screen may go while the templates load: the build then just ends.
    while (true) {
        // Tested again after every yield and before the flag is read, since either object can be
        // destroyed between two frames.
        if (!self || !list) co_return;
        if (list->ShopTemplatesAreInitialized) break;
        co_await Platform::Tasks::Yield();
    }
    manager = self.Get();

    std::map<PS::DisplayType, std::vector<SectionSegment>> segmentsByDisplayType;
    for (const ShopSection& section : manager->sections) {
        // Two sections with the same display type stop the build here, before any item is added to
        // the list.
        if (!segmentsByDisplayType.emplace(section.DisplayType(), section.Segments()).second) {
            throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              section.DisplayType().GetName());
        }
    }
    list->AddPromoModelsToScrollView(segmentsByDisplayType);

    if (redirectOptions.TargetDisplayType.has_value()) {
        // Segment and offer come from the options. The list jumps without animation, so the shop
        // is already in place when OnShopInitialized is raised.
        list->RedirectToShopSection(*redirectOptions.TargetDisplayType, redirectOptions.TargetSegmentId,
                                    redirectOptions.TargetOffer, true, 0);
    }
    manager->OnShopInitialized.Raise();
}

void ShopManager::InitializeShopTabs(const std::set<PS::DisplayType>& displaysWithOffers) {
    if (!hasTabs) return;
    shopTabs.clear();
    std::size_t i = 0;
    for (const ShopSection& section : sections) {
        const PS::DisplayType displayType = section.DisplayType();
        if (!displaysWithOffers.contains(displayType)) continue;
        // The index counts tabs made, not sections, so skipped sections don't shift the looks.
        // Three sections with offers get beginning, middle and ending; a single one gets the
        // beginning look.
        const Platform::Handle<Platform::GameObject>& look = i == 0 ? beginningTab
                                                             : i == displaysWithOffers.size() - 1 ? endingTab
                                                                                                  : middleTab;
        Platform::GameObject* made = Platform::Prefab::Instantiate(look.Get(), tabsParent.Get());
        ShopTab* tab = made->GetComponentInChildren<ShopTab>(true);
        if (tab == nullptr) {
            throw Platform::NullReferenceException("The shop tab template \"" + made->Name() +
                                                   "\" has no ShopTab.");
        }
        shopTabs.emplace_back(tab);
        tab->SetTabSettings(displayType, tabsParent.Get(), section.NameTag(), RedirectOnPress(displayType));
        ++i;
    }
}

ShopTab::PressCallback ShopManager::RedirectOnPress(PS::DisplayType displayType) {
    // The callback holds a handle instead of a plain pointer, so a press after the manager or the
    // list has gone does nothing. Segment -1 asks for the whole section, and the duration is read
    // at the time of the press.
    return [self = Platform::Handle<ShopManager>(this), displayType] {
        ShopManager* manager = self.Get();
        if (manager == nullptr) return;
        if (ShopDisplayComponent* list = manager->displayComponent.Get()) {
            list->RedirectToShopSection(displayType, -1, nullptr, false, manager->normalizedPositionDuration);
        }
    };
}

void ShopManager::ExitShop() {
    if (ShopDisplayComponent* list = displayComponent.Get()) list->GetGameObject()->SetActive(false);
}

ShopTab* ShopManager::GetTabBySectionNameTagOrNull(const std::string& sectionTagName) const {
    if (!hasTabs) return nullptr;
    for (const auto& handle : shopTabs) {
        if (ShopTab* tab = handle.Get(); tab != nullptr && tab->SectionNameTag() == sectionTagName)
            return tab;
    }
    return nullptr;
}

// Tabs come in display order; one whose object is gone appears as null, so callers must check each
// entry.
std::vector<ShopTab*> ShopManager::ShopTabs() const {
    std::vector<ShopTab*> tabs;
    tabs.reserve(shopTabs.size());
    for (const auto& handle : shopTabs) tabs.push_back(handle.Get());
    return tabs;
}

void ShopManager::ToggleShopTab(PS::DisplayType displayType) {
    if (!hasTabs) return;
    for (const auto& handle : shopTabs) {
        if (ShopTab* tab = handle.Get()) tab->ToggleTabWithoutButtonPress(tab->DisplayType() == displayType);
    }
}

void ShopManager::RemoveSection(PS::DisplayType displayType) {
    if (!hasTabs) return;
    const auto found = std::find_if(shopTabs.begin(), shopTabs.end(), [displayType](const auto& handle) {
        return handle && handle->DisplayType() == displayType;
    });
    if (found == shopTabs.end()) return;
    const int position = static_cast<int>(found - shopTabs.begin());
    const int count = static_cast<int>(shopTabs.size());

    // The first and last tab objects keep their looks: the outer tab takes
    // over its neighbour's section and the neighbour's object goes instead.
    ShopTab* toDestroy = found->Get();
    // With tabs A, B, C and A's section leaving, A's object takes B's settings and slot 1, and B's
    // object is destroyed. With one or two tabs the found tab's own object goes.
    if (count > 2 && position == 0) {
        toDestroy = UpdateShopTab(found->Get(), 1);
    } else if (count > 2 && position == count - 1) {
        toDestroy = UpdateShopTab(found->Get(), count - 2);
    }
    if (toDestroy != nullptr) Platform::Object::Destroy(toDestroy->GetGameObject());
    // Erasing the old position is right in both cases: after a takeover the surviving outer tab is
    // already in its neighbour's slot, so its former slot is the spare one.
    shopTabs.erase(shopTabs.begin() + position);
}

ShopTab* ShopManager::UpdateShopTab(ShopTab* currentShopTab, int indexToRemove) {
    ShopTab* remembered = shopTabs.at(static_cast<std::size_t>(indexToRemove)).Get();
    shopTabs[static_cast<std::size_t>(indexToRemove)] = Platform::Handle<ShopTab>(currentShopTab);
    // The old press callback must go before the new settings bring theirs, or a press could still
    // redirect to the removed section.
    currentShopTab->UnsubscribeToOnTabButtonPress();
    if (remembered != nullptr) {
        currentShopTab->SetTabSettings(remembered->DisplayType(), tabsParent.Get(),
                                       remembered->SectionNameTag(),
                                       RedirectOnPress(remembered->DisplayType()));
    }
    return remembered;
}

void ShopManager::OnScrollPositionChanged(double normPos) {
    ShopDisplayComponent* list = displayComponent.Get();
    if (list == nullptr) return;
    if (!canModifyOffsetBasedOnScrollDirection) {
        list->CalculateCurrentSection(normalizedViewportOffsetForSectionUpdate);
        return;
    }
    // At the two ends the probe point is the end reached itself.
    const float position = static_cast<float>(normPos);
    if (Approximately(position, 0) || Approximately(position, 1)) {
        list->CalculateCurrentSection(position);
        return;
    }
    // Steps are measured from the last accepted position, so slow scrolling adds up until it
    // passes the threshold instead of being ignored forever.
    if (std::fabs(normPos - previousNormPos) <= ScrollStepThreshold) return;
    // With an offset of 0.3, a rising position probes at 0.7 and a falling one at 0.3.
    viewportOffsetBasedOnScrollDirection = previousNormPos < normPos
                                               ? 1 - normalizedViewportOffsetForSectionUpdate
                                               : normalizedViewportOffsetForSectionUpdate;
    list->CalculateCurrentSection(viewportOffsetBasedOnScrollDirection);
    previousNormPos = normPos;
}

void ShopManager::Awake() { BindHandlers(); }

void ShopManager::OnDestroy() { UnbindHandlers(); }

void ShopManager::BindHandlers() {
    ShopDisplayComponent* list = displayComponent.Get();
    if (list == nullptr) return;
    // The handlers capture this directly, so the subscriptions are kept in members and must be
    // reset before the manager goes, which OnDestroy does.
    focusedSectionChanged =
        list->OnFocusedSectionChanged.Subscribe([this](PS::DisplayType t) { ToggleShopTab(t); });
    sectionRemoved = list->OnSectionRemoved.Subscribe([this](PS::DisplayType t) { RemoveSection(t); });
    scrollPositionChanged =
        list->ScrollPositionChanged.Subscribe([this](double p) { OnScrollPositionChanged(p); });
}

void ShopManager::UnbindHandlers() {
    focusedSectionChanged.Reset();
    sectionRemoved.Reset();
    scrollPositionChanged.Reset();
}

}  // namespace Orvex::Shop
