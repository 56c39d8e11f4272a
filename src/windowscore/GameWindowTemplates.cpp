/*
 * Builds the object trees of the standard windows in code and publishes them under their template
 * ids. RegisterTemplate hands one builder to both the prefab registry and the node-template
 * registry, and notes the id in a process-wide list. Catalog turns that list into addressable
 * entries, and InstallCatalog loads them into the game's asset system. Templates therefore have to
 * be registered before InstallCatalog runs, because the catalog holds just the ids known at that
 * moment.
 */
#include "windowscore/GameWindowTemplates.h"

#include <mutex>
#include <vector>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/util/Exceptions.h"
#include "ui/UIType.h"
#include "windowscore/Fade.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;

// The object-template name of a template id in the asset-addressing system.
std::string NodeTemplateName(const std::string& templateId) { return "GameWindowTemplates." + templateId; }

// The ids registered so far, in registration order.
struct Registered {
    // Guards ids; RegisterTemplate, IsRegistered and Catalog each take it before touching the
    // list.
    std::mutex mutex;
    std::vector<std::string> ids;
};

// A function-local static is built on the first call, so the list is ready even if a static
// initialiser elsewhere registers a template early.
Registered& TheRegistered() {
    static Registered registered;
    return registered;
}

using WindowTemplateParts::AddButton;
using WindowTemplateParts::AddText;
using WindowTemplateParts::AddWindow;

// A popup's button with its picture and, when `labelled`, a label under it.
Platform::Button* AddPopupButton(GameObject& parent, const char* name, bool labelled,
                                 Platform::Image** image) {
    Platform::Button* button = AddButton(parent, name);
    // The picture is looked up on the button's own object. Callers that don't need it pass null,
    // as the exit button does.
    if (image != nullptr) *image = button->GetGameObject()->GetComponent<Platform::Image>();
    if (labelled) AddText(*button->GetGameObject(), "Label");
    return button;
}

// Builds the parts shared by the popup classes and wires them into the fields that GenericPopup's
// set-up reads. T has to offer those fields, so it is GenericPopup or a class derived from it.
template <class T>
T* BuildPopup(GameObject& root) {
    T* popup = AddWindow<T>(root);
    GameObject* blocker = Prefab::CreateChild(root, "InputBlocker");
    blocker->AddComponent<Platform::Image>();
    // Must sit on the same object as the Image added just before, because its Start looks for the
    // Image among its own object's components.
    blocker->AddComponent<PopupInputBlockerColorController>();
    popup->title = Platform::Handle<Platform::TextComponentBase>(AddText(root, "Title"));
    popup->body = Platform::Handle<Platform::TextComponentBase>(AddText(root, "Body"));
    Platform::Image* confirmImage = nullptr;
    Platform::Image* cancelImage = nullptr;
    popup->confirmButton =
        Platform::Handle<Platform::Button>(AddPopupButton(root, "ConfirmButton", true, &confirmImage));
    popup->cancelButton =
        Platform::Handle<Platform::Button>(AddPopupButton(root, "CancelButton", true, &cancelImage));
    popup->exitButton =
        Platform::Handle<Platform::Button>(AddPopupButton(root, "ExitButton", false, nullptr));
    popup->confirmButtonImage = Platform::Handle<Platform::Image>(confirmImage);
    popup->cancelButtonImage = Platform::Handle<Platform::Image>(cancelImage);
    return popup;
}

}  // namespace

// Rejects an empty builder before anything is registered, so a failed call leaves the earlier
// template and the id list as they were.
void GameWindowTemplates::RegisterTemplate(const std::string& templateId, Prefab::Builder builder) {
    if (!builder) throw Platform::ArgumentNullException("builder");
    // Both lambdas below hold this shared pointer, so the builder lives as long as either
    // registration and is not copied for each.
    auto fill = std::make_shared<const Prefab::Builder>(std::move(builder));
    Prefab::Register(templateId, [fill](GameObject& root) { (*fill)(root); });
    Platform::Assets::NodeTemplates::Register(NodeTemplateName(templateId),
                                              [templateId, fill](GameObject* parent) {
                                                  // Unlike the prefab path, which is handed a root,
                                                  // this path creates its own, named after the
                                                  // template id, and attaches it to the parent before
                                                  // the builder fills it.
                                                  GameObject* root = GameObject::Create(templateId);
                                                  root->SetParent(parent);
                                                  (*fill)(*root);
                                                  return root;
                                              });
    Registered& registered = TheRegistered();
    std::lock_guard lock(registered.mutex);
    // An id is listed once however often it is registered, otherwise Catalog would add duplicate
    // entries for it. Calling Register twice adds its seven ids only the first time.
    for (const std::string& id : registered.ids) {
        if (id == templateId) return;
    }
    registered.ids.push_back(templateId);
}

