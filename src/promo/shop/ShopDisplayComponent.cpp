/*
 * Builds a scrolling shop list out of promotion offers. ProcessShopOffers pairs the registered
 * offers with display types, LoadShopTemplates asks for a layout per pair while a coroutine waits
 * for the answers, and AddPromoModelsToScrollView turns the pairs into items grouped by section
 * and segment. The calls have to come in that order, since each reads the pairs the earlier ones
 * left. Building also records in sectionsInformation where the segments start, which redirects use
 * later. shopLength and currentBackgroundLength are running totals that CollectItemsSizes grows as
 * items are inserted.
 */
#include "promo/shop/ShopDisplayComponent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/Prefab.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/util/Exceptions.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoManager.h"
#include "promo/shop/SimpleLayoutBackground.h"

namespace Orvex::Shop {

namespace PS = PromoSystem;

ShopDisplayComponent::~ShopDisplayComponent() { PS::PromotionComponentRegistry::Remove(this); }

// ---- promotion component ---------------------------------------------------------

bool ShopDisplayComponent::ShouldSendAnalyticsEvents() const {
    // With no current offer, or no display of it for the current type, Default stands in for the
    // display's own setting.
    const PS::PromotionDisplay* display =
        CurrentOffer != nullptr ? CurrentOffer->GetDisplay(CurrentDisplayType) : nullptr;
    return PS::ResolveTernary(display != nullptr ? display->SendAnalyticsEvents : PS::TernaryBoolean::Default,
                              sendAnalyticsEvents);
}

bool ShopDisplayComponent::ShouldKeepInFocusIfDeactivatedWhileOnFocus(
    const PS::PromotionDisplay& display) const {
    return PS::ResolveTernary(display.KeepInFocusIfDeactivatedWhileOnFocus,
                              keepInFocusIfDeactivatedWhileOnFocus);
}

void ShopDisplayComponent::OnOfferIsReady(PS::Offer& offer, const std::vector<PS::Offer*>& offers) {
    (void)offer;
    (void)offers;
}

void ShopDisplayComponent::OnOfferDeactivated(PS::Offer& offer) {
    if (!IsInitialized()) return;
    // Offers that were not registered with this list are ignored.
    if (std::find(registeredOffers.begin(), registeredOffers.end(), &offer) == registeredOffers.end()) return;
    UpdateShopOnOfferDeactivation(offer);
}

// Replaces the whole list. Pairs already made by ProcessShopOffers are not touched.
void ShopDisplayComponent::OnRegister(const std::vector<PS::Offer*>& offers) { registeredOffers = offers; }

bool ShopDisplayComponent::OfferMeetsRequirementsToShow(const PS::Offer& offer) const {
    (void)offer;
    return true;
}

bool ShopDisplayComponent::ShowOffer(PS::Offer& offer) {
    (void)offer;
    // Offers reach the screen through AddPromoModelsToScrollView, so a request to show a single
    // one is refused.
    return false;
}

PS::DisplayType ShopDisplayComponent::GetMainDisplayType(bool isAnalyticsDisplayType) const {
    return isAnalyticsDisplayType ? analyticsDisplayType : CurrentDisplayType;
}

// Only reports the dismissal of the current offer; the list and its items stay as they are.
void ShopDisplayComponent::CloseDisplay() {
    if (CurrentOffer != nullptr) CurrentOffer->SendGotDismissedEvents(CurrentDisplayType.GetName());
}

// Drops the offer pointers held by the list, its pairs and its models. The pairs and items
// themselves stay, so indices remain valid; code that walks the pairs has to expect a null Offer.
void ShopDisplayComponent::OnPromotionSystemCleared() {
    CurrentOffer = nullptr;
    registeredOffers.clear();
    for (auto& [type, pairs] : offerTemplatePairListDictionary) {
        for (OfferTemplatePair& pair : pairs) pair.Offer = nullptr;
    }
    if (Data) {
        for (const auto& model : *Data) model->ReleaseOffers();
    }
}

void ShopDisplayComponent::UpdateCurrentOfferAndDisplayType(PS::Offer& offer, PS::DisplayType displayType) {
    CurrentOffer = &offer;
    CurrentDisplayType = displayType;
}

void ShopDisplayComponent::StartFadeIn(Platform::Enumerator fade) {
    // An inactive list drops the fade instead of keeping it for later.
    if (!IsActiveAndEnabled()) return;
    StartCoroutine(std::move(fade));
}

// ---- collecting and loading ------------------------------------------------------

ShopDisplayComponent::PairList* ShopDisplayComponent::PairsOf(PS::DisplayType displayType) {
    for (auto& [type, pairs] : offerTemplatePairListDictionary) {
        if (type == displayType) return &pairs;
    }
    return nullptr;
}

// Adds a pair for each offer that has a display of a given type, and returns the types that got
// their first pair in this call. For types 70 and 80, with offer A shown in both and B only in 80,
// the result is 70: A and 80: A, B, three processed pairs, and both types returned.
std::set<PS::DisplayType> ShopDisplayComponent::ProcessShopOffers(const std::vector<PS::DisplayType>& types) {
    std::set<PS::DisplayType> firstPairs;
    for (const PS::DisplayType type : types) {
        for (PS::Offer* offer : registeredOffers) {
            if (offer == nullptr || offer->GetDisplay(type) == nullptr) continue;
            // WaitForTemplatesToInitialize waits until as many pairs have received a layout.
            ++processedPairs;
            PairList* pairs = PairsOf(type);
            if (pairs == nullptr) {
                // New types go to the end, and AddPromoModelsToScrollView walks them in this
                // order, so the order of the types asked for here decides the order of the
                // sections on screen.
                pairs = &offerTemplatePairListDictionary.emplace_back(type, PairList{}).second;
                firstPairs.insert(type);
            }
            pairs->push_back({offer, {}});
        }
    }
    return firstPairs;
}

void ShopDisplayComponent::LoadShopTemplates() {
    Data = std::make_unique<ItemList>(*this);
    PS::DeliveryDelegate* delivery = PS::PromoManager::DeliveryDelegate();
    if (delivery == nullptr) {
        Platform::Log::Error("ShopDisplayComponent: no delivery hook to load the shop's layouts");
        // Nothing will answer without a delivery hook; the flag lets the wait started below come
        // to an end.
        errorOnTemplateInitialization = true;
    }
    // Copies of the requests: an answer within the call may not find the lists moved.
    struct Request {
        std::string campaign, offerId, layoutName;
        PS::DisplayType type;
    };
    std::vector<Request> requests;
    for (auto& [type, pairs] : offerTemplatePairListDictionary) {
        for (const OfferTemplatePair& pair : pairs) {
            const PS::PromotionDisplay* display =
                pair.Offer != nullptr ? pair.Offer->GetDisplay(type) : nullptr;
            if (display == nullptr) continue;
            const std::string campaign =
                pair.Offer->Config() ? pair.Offer->Config()->CampaignId() : std::string();
            requests.push_back({campaign, display->OfferId, display->DisplayName, display->DisplayType});
        }
    }
    if (delivery != nullptr) {
        // A layout can arrive after the list is gone. The callback holds a weak handle and drops
        // the answer in that case.
        Platform::Handle<ShopDisplayComponent> self(this);
        for (const Request& request : requests) {
            delivery->LoadLayoutForOffer(
                request.campaign, request.offerId, request.layoutName, request.type,
                [self](const std::any& layout, const std::string& offerId, PS::DisplayType type) {
                    if (ShopDisplayComponent* list = self.Get())
                        list->ReceivedLayoutObject(PS::LayoutTemplateFrom(layout), offerId, type);
                });
        }
    }
    // Started even when no request went out, because ShopTemplatesAreInitialized is set nowhere
    // but in this coroutine within this code.
    StartCoroutine(WaitForTemplatesToInitialize(Platform::Handle<ShopDisplayComponent>(this)));
}

// Makes one template object per layout and reuses it, so offers with the same layout share it. The
// list destroys these objects in OnDestroy.
Platform::GameObject* ShopDisplayComponent::TemplateObjectFor(const PS::LayoutTemplate& layoutTemplate) {
    for (const auto& [layout, object] : layoutTemplates) {
        if (layout == layoutTemplate) return object.Get();
    }
    PS::LayoutTemplate layout = layoutTemplate;
    // The builder captures its own copy of layout, which has to happen before layout is moved into
    // the cache below.
    Platform::GameObject* object = Platform::Prefab::MakeTemplate(
        layout->Name(), [layout](Platform::GameObject* parent) { return layout->Build(parent); });
    layoutTemplates.emplace_back(std::move(layout), Platform::Handle<Platform::GameObject>(object));
    return object;
}

void ShopDisplayComponent::ReceivedLayoutObject(const PS::LayoutTemplate& layoutTemplate,
                                                const std::string& offerId, PS::DisplayType displayType) {
    // One missing layout ends the wait for the whole list, not just for this pair. The pair keeps
    // an empty template, and building leaves its offer out.
    if (layoutTemplate == nullptr) {
        errorOnTemplateInitialization = true;
        return;
    }
    PairList* pairs = PairsOf(displayType);
    if (pairs == nullptr) return;
    // Answers carry only the offer id and the type. Pairs whose offer was cleared are passed over,
    // and an answer that fits no pair is dropped without being counted.
    auto pair = std::find_if(pairs->begin(), pairs->end(), [&](const OfferTemplatePair& candidate) {
        return candidate.Offer != nullptr && candidate.Offer->OfferId() == offerId;
    });
    if (pair == pairs->end()) return;
    Platform::GameObject* object = TemplateObjectFor(layoutTemplate);
    if (object == nullptr) {
        errorOnTemplateInitialization = true;
        return;
    }
    // A second answer for the same pair counts once, so the wait still ends.
    if (pair->Template.Get() == nullptr) ++receivedShopTemplates;
    pair->Template = Platform::Handle<Platform::GameObject>(object);
}

// Static and given a weak handle, because the list can be destroyed between two steps. The handle
// is therefore resolved again after each yield, and no list pointer is kept across one.
Platform::Enumerator ShopDisplayComponent::WaitForTemplatesToInitialize(
    Platform::Handle<ShopDisplayComponent> self) {
    while (true) {
        ShopDisplayComponent* list = self.Get();
        if (list == nullptr) co_return;
        if (list->errorOnTemplateInitialization) break;
        // With no pairs both counts are 0 and the wait ends on its first pass.
        if (list->receivedShopTemplates == list->processedPairs) {
            list->ShopTemplatesAreInitialized = true;
            co_return;
        }
        co_yield nullptr;
    }
    // After an error the list still becomes initialized, one step later, so the shop can be built
    // with the layouts that did arrive.
    co_yield nullptr;
    if (ShopDisplayComponent* list = self.Get()) list->ShopTemplatesAreInitialized = true;
}

// ---- building --------------------------------------------------------------------

void ShopDisplayComponent::Append(std::shared_ptr<ShopModel> model) {
    // LoadShopTemplates normally makes the list; this covers a build without it.
    if (!Data) Data = std::make_unique<ItemList>(*this);
    // ProcessSimpleLayoutSegment counts on the insert having gone through CollectItemsSizes by the
    // time this returns, since it reads the running lengths right afterwards.
    Data->InsertOneAtEnd(std::move(model));
}

// Runs step on the pairs from processed up to, but not including, end, and leaves the caller's
// processed at end. Each of these pairs must have an offer, as step takes it by reference;
// AddPromoModelsToScrollView filters out the others beforehand.
template <class Step>
void ShopDisplayComponent::ProcessSegment(PS::DisplayType displayType, PairList& pairs,
                                          std::int32_t& processed, std::int32_t end, Step&& step) {
    while (processed < end) {
        OfferTemplatePair& pair = pairs[static_cast<std::size_t>(processed)];
        PS::Offer* offer = pair.Offer;
        PS::PromotionDisplay* display = offer != nullptr ? offer->GetDisplay(displayType) : nullptr;
        step(pair, *offer);
        // Offers that keep their focus are counted as focused when the item is built, not when it
        // scrolls into view.
        if (display != nullptr && ShouldKeepInFocusIfDeactivatedWhileOnFocus(*display))
            offer->AddFocusedCountAndRegisterForDismissedEvent(displayType.GetName());
        ++processed;
    }
}

// Turns the pairs into items, section by section. Within a section the configured segments take
// offers from the front until none are left. Types without an entry in segments are skipped.
void ShopDisplayComponent::AddPromoModelsToScrollView(
    const std::map<PS::DisplayType, std::vector<SectionSegment>>& segments) {
    if (!Data) Data = std::make_unique<ItemList>(*this);
    const bool horizontal = IsHorizontal();
    const float spacing = parameters.contentSpacing;
    // The leading padding goes in first, so that the first background's inset already starts
    // behind it.
    shopLength += parameters.contentPaddingStart;

    for (auto& [type, allPairs] : offerTemplatePairListDictionary) {
        auto configured = segments.find(type);
        if (configured == segments.end()) continue;
        // A section can be placed only once; building it again needs its entry in
        // sectionsInformation gone first.
        if (sectionsInformation.contains(type)) {
            throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              std::to_string(type.LayoutType()));
        }
        SegmentInformationMap& sectionInformation = sectionsInformation[type];

        // An offer card cannot be made without its layout: such offers are left out.
        PairList pairs;
        for (const OfferTemplatePair& pair : allPairs) {
            if (pair.Offer == nullptr) continue;
            if (pair.Template.Get() == nullptr) {
                Platform::Log::Warning("ShopDisplayComponent: the layout of offer '" + pair.Offer->OfferId() +
                                       "' for display type " + type.GetName() +
                                       " did not load; the offer is left out of the shop");
                continue;
            }
            pairs.push_back(pair);
        }

        const auto count = static_cast<std::int32_t>(pairs.size());
        std::int32_t processed = 0;
        const std::vector<SectionSegment>& sectionSegments = configured->second;
        for (std::size_t i = 0; i < sectionSegments.size(); ++i) {
            const SectionSegment& segment = sectionSegments[i];
            const auto segmentId = static_cast<std::int32_t>(i);
            // With 5 offers and card counts 2, 10, the first segment ends at 2 and the second at
            // 5, because 2 + 10 passes the count. A negative count goes straight to 5.
            const std::int32_t end = segment.cardCount < 0 || processed + segment.cardCount >= count
                                         ? count
                                         : processed + segment.cardCount;
            // Stopping here, rather than skipping ahead, means no empty segment is recorded and
            // the keys run from "0" without gaps. RedirectToShopSection relies on that when it
            // uses a segment index as a position.
            if (end == processed) break;
            // The item count is read before the segment appends anything, so it is the index of
            // its first item, which is the leading padding item when there is a background.
            SegmentInformation& information = sectionInformation.Add(
                std::to_string(segmentId), SegmentInformation(end - processed, Data->Count()));
            if (segment.segmentTypeLayout == SegmentTypeLayout::Simple) {
                ProcessSimpleLayoutSegment(type, segment, segmentId, information, pairs, processed, end);
            } else {
                std::vector<Platform::Handle<Platform::GameObject>> templates;
                std::vector<PS::Offer*> offers;
                // A grid becomes a single item, however many offers it holds; the step only
                // gathers them, and the focus counting is the same as for cards.
                ProcessSegment(type, pairs, processed, end, [&](OfferTemplatePair& pair, PS::Offer& offer) {
                    templates.push_back(pair.Template);
                    offers.push_back(&offer);
                });
                Append(std::make_shared<GridLayoutModel>(segment.layoutTemplate, type, segmentId, horizontal,
                                                         std::move(templates), std::move(offers)));
            }
            // The separator carries this segment's id but is not in NumberPromotions. Two cards
            // with a background and a separator take five items: padding, card, card, padding,
            // separator.
            if (segment.Separator() != nullptr) {
                Append(std::make_shared<SeparatorModel>(segment.separator, type, segmentId, horizontal));
            }
        }
    }
    // Each item added its length plus one spacing, so one spacing is too many at the end. Items of
    // 100 and 200 with spacing 10 and paddings 20 and 30 give 20 + 110 + 210 + 30 - 10 = 360.
    shopLength += parameters.contentPaddingEnd - spacing;
}

