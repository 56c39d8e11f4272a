/*
 * Runs one highlight at a time through a chain of steps: ActivateHighlight clears the old one and
 * requests an overlay, the completion callback hands the instance to OnOverlayLoaded, and that
 * attaches it, then calls ShowMask before ShowHand. Work that finishes later, such as a load or
 * tween, carries the value `activation` had when it began and is dropped if the counter has moved.
 * The caller's OnComplete may start or stop a highlight from inside these steps, so
 * OnOverlayLoaded checks the counter after each. LateUpdate then keeps the shown parts on the
 * target.
 */
#include "tutorial/HighlightManager.h"

#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/WorldPosition.h"
#include "tutorial/HighlightSoftMask.h"
#include "windowscore/CopyRectTransform.h"

namespace Corvalis::Tutorial {

namespace {

using Orvex::AddressedAssets::ZQAddressedAssets;

constexpr const char* LogTag = "[HighlightManager] ";

// The bundled resource naming the overlay template's addressed key:
//   {"type": "HighlightOverlayReference", "data": {"templateKey": "<key>"}}
class HighlightOverlayReference final : public Platform::Asset {
public:
    static constexpr const char* DataTypeName = "HighlightOverlayReference";
    std::string templateKey;
};

// Both OnAwake and Catalog call this, in either order, so the once flag keeps the type from being
// registered twice. The loader returns null for a missing, non-text or empty key, so a reference
// that does load has a usable key.
void RegisterOverlayReferenceType() {
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Resources::RegisterDataType(
            HighlightOverlayReference::DataTypeName,
            [](const nlohmann::json& data) -> std::unique_ptr<Platform::Asset> {
                auto key = data.find("templateKey");
                if (key == data.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
                    Platform::Log::Error(std::string(LogTag) + "The resource " +
                                         HighlightOverlayReference::DataTypeName +
                                         " needs a non-empty text \"templateKey\".");
                    return nullptr;
                }
                auto reference = std::make_unique<HighlightOverlayReference>();
                reference->templateKey = key->get<std::string>();
                return reference;
            });
    });
}

// Offers the instance to asset addressing first and destroys the node directly only when
// ReleaseInstance returns false. Null is accepted because a stale load that failed has no instance
// to hand over.
void DestroyOverlay(Platform::GameObject* overlay) {
    if (overlay == nullptr) return;
    if (!ZQAddressedAssets::ReleaseInstance(overlay)) Platform::Object::Destroy(overlay);
}

// The world point of the target plus `offset` in x and y, for `node` (z
// stays where the node is).
void Place(Platform::GameObject& node, const Platform::GameObject& target, Platform::Vector2 offset) {
    // With a target centre of (3, 2), an offset of (1, -1) and a node at z 5, the node goes to (4,
    // 1, 5).
    const Platform::Vector3 anchor = Platform::RectCentreWorldPoint(target);
    const float z = node.WorldPosition().z;
    node.SetWorldPosition({anchor.x + offset.x, anchor.y + offset.y, z});
}

}  // namespace

void HighlightManager::OnAwake() {
    // A key that is already set wins, and the bundled resource is then not read.
    if (!highlightOverlayTemplate.empty()) return;
    RegisterOverlayReferenceType();
    if (auto* reference = Platform::Resources::Load<HighlightOverlayReference>(OverlayReferenceResource)) {
        highlightOverlayTemplate = reference->templateKey;
    } else {
        Platform::Log::Error(std::string(LogTag) + "The bundled resource " + OverlayReferenceResource +
                             " is missing: highlights cannot show.");
    }
}

void HighlightManager::ActivateHighlight(HighlightInfo info) {
    highlightInfo = std::move(info);
    DeactivateHighlight();
    // Read after DeactivateHighlight, which raises the counter: if it stood at 4, it is 5 now and
    // this load belongs to 5. A ticket read earlier would make the load look stale on arrival.
    const std::uint64_t ticket = activation;
    if (highlightOverlayTemplate.empty()) {
        Platform::Log::Error(std::string(LogTag) + "No overlay template is set: the highlight is not shown.");
        return;
    }
    using Loaded = Platform::Assets::AsyncOperation<Platform::Handle<Platform::GameObject>>;
    auto instantiation = ZQAddressedAssets::InstantiateAsync(highlightOverlayTemplate, nullptr, false, true);
    // A weak handle, since the manager may be destroyed while the load runs; the callback must
    // then still dispose of the instance without touching any member.
    const Platform::Handle<HighlightManager> self(this);
    const std::string key = highlightOverlayTemplate;
    // Stored before Completed is attached: the callback can run within this call and must find the
    // entry to erase, or the list would keep a finished operation.
    pendingLoads.push_back(instantiation);
    const Platform::Assets::OperationHandle pending = instantiation;
    instantiation.Completed([self, ticket, key, pending](Platform::Assets::AsyncOperationBase& done) {
        HighlightManager* manager = self.Get();
        if (manager != nullptr) std::erase(manager->pendingLoads, pending);
        Platform::GameObject* instance = nullptr;
        if (done.Status() == Platform::Assets::AsyncOperationStatus::Succeeded) {
            instance = static_cast<Loaded&>(done).Result().Get();
        }
        if (manager == nullptr || manager->activation != ticket) {
            // A later activation or a deactivation came first: only the
            // latest highlight shows.
            DestroyOverlay(instance);
            return;
        }
        if (instance == nullptr) {
            std::string reason = "it built nothing";
            if (std::exception_ptr error = done.OperationException()) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    reason = e.what();
                } catch (...) {
                    reason = "unknown error";
                }
            }
            Platform::Log::Error(std::string(LogTag) + "The overlay " + key + " did not load: " + reason);
            ZQAddressedAssets::Release(pending);
            return;
        }
        manager->OnOverlayLoaded(instance);
    });
}

