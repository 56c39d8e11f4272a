#pragma once

#include <memory>
#include <string>

#include "platform/engine/Prefab.h"

namespace Platform::Assets {
class ContentCatalogData;
}

namespace Corvalis::UI {

// The object templates of the game's windows, each under the template id its
// registry entry names ("Windows/<entry>"). This library's own are the
// generic, scrolling and critical popups (an input blocker tinted when
// popups overlap, title, body, confirm and cancel buttons with a label and a
// picture, an exit button), the loading window (text, opaque background,
// splash background), the tutorial's fade (a canvas, a canvas group and the
// image it fades) and the two windows whose templates hold all they show; programs add the templates of the
// windows that stand in for classes not built yet (RegisterTemplate).
//
// A template is registered twice over: as a Platform::Prefab builder (what
// the tests' template loader reads) and as an object template of the
// asset-addressing system, which Catalog addresses by the template id for
// the game's addressed template loader. Registration is process-wide; main
// thread.
class GameWindowTemplates {
public:
    static constexpr const char* GenericPopupId = "Windows/GenericPopup";
    static constexpr const char* GenericPopupWithScrollId = "Windows/GenericPopupWithScroll";
    static constexpr const char* CriticalPopupId = "Windows/CriticalGenericPopup";
    static constexpr const char* ConnectionLostId = "Windows/ConnectionLost";
    static constexpr const char* LoadingWindowId = "Windows/LoadingWindow";
    static constexpr const char* LoadingConfigId = "Windows/LoadingConfig";
    // The tutorial's full-screen fade: one image over everything.
    static constexpr const char* FadeId = "Windows/Fade";

    GameWindowTemplates() = delete;

    // Registers this library's templates (again replaces them).
    static void Register();
    // Registers the template `templateId`: `builder` fills the window's root
    // node. Registering an id again replaces its template.
    static void RegisterTemplate(const std::string& templateId, Platform::Prefab::Builder builder);
    [[nodiscard]] static bool IsRegistered(const std::string& templateId);

    // A catalog addressing every registered template by its id, as object
    // templates.
    [[nodiscard]] static std::shared_ptr<Platform::Assets::ContentCatalogData> Catalog();
    // Puts Catalog() into the game's addressed assets, initialising them
    // when they are not. A content install replaces the catalogs: install it
    // again after each one.
    static void InstallCatalog();
};

}  // namespace Corvalis::UI
