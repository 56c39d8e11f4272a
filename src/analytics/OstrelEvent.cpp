#include "analytics/OstrelEvent.h"

#include <utility>

#include "analytics/OstrelDefaults.h"
#include "analytics/OstrelLogger.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/util/Unicode.h"

namespace Orvex::OstrelEvents {

namespace {

namespace TwinFlag {
constexpr bool Asset = true;
constexpr bool NoAsset = false;
}  // namespace TwinFlag

std::string FieldMessage(std::string_view property, std::string_view rest) {
    std::string text = "Field '";
    text.append(property).append("' ").append(rest);
    return text;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = Core::Unicode::DecodeUtf8(text, pos);
        units += (codePoint != Core::Unicode::InvalidCodePoint && codePoint >= 0x10000) ? 2 : 1;
    }
    return units;
}

// The value as the field's kind stores it, or nothing when it is of another
// kind (whole numbers widen to 64-bit integers and to floats).
std::optional<Core::Json::Value> Coerce(FieldKind kind, const Core::Json::Value& value) {
    using Core::Json::Value;
    switch (kind) {
        case FieldKind::Boolean:
            if (value.Is<bool>()) return value;
            break;
        case FieldKind::Int32:
            if (value.Is<std::int32_t>()) return value;
            break;
        case FieldKind::Int64:
            if (const auto* small = value.TryGet<std::int32_t>())
                return Value(static_cast<std::int64_t>(*small));
            if (value.Is<std::int64_t>()) return value;
            break;
        case FieldKind::Double:
            if (const auto* small = value.TryGet<std::int32_t>()) return Value(static_cast<double>(*small));
            if (const auto* large = value.TryGet<std::int64_t>()) return Value(static_cast<double>(*large));
            if (value.Is<double>()) return value;
            break;
        case FieldKind::Text:
            break;
    }
    return std::nullopt;
}

Core::Json::Value InitialValue(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return Core::Json::Value(std::string());
        case FieldKind::Boolean:
            return Core::Json::Value(false);
        case FieldKind::Int32:
            return Core::Json::Value(std::int32_t{0});
        case FieldKind::Int64:
            return Core::Json::Value(std::int64_t{0});
        case FieldKind::Double:
            return Core::Json::Value(0.0);
    }
    return {};
}

// The defaults that complete a client-init event, by property name.
struct DefaultSource {
    std::string_view property;
    Core::Json::Value (*read)();
};

using Ostrel::OstrelDefaults;
const DefaultSource DefaultSources[] = {
    {"BundleId", [] { return Core::Json::Value(OstrelDefaults::BundleId()); }},
    {"ClientGameVersion", [] { return Core::Json::Value(OstrelDefaults::ClientGameVersion()); }},
    {"ClientModuleVersion", [] { return Core::Json::Value(OstrelDefaults::ClientModuleVersion()); }},
    {"DeviceArchitecture", [] { return Core::Json::Value(OstrelDefaults::DeviceArchitecture()); }},
    {"DeviceDisplayHeight", [] { return Core::Json::Value(OstrelDefaults::DeviceDisplayHeight()); }},
    {"DeviceDisplayWidth", [] { return Core::Json::Value(OstrelDefaults::DeviceDisplayWidth()); }},
    {"DeviceLanguage", [] { return Core::Json::Value(OstrelDefaults::DeviceLanguage()); }},
    {"DeviceName", [] { return Core::Json::Value(OstrelDefaults::DeviceName()); }},
    {"DeviceNrCores", [] { return Core::Json::Value(OstrelDefaults::DeviceNrCores()); }},
    {"DeviceRam", [] { return Core::Json::Value(OstrelDefaults::DeviceRam()); }},
    {"DeviceType", [] { return Core::Json::Value(OstrelDefaults::DeviceType()); }},
    {"OsVersion", [] { return Core::Json::Value(OstrelDefaults::OsVersion()); }},
    {"Timezone", [] { return Core::Json::Value(OstrelDefaults::Timezone()); }},
    {"VendorId", [] { return Core::Json::Value(OstrelDefaults::VendorId()); }},
};

constexpr std::string_view TrackingProperty = "AdvertisingTrackingEnabled";
constexpr std::string_view DeviceIdProperty = "DeviceId";

}  // namespace