void ShopDisplayComponent::ProcessSimpleLayoutSegment(PS::DisplayType displayType,
                                                      const SectionSegment& segment, std::int32_t segmentId,
                                                      SegmentInformation& information, PairList& pairs,
                                                      std::int32_t& processed, std::int32_t end) {
    const bool horizontal = IsHorizontal();
    const float spacing = parameters.contentSpacing;
    SegmentBackground* background = nullptr;
    if (segment.LayoutTemplate() != nullptr) {
        Platform::GameObject* object = Platform::Prefab::Instantiate(segment.LayoutTemplate(), Viewport());
        // First among the viewport's children, so it is drawn behind the items.
        object->SetAsFirstSibling();
        // Reset before the leading padding item is appended, so that the total covers this segment
        // alone.
        currentBackgroundLength = 0;
        information.SegmentBackground = std::make_unique<SegmentBackground>(*object, horizontal);
        background = information.SegmentBackground.get();
        // At this point shopLength is the distance from the list's start to this segment, cut to a
        // whole number. The position is not updated yet because the length is still unknown.
        background->UpdateInset(static_cast<int>(shopLength), false);
        const Platform::RectOffset padding = background->GetDecoratorPadding();
        // The list puts a spacing after each item, so the padding item is made shorter by that
        // much. A padding of 30 with spacing 10 gives an item of 20, and the first card starts 30
        // in.
        Append(std::make_shared<SimpleLayoutBackgroundPaddingModel>(
            backgroundPaddingObject, displayType, segmentId, horizontal,
            (horizontal ? padding.left : padding.top) - spacing));
    }
    ProcessSegment(displayType, pairs, processed, end, [&](OfferTemplatePair& pair, PS::Offer& offer) {
        Append(
            std::make_shared<SimpleLayoutModel>(pair.Template, displayType, segmentId, horizontal, &offer));
    });
    if (background != nullptr) {
        const Platform::RectOffset padding = background->GetDecoratorPadding();
        Append(std::make_shared<SimpleLayoutBackgroundPaddingModel>(
            backgroundPaddingObject, displayType, segmentId, horizontal,
            (horizontal ? padding.right : padding.bottom) - spacing));
        // Takes off the spacing after the last item, which lies outside the background. Paddings
        // 30 and 40, two cards of 100 and spacing 10 add up to 30 + 110 + 110 + 40 = 290, which
        // leaves 280.
        currentBackgroundLength -= spacing;
        background->UpdateLength(currentBackgroundLength, true);
        // Placed now with its final size; from here on it follows the scroll events.
        background->UpdateInset(0, true);
    }
}

