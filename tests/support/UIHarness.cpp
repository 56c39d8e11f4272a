/*
 * Stands in for UI template loading and window copying, with counts that tests can check. The
 * loader builds registered prefabs, keeps one loaded template per UI type, and can fail chosen
 * keys or hold loads until CompleteHeldLoads. The instantiator passes calls to an inner one and
 * counts the copies.
 */
#include "support/UIHarness.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace CorvaTest {

using Orvex::UI::UIComponent;
using Orvex::UI::UIType;

Platform::Task<Platform::Handle<UIComponent>> FakeTemplateLoader::LoadTemplate(
    UIType uiType, std::optional<std::string> templateGuid) {
    auto loaded = handles_.find(uiType);
    // A template whose root is still alive is returned again without raising its load count,
    // whatever guid is asked for.
    if (loaded != handles_.end() && loaded->second.root) {
        return Platform::Task<Platform::Handle<UIComponent>>::FromResult(
            Platform::Handle<UIComponent>(loaded->second.root->GetComponent<UIComponent>()));
    }
    std::string key = templateGuid.value_or(uiType.ShortName());
    if (hold_) {
        held_.push_back(Held{uiType, key, {}});
        return held_.back().promise.GetTask();
    }
    return Platform::Task<Platform::Handle<UIComponent>>::FromResult(Build(uiType, key));
}

// A failed load yields an empty handle and an error in the log, and is not counted.
Platform::Handle<UIComponent> FakeTemplateLoader::Build(UIType type, const std::string& key) {
    if (std::find(failing_.begin(), failing_.end(), key) != failing_.end() ||
        !Platform::Prefab::IsRegistered(key)) {
        Platform::Log::Error("[FakeTemplateLoader] Failed to load the template of " + type.ShortName() +
                             " ('" + key + "')");
        return {};
    }
    Platform::GameObject* root = Platform::Prefab::LoadTemplate(key);
    ++loads_[key];
    handles_[type] = Loaded{key, Platform::Handle<Platform::GameObject>(root)};
    return Platform::Handle<UIComponent>(root->GetComponent<UIComponent>());
}

void FakeTemplateLoader::CompleteHeldLoads() {
    // Taken out first, so a load requested while these complete joins the new list instead of the
    // one being walked.
    auto held = std::move(held_);
    held_.clear();
    for (auto& load : held) load.promise.TrySetResult(Build(load.type, load.key));
}

// Does nothing, and counts nothing, for a type that is not loaded.
void FakeTemplateLoader::ReleaseTemplate(const UIComponent& component) {
    auto loaded = handles_.find(UIType::Of(component));
    if (loaded == handles_.end()) return;
    ++releases_[loaded->second.key];
    Platform::Object::Destroy(loaded->second.root.Get());
    handles_.erase(loaded);
}

int FakeTemplateLoader::LoadCount(const std::string& key) const {
    auto it = loads_.find(key);
    return it == loads_.end() ? 0 : it->second;
}

int FakeTemplateLoader::ReleaseCount(const std::string& key) const {
    auto it = releases_.find(key);
    return it == releases_.end() ? 0 : it->second;
}

UIComponent* CountingInstantiator::Instantiate(UIComponent* windowTemplate, Platform::GameObject* parent) {
    UIComponent* copy = inner_->Instantiate(windowTemplate, parent);
    // Counted under the type of the copy; a null result is not counted.
    if (copy != nullptr) ++copies_[UIType::Of(*copy)];
    return copy;
}

int CountingInstantiator::CopyCount(UIType uiType) const {
    auto it = copies_.find(uiType);
    return it == copies_.end() ? 0 : it->second;
}

}  // namespace CorvaTest