bool GameWindowTemplates::IsRegistered(const std::string& templateId) {
    Registered& registered = TheRegistered();
    std::lock_guard lock(registered.mutex);
    for (const std::string& id : registered.ids) {
        if (id == templateId) return true;
    }
    return false;
}

std::shared_ptr<Platform::Assets::ContentCatalogData> GameWindowTemplates::Catalog() {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    using Platform::Assets::ResourceLocation;
    std::vector<std::string> ids;
    {
        Registered& registered = TheRegistered();
        std::lock_guard lock(registered.mutex);
        // Copies the list so that the lock is released before the catalog is built.
        ids = registered.ids;
    }
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    for (const std::string& id : ids) {
        // The key is the bare id, while the location names the node template. For FadeId the key
        // "Windows/Fade" leads to "GameWindowTemplates.Windows/Fade". NodeTemplateName has to be
        // used here and in RegisterTemplate alike, or the lookup misses.
        catalog->AddEntry(
            {id}, std::make_shared<ResourceLocation>(id, NodeTemplateName(id), NodeTemplateProvider::Id,
                                                     NodeTemplate::TypeName));
    }
    return catalog;
}

void GameWindowTemplates::InstallCatalog() {
    auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
    // Initialisation comes first, and only if it has not happened yet. What each call returns goes
    // straight to Release, as nothing here needs to keep it.
    if (!assets.IsInitialized()) assets.Release(assets.InitializeAsync());
    assets.Release(assets.InitializeCatalog(Catalog()));
}

void GameWindowTemplates::Register() {
    RegisterTemplate(GenericPopupId, [](GameObject& root) { BuildPopup<GenericPopup>(root); });
    RegisterTemplate(CriticalPopupId, [](GameObject& root) { BuildPopup<CriticalPopup>(root); });
    RegisterTemplate(GenericPopupWithScrollId, [](GameObject& root) {
        auto* popup = BuildPopup<GenericPopupWithScroll>(root);
        // BuildPopup has already wired the common parts; this adds the one field that
        // GenericPopupWithScroll's own SetupAsync uses to return to the top.
        popup->scrollRect = Platform::Handle<Platform::ScrollRect>(
            Prefab::CreateChild(root, "BodyScroll")->AddComponent<Platform::ScrollRect>());
    });
    RegisterTemplate(ConnectionLostId, [](GameObject& root) { AddWindow<ConnectionLostWindow>(root); });
    RegisterTemplate(LoadingConfigId, [](GameObject& root) { AddWindow<LoadingConfigWindow>(root); });
    RegisterTemplate(LoadingWindowId, [](GameObject& root) {
        auto* window = AddWindow<LoadingWindow>(root);
        window->loadingText = Platform::Handle<Platform::TextComponentBase>(AddText(root, "LoadingText"));
        window->opaqueBackground = Platform::Handle<Platform::Image>(
            Prefab::CreateChild(root, "OpaqueBackground")->AddComponent<Platform::Image>());
        GameObject* splash = Prefab::CreateChild(root, "SplashBackground");
        splash->AddComponent<Platform::Image>();
        // The splash starts hidden, and the window keeps a handle to the whole object rather than
        // to its Image, so that the object itself can be switched on.
        splash->SetActive(false);
        window->splashBackground = Platform::Handle<GameObject>(splash);
    });
    (void)Orvex::UI::UIType::Of<Fade>();
    RegisterTemplate(FadeId, [](GameObject& root) {
        // The fade has no child objects: canvas, group, script and image all sit on the root, and
        // AddWindow is not used.
        root.AddComponent<Platform::Canvas>();
        root.AddComponent<Platform::CanvasGroup>();
        auto* fade = root.AddComponent<Fade>();
        fade->image = Platform::Handle<Platform::Image>(root.AddComponent<Platform::Image>());
    });
}

}  // namespace Corvalis::UI