void ShopDisplayComponent::CollectItemsSizes(Platform::ItemCountChangeMode changeMode, int count,
                                             int indexIfInsertingOrRemoving,
                                             Platform::ItemsSizes& itemsSizes) {
    // An index of -1 names no place where items were inserted or removed, so there is nothing to
    // measure.
    if (indexIfInsertingOrRemoving == -1) return;
    // The base runs first, so the lengths set below are the ones that remain.
    ScrollViewAdapter::CollectItemsSizes(changeMode, count, indexIfInsertingOrRemoving, itemsSizes);
    if (changeMode == Platform::ItemCountChangeMode::Remove || !Data) return;
    for (int index = indexIfInsertingOrRemoving; index < indexIfInsertingOrRemoving + count; ++index) {
        // The new models must already be in Data at these indices when the sizes are collected.
        const ShopModel& model = *(*Data)[index];
        const float length = model.GetTemplateLength();
        itemsSizes.Set(index, length);
        shopLength += length + parameters.contentSpacing;
        // A separator stands after a segment, off its background, so it counts only towards the
        // whole list.
        if (dynamic_cast<const SeparatorModel*>(&model) == nullptr)
            currentBackgroundLength += length + parameters.contentSpacing;
    }
}

// ---- views holders ---------------------------------------------------------------