// Takes over an instance whose ticket is current. An overlay without the component is destroyed
// and the highlight ends there, with isHighlightActive still false and OnComplete not called.
void HighlightManager::OnOverlayLoaded(Platform::GameObject* instance) {
    auto* overlay = instance->GetComponent<HighlightSoftMask>();
    if (overlay == nullptr) {
        Platform::Log::Error(std::string(LogTag) + "The overlay " + highlightOverlayTemplate +
                             " has no HighlightSoftMask on its root.");
        DestroyOverlay(instance);
        return;
    }
    Platform::GameObject* target = highlightInfo.TargetTransform.Get();
    Platform::Canvas* canvas = Platform::NearestCanvas(target);
    Platform::GameObject* parent = canvas != nullptr ? canvas->GetGameObject() : target;

    // Set before ShowMask and ShowHand, which read it without a null check.
    highlightSoftMask = Platform::Handle<HighlightSoftMask>(overlay);
    if (parent != nullptr) {
        instance->SetLayerRecursively(parent->Layer());
        instance->SetParent(parent, true);
        instance->SetAsLastSibling();
    }
    if (Platform::RectTransform* rect = overlay->RectTransform()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {static_cast<float>(Platform::Screen::Width()),
                           static_cast<float>(Platform::Screen::Height())};
    }
    instance->SetLocalScale({1, 1, 1});
    if (canvas != nullptr) instance->SetLocalPosition({0, 0, 0});

    const std::uint64_t ticket = activation;
    ShowMask();
    // If OnComplete ran inside ShowMask and changed the highlight, highlightSoftMask no longer
    // holds this overlay. Going on would put the hand on another overlay, or on none, and mark a
    // stopped highlight as active.
    if (activation != ticket) return;  // OnComplete moved on to another highlight
    ShowHand();
    if (activation != ticket) return;
    isHighlightActive = true;
}

void HighlightManager::ShowMask() {
    if (!highlightInfo.MaskInfo) return;
    HighlightSoftMask* overlay = highlightSoftMask.Get();
    Platform::RectTransform* mask = overlay->SoftMaskRectTransform();
    if (mask == nullptr) {
        Platform::Log::Error(std::string(LogTag) + "The overlay has no soft mask: the hole is not shown.");
        return;
    }
    const HighlightMaskInfo maskInfo = *highlightInfo.MaskInfo;
    mask->GetGameObject()->SetActive(true);
    if (Platform::GameObject* target = highlightInfo.TargetTransform.Get()) {
        Place(*mask->GetGameObject(), *target, maskInfo.PositionOffset);
    }
    const Platform::Handle<UI::CopyRectTransform> copier(overlay->RectCopier());
    // Only an exact 0 skips the tween. The frame is adjusted before OnComplete runs, since that
    // callback may destroy the overlay.
    if (maskInfo.TransitionDuration == 0) {
        mask->sizeDelta = maskInfo.HighlightSize;
        if (UI::CopyRectTransform* follower = copier.Get()) follower->AdjustRect();
        RunOnComplete();
        return;
    }
    mask->sizeDelta = softMaskStartingSizeDelta;
    const Platform::Handle<Platform::RectTransform> maskHandle(mask);
    const Platform::Handle<HighlightManager> self(this);
    const std::uint64_t ticket = activation;
    // Each step sets the size and then lays the frame over it. With a linear ease from 1920 x 1080
    // to 200 x 100, the halfway size is 1060 x 590. The handles let a step find out that the mask
    // or the copier is gone.
    Platform::Tween* tween =
        Platform::Tween::To(*mask->GetGameObject(), softMaskStartingSizeDelta, maskInfo.HighlightSize,
                            maskInfo.TransitionDuration, [maskHandle, copier](Platform::Vector2 size) {
                                Platform::RectTransform* rect = maskHandle.Get();
                                if (rect == nullptr) return;
                                rect->sizeDelta = size;
                                if (UI::CopyRectTransform* follower = copier.Get()) follower->AdjustRect();
                            });
    tween->SetEase(maskInfo.TransitionEase).SetUnscaled(true).SetTarget(mask).OnComplete([self, ticket] {
        HighlightManager* manager = self.Get();
        // The ticket check keeps the tween of an earlier highlight from running the OnComplete of
        // the info stored now.
        if (manager != nullptr && manager->activation == ticket) manager->RunOnComplete();
    });
    animateTweener = Platform::Handle<Platform::Tween>(tween);
}

