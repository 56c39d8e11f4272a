#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "promo/displays/LocalizedTextComponent.h"

namespace Corvalis::Promo {

// A card pack's name on a promotion layout: the base's text is a card-pack
// visual id, and the rich text label on the same node (taken at creation)
// shows that visual's localization tag through the promotion engine's
// localization hook. An unknown pack leaves the label. Main thread.
class CorvaGachaPackTextroComponent final : public Orvex::PromoSystem::LocalizedTextComponent {
public:
    [[nodiscard]] Platform::RichText* textComponent() const noexcept { return textComponent_.Get(); }

protected:
    void Awake() override;
    void SetLocalizedComponentText(std::string text) override;

private:
    Platform::Handle<Platform::RichText> textComponent_;
};

}  // namespace Corvalis::Promo