std::unique_ptr<ShopViewsHolder> ShopDisplayComponent::CreateViewsHolder(int itemIndex) {
    const std::shared_ptr<ShopModel>& model = (*Data)[itemIndex];
    std::unique_ptr<ShopViewsHolder> holder;
    // The model's kind picks the holder. The last branch takes whatever is left, so a new kind of
    // model needs its own branch above it.
    if (dynamic_cast<SimpleLayoutModel*>(model.get()) != nullptr) {
        holder = std::make_unique<SimpleLayoutViewsHolder>(*this);
    } else if (auto grid = std::dynamic_pointer_cast<GridLayoutModel>(model)) {
        holder = std::make_unique<GridLayoutViewsHolder>(*this, std::move(grid));
    } else if (dynamic_cast<SeparatorModel*>(model.get()) != nullptr) {
        holder = std::make_unique<SeparatorViewsHolder>();
    } else {
        holder = std::make_unique<SimpleLayoutBackgroundPaddingViewsHolder>();
    }
    Platform::GameObject* itemTemplate = model->Template.Get();
    // Covers a template that was never set as well as one that has been destroyed since the item
    // was added.
    if (itemTemplate == nullptr) {
        throw Platform::InvalidOperationException("ShopDisplayComponent: the item " +
                                                  std::to_string(itemIndex) +
                                                  " has no template to make its views from");
    }
    holder->Init(*itemTemplate, *Content(), itemIndex, true, true);
    return holder;
}