void HighlightManager::ShowHand() {
    if (!highlightInfo.HandInfo) return;
    const HighlightHandInfo handInfo = *highlightInfo.HandInfo;
    Platform::RectTransform* hand = highlightSoftMask.Get()->HandRectTransform();
    if (hand == nullptr) {
        Platform::Log::Error(std::string(LogTag) + "The overlay has no hand: the hand is not shown.");
    } else {
        Platform::GameObject* node = hand->GetGameObject();
        if (Platform::GameObject* target = highlightInfo.TargetTransform.Get()) {
            Place(*node, *target, handInfo.PositionOffset);
        }
        node->SetActive(true);
        node->SetLocalEulerAngles(handInfo.HandEulerAngles);
    }
    // Reached even when the overlay has no hand, so whoever waits for OnComplete still goes on.
    // With a mask the call belongs to ShowMask or its tween, and making it here too would run it
    // twice.
    if (!highlightInfo.MaskInfo) RunOnComplete();
}

void HighlightManager::RunOnComplete() {
    // A copy: the callback may start another highlight, which replaces the info.
    std::function<void()> onComplete = highlightInfo.OnComplete;
    if (onComplete) onComplete();
}

void HighlightManager::DeactivateHighlight() {
    isHighlightActive = false;
    // Raised even when nothing is shown, since a load may be on its way: one started at 5 finds 6
    // on arrival and is destroyed. highlightInfo is kept, so CurrentInfo still gives the last one.
    ++activation;
    if (Platform::Tween* tween = animateTweener.Get(); tween != nullptr && tween->IsPlaying())
        tween->Kill(false);
    animateTweener = {};
    if (HighlightSoftMask* overlay = highlightSoftMask.Get()) DestroyOverlay(overlay->GetGameObject());
    highlightSoftMask = {};
}

void HighlightManager::PlaceHighlight() {
    HighlightSoftMask* overlay = highlightSoftMask.Get();
    Platform::GameObject* target = highlightInfo.TargetTransform.Get();
    // With the target gone, an overlay that still exists keeps its parts at their last place until
    // the highlight is deactivated.
    if (overlay == nullptr || target == nullptr) return;
    if (highlightInfo.MaskInfo) {
        if (Platform::RectTransform* mask = overlay->SoftMaskRectTransform()) {
            Place(*mask->GetGameObject(), *target, highlightInfo.MaskInfo->PositionOffset);
            // The frame goes with the hole it lies over.
            if (UI::CopyRectTransform* copier = overlay->RectCopier()) copier->AdjustRect();
        }
    }
    if (highlightInfo.HandInfo) {
        if (Platform::RectTransform* hand = overlay->HandRectTransform()) {
            Place(*hand->GetGameObject(), *target, highlightInfo.HandInfo->PositionOffset);
        }
    }
}

void HighlightManager::LateUpdate() {
    if (isHighlightActive) PlaceHighlight();
}

// Without this the overlay, which sits under the target's canvas, could stay on screen after the
// manager is gone.
void HighlightManager::OnDestroy() { DeactivateHighlight(); }

std::shared_ptr<Platform::Assets::ContentCatalogData> HighlightManager::Catalog(const std::string& key) {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    // The bundled resource's type too, so that a program's resources read
    // before the first highlight find it.
    RegisterOverlayReferenceType();
    // The template is registered once, while each call builds a new catalog, so several keys can
    // address the same template.
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Assets::NodeTemplates::Register(OverlayTemplateName, &HighlightSoftMask::BuildTemplate);
    });
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    catalog->AddEntry({key}, std::make_shared<Platform::Assets::ResourceLocation>(
                                 key, OverlayTemplateName, NodeTemplateProvider::Id, NodeTemplate::TypeName));
    return catalog;
}

void HighlightManager::InstallCatalog(const std::string& key) {
    auto& assets = ZQAddressedAssets::System();
    // Initialisation is requested before the catalog is added. Both operation handles are released
    // at once, since nothing here reads their results.
    if (!assets.IsInitialized()) assets.Release(assets.InitializeAsync());
    assets.Release(assets.InitializeCatalog(Catalog(key)));
}

}  // namespace Corvalis::Tutorial
