/*
 * Builds the offer layouts as node trees and makes them available to asset addressing as
 * templates. The table in Builders() drives the rest: Keys() lists its addresses, while Catalog()
 * registers its functions under template names and returns entries pointing at those names. When a
 * copy is built, a Layout gathers the pieces one by one, then Finish() hands their bindings to the
 * promo set and injects the tree. InstallCatalog() stores the container that Finish() reads, so
 * copies built later follow the most recent call.
 */
#include "app/views/PromoLayoutTemplates.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

#include "app/install/GameInstaller.h"
#include "app/views/GachaPackModelComponent.h"
#include "commerce/ads/AdsMenuTemplates.h"
#include "commerce/promo/ProductSpriteComponent.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "promo/displays/ActionComponent.h"
#include "promo/displays/ProductTextComponent.h"
#include "promo/displays/PromoSetComponent.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Corvalis::Views {

namespace {

using Platform::GameObject;
namespace PS = Orvex::PromoSystem;

// The container later copies are injected from (set by InstallCatalog);
// null: the game installer's kept one.
std::atomic<Platform::DiContainer*> layoutContainer{nullptr};

// The product texts' operations.
constexpr std::int32_t PriceText = 0;
constexpr std::int32_t TransactionDescriptionText = 1;
constexpr std::int32_t AmountAndDescriptionText = 6;

// Registration and catalog entries both take the name from here, which keeps them matching:
// "Promo/ShopOfferRow" becomes "PromoLayoutTemplates.Promo/ShopOfferRow" on both sides.
std::string TemplateName(const std::string& key) { return "PromoLayoutTemplates." + key; }

// One layout under construction: its root, its promo set and the bindings
// each set key gathers.
class Layout {
public:
    // The key doubles as the root node's name. The promo set is added empty here and stays so
    // until Finish(), because the bindings are gathered in bindings_ first.
    Layout(const std::string& key, GameObject* parent, Platform::Vector2 size) {
        root_ = GameObject::Create(key);
        root_->SetParent(parent);
        root_->AddComponent<Platform::RectTransform>()->sizeDelta = size;
        root_->AddComponent<Platform::CanvasGroup>();
        set_ = root_->AddComponent<PS::PromoSetComponent>();
    }

    // Lets a builder hang pieces made elsewhere under the root before Finish() runs.
    [[nodiscard]] GameObject& Root() const noexcept { return *root_; }

    // A product text of `operation` on its own node, given the set's
    // transaction and (with `byProduct`) its product.
    void Text(const char* name, std::int32_t operation, bool byProduct = false) {
        GameObject* node = Platform::Prefab::CreateChild(*root_, name);
        node->AddComponent<Platform::RichText>();
        auto* text = node->AddComponent<PS::ProductTextroComponent>();
        text->operation = operation;
        // The text is always bound to the transaction. With `byProduct` the same component is
        // bound a second time under the product key, so it receives both ids through two separate
        // setters.
        Bind(PromoLayoutTemplates::TransactionSet, "SetTransactionId", text);
        if (byProduct) Bind(PromoLayoutTemplates::ProductSet, "SetProductId", text);
    }
    // The product's picture, given the set's product.
    void Icon() {
        GameObject* node = Platform::Prefab::CreateChild(*root_, "Icon");
        node->AddComponent<Platform::Image>();
        Bind(PromoLayoutTemplates::ProductSet, "SetProductId",
             node->AddComponent<Corvalis::Promo::ProductSpriteComponent>());
    }
    // The card pack's model, given the set's pack.
    void PackModel() {
        GameObject* node = Platform::Prefab::CreateChild(*root_, "PackModel");
        node->AddComponent<Platform::RectTransform>();
        Bind(PromoLayoutTemplates::PackSet, "SetGachaId", node->AddComponent<GachaPackModelComponent>());
    }
    // A button running the offer's action `actionId`.
    void Action(const char* name, const char* actionId) {
        // Makes no binding: the action id is fixed while building, so none of the set's keys has
        // to supply it.
        GameObject* node = Platform::Prefab::CreateChild(*root_, name);
        node->AddComponent<Platform::RectTransform>();
        node->AddComponent<Platform::Image>();
        node->AddComponent<Platform::Button>();
        node->AddComponent<PS::ActionComponent>()->actionId = actionId;
    }