void ShopDisplayComponent::UpdateViewsHolder(ShopViewsHolder& newOrRecycled) {
    // The model is looked up by the holder's present index, because a recycled holder may have
    // shown another item before.
    newOrRecycled.UpdateViewsHolder((*Data)[newOrRecycled.ItemIndex()]);
}

bool ShopDisplayComponent::IsRecyclable(ShopViewsHolder& potentiallyRecyclable,
                                        int indexOfItemThatWillBecomeVisible,
                                        double heightOfItemThatWillBecomeVisible) {
    (void)heightOfItemThatWillBecomeVisible;
    // Keeps a holder from being reused for a kind of item it cannot show, such as a card's holder
    // for a separator.
    return potentiallyRecyclable.CanPresentModelType(*(*Data)[indexOfItemThatWillBecomeVisible]);
}

// ---- redirect and focus ----------------------------------------------------------

void ShopDisplayComponent::RedirectToShopSection(std::optional<PS::DisplayType> displayType,
                                                 std::int32_t segmentId, PS::Offer* offer, bool skipAnimation,
                                                 float duration) {
    // Finds the first item of the wanted section or segment, then chooses a target item with an
    // offset in the viewport and a pivot within the item. Without a type the list's first display
    // type is used.
    if (!displayType) {
        if (displayTypes.empty()) return;
        displayType = displayTypes.front();
    }
    const PS::DisplayType type = *displayType;
    auto section = sectionsInformation.find(type);
    // A section that was not placed, or has no segments left, makes the redirect do nothing.
    if (section == sectionsInformation.end() || section->second.Empty() || !Data || Data->Count() == 0)
        return;
    const SegmentInformationMap& segmentsOfSection = section->second;

    const bool wholeSection = segmentId < 0;
    // An index past the end goes to the last segment: 7 in a section of three becomes 2.
    const int position = wholeSection ? 0 : std::min(segmentId, segmentsOfSection.Count() - 1);
    const auto& [key, information] = segmentsOfSection.At(position);
    // Kept within the list, as the lookups below index Data directly.
    const int start = std::clamp(information.StartingIndex, 0, Data->Count() - 1);
    // The id is read from the item found, not from the argument, which may have been cut down
    // above.
    const std::int32_t blockSegment = (*Data)[start]->SegmentId;
    auto inBlock = [&](int index) {
        const ShopModel& model = *(*Data)[index];
        return model.DisplayType == type && (wholeSection || model.SegmentId == blockSegment);
    };

    int target = start;
    float offset = 0;
    float pivot = 0;
    if (offer != nullptr) {
        target = 0;
        // Looks for a single card showing this offer, from the section's start on. Offset and
        // pivot of 0.5 then line up the card's middle with the viewport's middle.
        for (int index = start; index < Data->Count(); ++index) {
            const auto* card = dynamic_cast<const SimpleLayoutModel*>((*Data)[index].get());
            if (card != nullptr && card->Offer == offer) {
                target = index;
                break;
            }
        }
        offset = 0.5f;
        pivot = 0.5f;
    } else {
        float sum = 0;
        for (int index = start; index < Data->Count() && inBlock(index); ++index) sum += ItemSize(index);
        // A block shorter than the viewport is centred; a longer one keeps offset and pivot 0 and
        // starts at the viewport's start.
        if (sum < ViewportSize()) {
            const float half = sum / 2;
            float total = 0;
            for (int index = start; index < Data->Count() && inBlock(index); ++index) {
                const float length = ItemSize(index);
                total += length;
                target = index;
                if (total > half) {
                    // The pivot is the point of this item where the block's middle falls. For
                    // lengths 100 and 300 the middle is at 200, the second item brings the total
                    // to 400, and the pivot is (300 - 200) / 300, a third of the way in.
                    pivot = length > 0 ? (length - (total - half)) / length : 0;
                    break;
                }
            }
            offset = 0.5f;
        }
    }

    // A jump leaves focusedDisplayTypeTab alone, so the next CalculateCurrentSection notices the
    // new section and raises the event.
    if (skipAnimation) {
        ScrollTo(target, offset, pivot);
        return;
    }
    // Set ahead of the animation, so that arriving at this section does not raise
    // OnFocusedSectionChanged again.
    focusedDisplayTypeTab = type;
    SmoothScrollTo(target, duration, offset, pivot, nullptr, true);
}