OstrelEvent::OstrelEvent(const EventSchema& schema) : schema_(&schema) {
    values_.reserve(schema.fields.size());
    for (const FieldSpec& field : schema.fields) {
        values_.push_back(InitialValue(field.kind));
    }
}

void OstrelEvent::SetField(std::size_t bit, const Core::Json::Value& value) {
    const FieldSpec& field = schema_->fields.at(bit);
    if (field.kind == FieldKind::Text) {
        if (value.IsNull()) {
            SetText(bit, std::nullopt);
            return;
        }
        if (const auto* text = value.TryGet<std::string>()) {
            SetText(bit, *text);
            return;
        }
    } else if (auto coerced = Coerce(field.kind, value)) {
        SetStored(bit, std::move(*coerced));
        return;
    }
    Ostrel::IOstrel::CurrentLogger().Error(
        FieldMessage(field.property, "cannot take a value of another type, it was not set"));
}

void OstrelEvent::SetText(std::size_t bit, const std::optional<std::string>& value) {
    const FieldSpec& field = schema_->fields[bit];
    if (field.rule == FieldRule::Required) {
        if (!value) {
            Ostrel::IOstrel::CurrentLogger().Error(FieldMessage(
                field.property,
                "is required, it cannot be set as null. 'null' values are omitted from transmission"));
            return;
        }
        if (value->empty()) {
            Ostrel::IOstrel::CurrentLogger().Error(
                FieldMessage(field.property,
                             "is required, it cannot be set as empty string. Empty string values "
                             "are omitted from transmission"));
            return;
        }
    } else if (!value || value->empty()) {
        return;
    }
    SetStored(bit, Core::Json::Value(*value));
}

void OstrelEvent::SetStored(std::size_t bit, Core::Json::Value value) {
    if (IsSet(bit)) {
        Ostrel::IOstrel::CurrentLogger().Warning(
            FieldMessage(schema_->fields[bit].property, "was already set, overwriting"));
    }
    values_[bit] = std::move(value);
    wasSet_ |= std::uint64_t{1} << bit;
}

std::ptrdiff_t OstrelEvent::BitOf(std::string_view property) const {
    for (std::size_t bit = 0; bit < schema_->fields.size(); ++bit) {
        if (schema_->fields[bit].property == property) return static_cast<std::ptrdiff_t>(bit);
    }
    return -1;
}

void OstrelEvent::Fill(std::function<void()> callback) {
    switch (schema_->fillRule) {
        case FillRule::Skip:
            break;
        case FillRule::CompleteFromDefaults:
            CompleteFromDefaults(std::move(callback));
            return;
        case FillRule::CheckWithDeviceId: {
            const std::ptrdiff_t deviceId = BitOf(DeviceIdProperty);
            if (deviceId >= 0 && !IsSet(static_cast<std::size_t>(deviceId)) &&
                deviceIdRequests_ < MaxDeviceIdRequests) {
                CompleteDeviceId(std::move(callback));
                return;
            }
            Check();
            break;
        }
        case FillRule::Check:
            Check();
            break;
    }
    callback();
}

void OstrelEvent::Check() const {
    const bool deviceIdCompleted = schema_->fillRule == FillRule::CheckWithDeviceId;
    for (std::size_t bit = 0; bit < schema_->fields.size(); ++bit) {
        const FieldSpec& field = schema_->fields[bit];
        if (deviceIdCompleted && field.property == DeviceIdProperty) {
            continue;
        }
        if (field.rule == FieldRule::Required && !IsSet(bit)) {
            Ostrel::IOstrel::CurrentLogger().Warning(
                FieldMessage(field.property, "is required but wasn't set"));
        }
        if (field.limit > 0 && field.kind == FieldKind::Text &&
            Utf16Length(TextAt(bit)) > static_cast<std::size_t>(field.limit)) {
            Ostrel::IOstrel::CurrentLogger().Warning(
                FieldMessage(field.property, "is too big, maximum size is " + std::to_string(field.limit)));
        }
    }
}

