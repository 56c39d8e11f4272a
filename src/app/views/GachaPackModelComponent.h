#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::Gacha {
class ICorvaGachaService;
}

namespace Corvalis::Views {

// The piece of a promotion view that shows one card pack's 3D model: on its
// first successful reload it creates the pack's open-menu model under its own
// node through the card-pack service, then switches the model's idle pack
// sound by `playSounds`, adds `sortingOrderOffset` to the drawing order of the
// model's first active sprite renderer (itself or below it, depth first) and,
// with `overrideLayer`, puts the model and everything below it (inactive
// nodes included) on `layer`.
//
// One model at a time: a reload while the model exists, or while it is being
// created, makes no other. A pack id without a pack or a pack without a
// visual set fails the reload (InvalidOperationException) and shows nothing;
// so does a reload with no card-pack service injected. When the piece is
// destroyed while its model is being created, the model is destroyed as soon
// as it arrives. Main thread only.
class GachaPackModelComponent final : public Orvex::UI::ReloadableComponent, public Platform::IInjectable {
public:
    // Set in the view's template.
    bool overrideLayer = false;
    std::int32_t layer = 0;
    std::int32_t sortingOrderOffset = 0;
    std::string gachaId;
    bool playSounds = true;

    // The created model; null before the first successful reload.
    [[nodiscard]] Platform::GameObject* InstantiatedPack() const noexcept { return instantiatedPack.Get(); }

    // Takes the card-pack service bound in the container (ICorvaGachaService), when bound.
    void Inject(Platform::DiContainer& container) override;

    // Sets the pack id; ignored once a model exists.
    void SetGachaId(std::string id);

    // True once the piece shows its model.
    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    // SetGachaId, for the view's promo set.
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

private:
    [[nodiscard]] Platform::Task<void> CreatePack();
    void Adjust(Platform::GameObject& model) const;

    Orvex::Gacha::ICorvaGachaService* gachaService_ = nullptr;
    Platform::Handle<Platform::GameObject> instantiatedPack;
    // The creation in flight, which every reload meanwhile awaits.
    std::optional<Platform::Task<void>> packCreation_;
};

}  // namespace Corvalis::Views
