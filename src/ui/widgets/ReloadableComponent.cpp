/*
 * Lets outside data fill a component through a table of named setters. CallSetter looks the name
 * up in the kind's table, and the adapter found there converts the JSON value before it calls the
 * setter, so a value that does not convert changes nothing.
 */
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::UI {

const ReloadableSetters::Adapter* ReloadableSetters::Find(std::string_view name) const {
    auto it = adapters_.find(name);
    return it == adapters_.end() ? nullptr : &it->second;
}

std::optional<Platform::Graphics::Color> ReloadableSetters::ConvertColor(const Core::Json::Value& value) {
    float channels[4] = {0, 0, 0, 1};
    std::size_t count = 0;
    if (const auto* map = value.TryGet<Core::Json::Map>()) {
        static constexpr std::string_view Names[4] = {"r", "g", "b", "a"};
        // Stops at the first missing name, so `count` is the length of the unbroken run from "r".
        for (; count < 4; ++count) {
            const Core::Json::Value* channel = map->Find(Names[count]);
            if (channel == nullptr) break;
            std::optional<float> number = Convert<float>(*channel);
            if (!number) return std::nullopt;
            channels[count] = *number;
        }
        // Comparing sizes rejects unknown keys: r, g, b give 3 of 3 and alpha stays 1, but r, g,
        // b, x give 3 of 4 and fail.
        if (count < 3 || map->Size() != count) return std::nullopt;
    } else if (const auto* list = value.TryGet<Core::Json::Value::List>()) {
        if (list->size() != 3 && list->size() != 4) return std::nullopt;
        for (; count < list->size(); ++count) {
            std::optional<float> number = Convert<float>((*list)[count]);
            if (!number) return std::nullopt;
            channels[count] = *number;
        }
    } else {
        return std::nullopt;
    }
    return Platform::Graphics::Color{channels[0], channels[1], channels[2], channels[3]};
}

const ReloadableSetters& ReloadableComponent::Setters() const {
    static const ReloadableSetters none;
    return none;
}

SetterCallResult ReloadableComponent::CallSetter(std::string_view name, const Core::Json::Value& value) {
    const ReloadableSetters::Adapter* adapter = Setters().Find(name);
    if (adapter == nullptr) return SetterCallResult::UnknownSetter;
    // An adapter also returns false when this component is not of the setter's kind, so that case
    // is reported as WrongValue too.
    return (*adapter)(*this, value) ? SetterCallResult::Called : SetterCallResult::WrongValue;
}

void ReloadableComponent::OnEnable() {
    if (runOnEnable) lastEnableReload_ = ReloadComponentAsync();
}

}  // namespace Orvex::UI
