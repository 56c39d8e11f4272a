/*
 * Creates the model in one shared task that concurrent reloads await together, then adjusts it
 * once. ReloadComponentAsync starts or joins the task and CreatePack checks the id, asks the
 * service and stores the model. Both can resume after the piece is destroyed, so each takes a
 * handle to itself before awaiting and tests it before touching a member.
 */
#include "app/views/GachaPackModelComponent.h"

#include <exception>
#include <optional>
#include <utility>

#include "match/results/RewardsSeams.h"
#include "platform/graphics/Renderer.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Views {

void GachaPackModelComponent::Inject(Platform::DiContainer& container) {
    // An unbound service leaves null here without an error; CreatePack reports it on reload.
    gachaService_ = container.TryResolve<Orvex::Gacha::ICorvaGachaService>();
}

void GachaPackModelComponent::SetGachaId(std::string id) {
    if (instantiatedPack) return;
    gachaId = std::move(id);
}

const Orvex::UI::ReloadableSetters& GachaPackModelComponent::Setters() const {
    // Built once for the type, extending the base class's setters.
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetGachaId", &GachaPackModelComponent::SetGachaId);
    return setters;
}

Platform::Task<bool> GachaPackModelComponent::ReloadComponentAsync() {
    if (instantiatedPack) co_return true;
    if (!packCreation_) packCreation_ = CreatePack();
    // A copy, because another reload may clear the member, or the piece may go, while this one
    // waits.
    Platform::Task<void> creation = *packCreation_;
    const Platform::Handle<GachaPackModelComponent> self(this);
    std::exception_ptr failure;
    try {
        co_await creation;
    } catch (...) {
        // Held back so that the checks below run first; a destroyed piece then yields false even
        // when the creation failed.
        failure = std::current_exception();
    }
    if (!self) co_return false;
    // The first reload back from a finished creation clears it, so a reload
    // after a failure tries again.
    if (packCreation_ && packCreation_->IsCompleted()) packCreation_.reset();
    if (failure) std::rethrow_exception(failure);
    // A service that delivers a null model gives false without an exception, and the next reload
    // starts a new creation.
    co_return static_cast<bool>(instantiatedPack);
}

Platform::Task<void> GachaPackModelComponent::CreatePack() {
    if (gachaService_ == nullptr) {
        throw Platform::InvalidOperationException("No card-pack service is injected into the pack model.");
    }
    if (!Corvalis::Match::GachaPackCatalogue::HasGachaPack(gachaId)) {
        throw Platform::InvalidOperationException("No card pack has the id '" + gachaId + "'.");
    }
    const std::optional<Corvalis::Match::GachaPackLooks> looks =
        Corvalis::Match::GachaPackCatalogue::GetGachaPackLooks(gachaId);
    if (!looks) {
        throw Platform::InvalidOperationException("The card pack '" + gachaId + "' has no visual set.");
    }
    const Platform::Handle<GachaPackModelComponent> self(this);
    Platform::Task<Platform::Handle<Platform::GameObject>> creating =
        gachaService_->InstantiatePackTemplate(looks->OpenMenuTemplate, GetGameObject());
    const Platform::Handle<Platform::GameObject> model = co_await creating;
    if (!self) {
        // The piece went while its model was made: nothing may keep it.
        if (model) Platform::Object::Destroy(model.Get());
        co_return;
    }
    instantiatedPack = model;
    if (model) Adjust(*model);
}

void GachaPackModelComponent::Adjust(Platform::GameObject& model) const {
    if (auto* sounds = model.GetComponentInChildren<Orvex::Gacha::GachaPackSounds>(true)) {
        sounds->IsEnabled = playSounds;
    }
    if (auto* sprite = model.GetComponentInChildren<Platform::Graphics::SpriteRenderer>()) {
        // Added to the template's own order: 5 with an offset of 10 becomes 15. Adjust runs once
        // per model, so the offset never accumulates.
        sprite->sortingOrder += sortingOrderOffset;
    }
    if (overrideLayer) model.SetLayerRecursively(layer);
}

}  // namespace Corvalis::Views