void OstrelEvent::CompleteFromDefaults(std::function<void()> callback) {
    for (std::size_t bit = 0; bit < schema_->fields.size(); ++bit) {
        const std::string_view property = schema_->fields[bit].property;
        if (IsSet(bit) || property == TrackingProperty || property == DeviceIdProperty) {
            continue;
        }
        for (const DefaultSource& source : DefaultSources) {
            if (source.property == property) {
                SetField(bit, source.read());
                break;
            }
        }
    }
    const std::ptrdiff_t tracking = BitOf(TrackingProperty);
    if (tracking >= 0 && !IsSet(static_cast<std::size_t>(tracking))) {
        OstrelDefaults::AdvertisingTrackingEnabled(
            [this, tracking, callback = std::move(callback)](bool enabled) mutable {
                SetField(static_cast<std::size_t>(tracking), Core::Json::Value(enabled));
                Refill(std::move(callback));
            });
        return;
    }
    const std::ptrdiff_t deviceId = BitOf(DeviceIdProperty);
    if (deviceId >= 0 && !IsSet(static_cast<std::size_t>(deviceId)) &&
        deviceIdRequests_ < MaxDeviceIdRequests) {
        CompleteDeviceId(std::move(callback));
        return;
    }
    callback();
}

void OstrelEvent::CompleteDeviceId(std::function<void()> callback) {
    const auto deviceId = static_cast<std::size_t>(BitOf(DeviceIdProperty));
    ++deviceIdRequests_;
    OstrelDefaults::DeviceId([this, deviceId, callback = std::move(callback)](const std::string& id) mutable {
        SetField(deviceId, Core::Json::Value(id));
        Refill(std::move(callback));
    });
}

void OstrelEvent::Refill(std::function<void()> callback) {
    Core::MainThreadDispatcher::Invoke(
        [this, callback = std::move(callback)]() mutable { Fill(std::move(callback)); }, false);
}

std::string OstrelEvent::Serialize() const {
    std::string text;
    for (std::size_t bit = 0; bit < schema_->fields.size(); ++bit) {
        if (!IsSet(bit)) continue;
        if (!text.empty()) text.push_back(',');
        text.push_back('"');
        text.append(schema_->fields[bit].key);
        text.append("\":");
        text.append(Core::Json::Serialize(values_[bit]));
    }
    return text;
}

std::string OstrelEvent::JsonText() const { return "{" + Serialize() + "}"; }

template <class Hand>
void OstrelEvent::HandOver(Hand hand) const {
    std::shared_ptr<OstrelEvent> copy = Clone();
    OstrelEvent& event = *copy;
    event.Fill([copy = std::move(copy), hand = std::move(hand)]() mutable {
        Ostrel::IOstrel* client = Ostrel::IOstrel::Instance();
        if (client == nullptr) {
            Ostrel::IOstrel::CurrentLogger().Warning("No analytics client is installed, dropping event " +
                                                     std::string(copy->EventName()));
            return;
        }
        hand(*client, std::string(copy->EventName()), copy->JsonText());
    });
}

void OstrelEvent::Queue() const {
    HandOver([](Ostrel::IOstrel& client, std::string name, std::string json) {
        (void)client.Queue(std::move(name), std::move(json));
    });
}

void OstrelEvent::TransmitWithResponse(Ostrel::TransmitResponseCallback callback) const {
    HandOver([callback = std::move(callback)](Ostrel::IOstrel& client, std::string name,
                                              std::string json) mutable {
        client.TransmitWithResponse(std::move(name), std::move(json), std::move(callback));
    });
}

#define CORVA_OSTREL_SPEC(Property, key, Kind, Rule, Limit, Twin) \
    FieldSpec{#Property, key, FieldKind::Kind, FieldRule::Rule, Limit, TwinFlag::Twin},

#define CORVA_OSTREL_DEFINE_EVENT(Class, eventName, FIELDS, Fill)                                        \
    const EventSchema& Class::StaticSchema() {                                                           \
        static const EventSchema schema{#Class, eventName, FillRule::Fill, {FIELDS(CORVA_OSTREL_SPEC)}}; \
        return schema;                                                                                   \
    }                                                                                                    \
    Class::Class() : OstrelEvent(StaticSchema()) {}                                                      \
    std::shared_ptr<OstrelEvent> Class::Clone() const { return std::make_shared<Class>(*this); }

CORVA_OSTREL_EVENTS(CORVA_OSTREL_DEFINE_EVENT)

#define CORVA_OSTREL_SCHEMA_OF(Class, eventName, FIELDS, Fill) &Class::StaticSchema(),

const std::vector<const EventSchema*>& AllEventSchemas() {
    static const std::vector<const EventSchema*> schemas{CORVA_OSTREL_EVENTS(CORVA_OSTREL_SCHEMA_OF)};
    return schemas;
}

}  // namespace Orvex::OstrelEvents