    // The set's bindings, the copy injected; the root.
    GameObject* Finish() {
        // Moving the lists out leaves bindings_ with emptied entries, so this must be the last
        // call on a layout, after every piece has been added.
        for (auto& [key, bindings] : bindings_) set_->promoSetDictionary.Add(key, std::move(bindings));
        // Read anew for each copy, not once at registration, so a container stored by a later
        // InstallCatalog() applies to the copies built after it.
        Platform::DiContainer* container = layoutContainer.load();
        if (container == nullptr) container = Install::GameInstaller::TryMainContainer();
        // Injection comes after the pieces are in place, so their components already exist. With
        // no container from either source, the copy is returned uninjected.
        if (container != nullptr) container->InjectGameObject(*root_);
        return root_;
    }

private:
    // Keeps one list per set key, in the order the keys are first used. For the gems counter,
    // "transaction_id" gathers Amount and Price, while "product_id" gathers Amount and Icon. The
    // linear search is enough for the three keys used here.
    void Bind(const std::string& key, const char* method, Platform::Object* target) {
        for (auto& [known, bindings] : bindings_) {
            if (known == key) {
                bindings.wrappedList.push_back({method, Platform::Handle<Platform::Object>(target)});
                return;
            }
        }
        PS::ListSetNodeInformationWrapper bindings;
        bindings.wrappedList.push_back({method, Platform::Handle<Platform::Object>(target)});
        bindings_.emplace_back(key, std::move(bindings));
    }