void ShopDisplayComponent::CalculateCurrentSection(float normalizedViewportOffsetForSectionUpdate) {
    // Sections that merely pass by during an animated scroll must not take the focus.
    if (IsAnimating() || !Data) return;
    // The vertical axis runs the other way, so an offset of 0.25 becomes 0.75.
    const float point = IsHorizontal() ? normalizedViewportOffsetForSectionUpdate
                                       : 1 - normalizedViewportOffsetForSectionUpdate;
    auto* holder = static_cast<ShopViewsHolder*>(GetViewsHolderClosestToViewportPoint(point, 0));
    if (holder == nullptr || holder->ShopModel == nullptr) return;
    const PS::DisplayType type = holder->ShopModel->DisplayType;
    // The event is raised only on a change, however often this is called while scrolling.
    if (type == focusedDisplayTypeTab) return;
    focusedDisplayTypeTab = type;
    OnFocusedSectionChanged.Raise(type);
}

// ---- life ------------------------------------------------------------------------

void ShopDisplayComponent::Awake() {
    // Climbs from this object through its parents and stops at the nearest canvas; canvas stays
    // empty if there is none.
    for (Platform::GameObject* node = GetGameObject(); node != nullptr && canvas.Get() == nullptr;
         node = node->Parent()) {
        canvas = Platform::Handle<Platform::Canvas>(node->GetComponent<Platform::Canvas>());
    }
    // Only a horizontal list reaches the screen's left and right edges with its ends. On a screen
    // 2400 wide with a safe area from 100 to 2300, both paddings grow by 100.
    if (IsHorizontal()) {
        const Platform::Rect safeArea = Platform::Screen::SafeArea();
        parameters.contentPaddingStart += std::trunc(safeArea.x);
        parameters.contentPaddingEnd +=
            std::trunc(static_cast<float>(Platform::Screen::Width()) - (safeArea.x + safeArea.width));
    }
    // Comes last, so the base starts with the canvas and the paddings already in place.
    ScrollViewAdapter::Awake();
}

void ShopDisplayComponent::OnEnable() {
    ScrollViewAdapter::OnEnable();
    PS::PromotionComponentRegistry::Add(this);
    PS::PromoManager::RegisterDisplayComponent(*this);
}

void ShopDisplayComponent::OnDisable() {
    // Undoes OnEnable in the reverse order, leaving the promotion system before the base is
    // disabled.
    PS::PromoManager::UnregisterDisplayComponent(*this);
    PS::PromotionComponentRegistry::Remove(this);
    ScrollViewAdapter::OnDisable();
}

void ShopDisplayComponent::OnDestroy() {
    ScrollViewAdapter::OnDestroy();
    if (Data) {
        for (const auto& model : *Data) model->UnloadAssets();
    }
    // Needs CurrentOffer to be still set, as the dismissal is sent through it.
    CloseDisplay();
    // The cache holds weak handles, so the template objects have to be destroyed explicitly before
    // it is cleared.
    for (const auto& [layout, object] : layoutTemplates) Platform::Object::Destroy(object.Get());
    layoutTemplates.clear();
    PS::PromotionComponentRegistry::Remove(this);
}

}  // namespace Orvex::Shop
