/*
 * Finds the court data for a tier and instantiates its template in a coroutine, then passes the
 * data to the new court's MatchFieldSetup. The coroutine is static and holds the loader by handle,
 * because the loader can be destroyed while the asset is loading.
 */
#include "match/view/FieldPropertiesLoader.h"

#include "core/environment/ZQAddressedAssets.h"
#include "match/view/MatchField.h"
#include "match/view/MatchFieldSetup.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Match {

bool FieldPropertiesLoader::LoadMatchFieldData(const std::string& tierId) {
    MatchField* found = nullptr;
    if (tierId.empty()) {
        found = MatchFieldsCollection::First();
    } else {
        found = MatchFieldsCollection::GetItem(tierId);
    }
    matchFieldData = Platform::Handle<MatchField>(found);
    return found != nullptr;
}

Platform::Enumerator FieldPropertiesLoader::SetupRoutine(std::string tierId) {
    // The id is moved into the coroutine's own parameter, so it outlives the caller's string.
    return Setup(Platform::Handle<FieldPropertiesLoader>(this), std::move(tierId));
}

Platform::Enumerator FieldPropertiesLoader::Setup(Platform::Handle<FieldPropertiesLoader> loader,
                                                  std::string tierId) {
    // A scene keeps the court it loaded first; a set-up already loading counts too.
    if (loader == nullptr || loader->field.Get() != nullptr || loader->loading) co_return;
    if (!loader->LoadMatchFieldData(tierId)) co_return;
    MatchField* data = loader->matchFieldData.Get();
    // Set before the first yield, so that a second routine started during the load ends at the
    // check above.
    loader->loading = true;
    auto operation = Orvex::AddressedAssets::ZQAddressedAssets::InstantiateAsync(
        data->fieldTemplate, loader->fieldParent.Get(), false, true);
    while (!operation.IsDone()) {
        co_yield nullptr;
        // The loader may have gone during the yield; no member can be touched before this check.
        if (loader == nullptr) co_return;
    }
    loader->loading = false;
    Platform::GameObject* created = operation.Result().Get();
    // With loading reset and field still empty, a later set-up can try again.
    if (created == nullptr) co_return;
    loader->field = Platform::Handle<Platform::GameObject>(created);
    MatchField* fieldData = loader->matchFieldData.Get();
    if (auto* setup = created->GetComponent<MatchFieldSetup>(); setup != nullptr && fieldData != nullptr) {
        setup->Setup(*fieldData);
    }
}

}  // namespace Corvalis::Match
