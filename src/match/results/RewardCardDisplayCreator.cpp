/*
 * Builds a reward-card display through a chain of coroutines: CreateDisplay finds the template
 * key, CreateRewardCardDisplay has InstantiateTemplate make the node and then fills in the card.
 * The parameters that outlive a wait are taken by value, since a coroutine keeps only a reference
 * to an argument passed by reference. Exceptions thrown along the chain reach the caller through
 * the awaited task.
 */
#include "match/results/RewardCardDisplayCreator.h"

#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/util/Exceptions.h"
#include "tables/DataAssets.h"

namespace Corvalis::Match {

using Orvex::AddressedAssets::ZQAddressedAssets;
using Orvex::Gacha::RewardCardData;
using Orvex::Gacha::RewardCardDisplay;

namespace {

// The display template's key, as the located reward-card template names it.
std::string DisplayTemplateReference() {
    // The two checks have separate messages, so a log tells an entry that is not located from one
    // that holds the wrong kind of object.
    Configuration::LocatedObject* located = Configuration::LocatedObject::RewardCardDisplayTemplate();
    if (located == nullptr) {
        throw Platform::InvalidOperationException("The reward-card display template is not located.");
    }
    auto* reference = located->ObjectAs<Configuration::RewardCardDisplayReference>();
    if (reference == nullptr) {
        throw Platform::InvalidOperationException(
            "The reward-card display template is no RewardCardDisplayReference.");
    }
    return reference->RewardCardSpriteDisplay();
}

}  // namespace

Platform::Task<Platform::Handle<Platform::GameObject>> RewardCardDisplayCreator::CreateDisplay(
    RewardCardData rewardCardData, Platform::GameObject* parent) {
    // Read before the first wait, so that a missing template fails the task
    // with the parent still as given.
    Platform::Handle<Platform::GameObject> parentHandle(parent);
    std::string templateReference = DisplayTemplateReference();
    Platform::Task<Platform::Handle<Platform::GameObject>> created =
        CreateRewardCardDisplay(std::move(rewardCardData), std::move(templateReference), parentHandle.Get());
    co_return co_await created;
}

Platform::Task<Platform::Handle<Platform::GameObject>> RewardCardDisplayCreator::CreateRewardCardDisplay(
    RewardCardData rewardCardData, std::string templateReference, Platform::GameObject* parent) {
    Platform::Task<Platform::Handle<Platform::GameObject>> instantiated =
        InstantiateTemplate(std::move(templateReference), parent);
    Platform::Handle<Platform::GameObject> instance = co_await instantiated;
    // Looked up through the handle only after the wait, because the node may be destroyed before
    // this coroutine resumes. In that case no node is left to release.
    Platform::GameObject* node = instance.Get();
    if (node == nullptr) {
        throw Platform::InvalidOperationException("The reward-card display was destroyed while it was made.");
    }
    auto* display = node->GetComponentInChildren<RewardCardDisplay>(true);
    if (display == nullptr) {
        // The caller gets only the exception and no handle, so the instance has to be released
        // here or nobody could do it. The release comes before the throw, as nothing after the
        // throw would run.
        ZQAddressedAssets::ReleaseInstance(node);
        throw Platform::InvalidOperationException(
            "The reward-card display template has no RewardCardDisplay.");
    }
    // The card is shown before the handle is returned, so a caller that gets a handle has a
    // display already given its card.
    display->Display(rewardCardData);
    co_return instance;
}

Platform::Task<Platform::Handle<Platform::GameObject>> RewardCardDisplayCreator::InstantiateTemplate(
    std::string templateReference, Platform::GameObject* parent) {
    // The flags ask for local space (false) and for handle tracking (true). The ReleaseInstance
    // call in CreateRewardCardDisplay relies on the tracking to release the load as well.
    auto operation = ZQAddressedAssets::InstantiateAsync(templateReference, parent, false, true);
    Platform::Task<Platform::Handle<Platform::GameObject>> instance = operation.GetTask();
    co_return co_await instance;
}

}  // namespace Corvalis::Match
