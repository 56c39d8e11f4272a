#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::UI {

const ReloadableSetters::Adapter* ReloadableSetters::Find(std::string_view name) const {
    auto it = adapters_.find(name);
    return it == adapters_.end() ? nullptr : &it->second;
}

const ReloadableSetters& ReloadableComponent::Setters() const {
    static const ReloadableSetters none;
    return none;
}

SetterCallResult ReloadableComponent::CallSetter(std::string_view name, const Core::Json::Value& value) {
    const ReloadableSetters::Adapter* adapter = Setters().Find(name);
    if (adapter == nullptr) return SetterCallResult::UnknownSetter;
    return (*adapter)(*this, value) ? SetterCallResult::Called : SetterCallResult::WrongValue;
}

void ReloadableComponent::OnEnable() {
    if (runOnEnable) lastEnableReload_ = ReloadComponentAsync();
}

}  // namespace Orvex::UI