    // Neither pointer is deleted by this class; the tree lives on after the Layout goes out of
    // scope, and Finish() returns its root.
    GameObject* root_ = nullptr;
    PS::PromoSetComponent* set_ = nullptr;
    std::vector<std::pair<std::string, PS::ListSetNodeInformationWrapper>> bindings_;
};

// Uses all three set keys: the texts hang on the transaction, the icon on the product and the
// model on the pack.
GameObject* BuildShopOfferRow(GameObject* parent) {
    Layout layout(PromoLayoutTemplates::ShopOfferRowKey, parent, {1000, 300});
    layout.Text("Title", TransactionDescriptionText);
    layout.Text("Price", PriceText);
    layout.Icon();
    layout.PackModel();
    layout.Action("BuyButton", "buy");
    return layout.Finish();
}

GameObject* BuildShopGemsCounter(GameObject* parent) {
    Layout layout(PromoLayoutTemplates::ShopGemsCounterKey, parent, {300, 400});
    layout.Text("Amount", AmountAndDescriptionText, true);
    layout.Text("Price", PriceText);
    layout.Icon();
    layout.Action("BuyButton", "buy");
    return layout.Finish();
}

// Has neither an icon nor a text bound by product, so its promo set holds no "product_id" key,
// only the transaction and pack ones.
GameObject* BuildShopBundleBadge(GameObject* parent) {
    Layout layout(PromoLayoutTemplates::ShopBundleBadgeKey, parent, {1000, 500});
    layout.Text("Title", TransactionDescriptionText);
    layout.Text("Price", PriceText);
    layout.PackModel();
    layout.Action("OpenButton", "open");
    layout.Action("BuyButton", "buy");
    return layout.Finish();
}

GameObject* BuildGemRescuePopup(GameObject* parent) {
    Layout layout(PromoLayoutTemplates::GemRescuePopupKey, parent, {900, 600});
    layout.Text("Title", TransactionDescriptionText);
    layout.Text("Amount", AmountAndDescriptionText, true);
    layout.Text("Price", PriceText);
    layout.Icon();
    layout.Action("BuyButton", "buy");
    layout.Action("CloseButton", "close");
    return layout.Finish();
}

GameObject* BuildBundleStartPage(GameObject* parent) {
    Layout layout(PromoLayoutTemplates::BundleStartPageKey, parent, {1000, 700});
    layout.Text("Title", TransactionDescriptionText);
    layout.Text("Price", PriceText);
    layout.PackModel();
    layout.Action("BuyButton", "buy");
    return layout.Finish();
}

// The progressive-rewards layout whose pieces reload themselves as the page
// shows (the offer's sets name none of them).
GameObject* BuildProgressiveVideos(GameObject* parent) {
    // No piece goes through Bind() here, so Finish() adds nothing to the promo set, but it is
    // still needed to inject the rewards pieces placed under the root.
    Layout layout(PromoLayoutTemplates::ProgressiveVideosKey, parent, {1000, 500});
    GameObject* rewards = Corvalis::Ads::AdsMenuTemplates::BuildProgressiveRewards(layout.Root());
    for (auto* piece : rewards->GetComponentsInChildren<Orvex::UI::ReloadableComponent>(true))
        piece->runOnEnable = true;
    layout.Action("WatchButton", "watch");
    return layout.Finish();
}

using Builder = GameObject* (*)(GameObject*);

// A new layout needs its row here to be addressable. The row order is also the order of Keys() and
// of the catalog's entries. The table is built on first use and never changes, so the returned
// reference stays valid.
const std::vector<std::pair<std::string, Builder>>& Builders() {
    static const std::vector<std::pair<std::string, Builder>> builders = {
        {PromoLayoutTemplates::ShopOfferRowKey, &BuildShopOfferRow},
        {PromoLayoutTemplates::ShopGemsCounterKey, &BuildShopGemsCounter},
        {PromoLayoutTemplates::ShopBundleBadgeKey, &BuildShopBundleBadge},
        {PromoLayoutTemplates::GemRescuePopupKey, &BuildGemRescuePopup},
        {PromoLayoutTemplates::BundleStartPageKey, &BuildBundleStartPage},
        {PromoLayoutTemplates::ProgressiveVideosKey, &BuildProgressiveVideos},
    };
    return builders;
}

}  // namespace

const std::vector<std::string>& PromoLayoutTemplates::Keys() {
    // Derived from the table once, so the address list cannot drift from the builders.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (const auto& [key, builder] : Builders()) made.push_back(key);
        return made;
    }();
    return keys;
}

std::shared_ptr<Platform::Assets::ContentCatalogData> PromoLayoutTemplates::Catalog() {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    using Platform::Assets::ResourceLocation;
    static std::once_flag once;
    // Template registration is shared by all catalogs and runs once, however often Catalog() is
    // called. If a registration throws, call_once does not count the run as done and the next call
    // starts it again.
    std::call_once(once, [] {
        for (const auto& [key, builder] : Builders())
            Platform::Assets::NodeTemplates::Register(TemplateName(key), builder);
    });
    // Each call returns a new catalog object, so callers do not share one; only the registered
    // templates behind it are common.
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    for (const auto& [key, builder] : Builders()) {
        catalog->AddEntry({key},
                          std::make_shared<ResourceLocation>(key, TemplateName(key), NodeTemplateProvider::Id,
                                                             NodeTemplate::TypeName));
    }
    return catalog;
}

void PromoLayoutTemplates::InstallCatalog(Platform::DiContainer* container) {
    // Stored before the catalog goes in, so a copy built as soon as the addresses resolve already
    // sees this container.
    layoutContainer.store(container);
    auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
    if (!assets.IsInitialized()) assets.Release(assets.InitializeAsync());
    assets.Release(assets.InitializeCatalog(Catalog()));
}

}  // namespace Corvalis::Views
