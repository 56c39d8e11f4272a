#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/IOstrel.h"
#include "analytics/OstrelEventSchema.h"
#include "core/util/Json.h"

// The analytics event records, one class per event of OstrelEventSchema.h.
//
// An event is a value built by the caller on the main thread: create it (all
// fields unset, texts empty), set its properties, then Queue or
// TransmitWithResponse it. Both copy the event first, so the caller's object
// may go at once; Fill on the copy may wait for an asynchronous default (the
// device id, the tracking flag), whose answer only sets the field and hands
// the rest of Fill back to the main thread's next frame. Queueing the same
// object twice sends it twice.
//
// Every message goes to the installed client's logger (IOstrel::Instance),
// else to the library's own logger; without an installed client, Queue and
// TransmitWithResponse drop the event with a warning.
namespace Orvex::OstrelEvents {

enum class FieldKind { Text, Boolean, Int32, Int64, Double };
enum class FieldRule { Required, Optional };
enum class FillRule { Check, CompleteFromDefaults, CheckWithDeviceId, Skip };

struct FieldSpec {
    std::string_view property;  // the property's name, as the messages give it
    std::string_view key;       // the JSON key
    FieldKind kind;
    FieldRule rule;
    std::int32_t limit;  // UTF-16 units; 0 for none
    bool assetProperty;  // whether the asset twin has the property
};

struct EventSchema {
    std::string_view className;
    std::string_view eventName;
    FillRule fillRule;
    std::vector<FieldSpec> fields;  // in key order; a field's bit is its index
};

// The schema of every event, in table order.
[[nodiscard]] const std::vector<const EventSchema*>& AllEventSchemas();

// The shared machinery of the event classes: the values, the set mask, the
// setter rules, Fill, Serialize and the hand-over to the client.
class OstrelEvent {
public:
    // How many times Fill asks for a device id that comes back empty before
    // the event goes without "device_id".
    static constexpr int MaxDeviceIdRequests = 3;

    virtual ~OstrelEvent() = default;

    [[nodiscard]] const EventSchema& Schema() const noexcept { return *schema_; }
    [[nodiscard]] std::string_view EventName() const noexcept { return schema_->eventName; }
    // One bit per field, in key order.
    [[nodiscard]] std::uint64_t WasSet() const noexcept { return wasSet_; }
    [[nodiscard]] bool IsSet(std::size_t bit) const noexcept { return (wasSet_ >> bit) & 1U; }
    [[nodiscard]] const Core::Json::Value& ValueAt(std::size_t bit) const { return values_.at(bit); }

    // Checks the fields and completes those the event completes itself, logs
    // warnings, then runs `callback` exactly once, possibly frames later. It
    // never refuses the event. The event must stay alive until `callback` runs.
    void Fill(std::function<void()> callback);
    // The set fields as JSON members in key order, without braces.
    [[nodiscard]] std::string Serialize() const;
    // "{" + Serialize() + "}".
    [[nodiscard]] std::string JsonText() const;

    // Fills a copy of the event, then hands it to IOstrel::Queue.
    void Queue() const;
    // Fills a copy of the event, then hands it to IOstrel::TransmitWithResponse.
    void TransmitWithResponse(Ostrel::TransmitResponseCallback callback) const;

    // A field set by its bit, with the setter rules (for the asset twins and
    // tables of cases): texts take std::string or null, the other kinds their
    // own type.
    void SetField(std::size_t bit, const Core::Json::Value& value);

    [[nodiscard]] virtual std::shared_ptr<OstrelEvent> Clone() const = 0;

protected:
    explicit OstrelEvent(const EventSchema& schema);
    OstrelEvent(const OstrelEvent&) = default;
    OstrelEvent& operator=(const OstrelEvent&) = default;

    void SetText(std::size_t bit, const std::optional<std::string>& value);
    void SetStored(std::size_t bit, Core::Json::Value value);
    [[nodiscard]] const std::string& TextAt(std::size_t bit) const { return values_[bit].Get<std::string>(); }
    [[nodiscard]] bool BooleanAt(std::size_t bit) const { return values_[bit].Get<bool>(); }
    [[nodiscard]] std::int32_t Int32At(std::size_t bit) const { return values_[bit].Get<std::int32_t>(); }
    [[nodiscard]] std::int64_t Int64At(std::size_t bit) const { return values_[bit].Get<std::int64_t>(); }
    [[nodiscard]] double DoubleAt(std::size_t bit) const { return values_[bit].Get<double>(); }

private:
    void Check() const;
    void CompleteFromDefaults(std::function<void()> callback);
    void CompleteDeviceId(std::function<void()> callback);
    // Fill again in the main thread's next frame.
    void Refill(std::function<void()> callback);
    [[nodiscard]] std::ptrdiff_t BitOf(std::string_view property) const;
    template <class Hand>
    void HandOver(Hand hand) const;

    const EventSchema* schema_;
    std::vector<Core::Json::Value> values_;
    std::uint64_t wasSet_ = 0;
    int deviceIdRequests_ = 0;
};

namespace Internal {

template <FieldKind Kind>
struct FieldTraits;
template <>
struct FieldTraits<FieldKind::Text> {
    using Type = std::string;
    using Argument = std::optional<std::string>;
};
template <>
struct FieldTraits<FieldKind::Boolean> {
    using Type = bool;
    using Argument = bool;
};
template <>
struct FieldTraits<FieldKind::Int32> {
    using Type = std::int32_t;
    using Argument = std::int32_t;
};
template <>
struct FieldTraits<FieldKind::Int64> {
    using Type = std::int64_t;
    using Argument = std::int64_t;
};
template <>
struct FieldTraits<FieldKind::Double> {
    using Type = double;
    using Argument = double;
};

}  // namespace Internal

#define CORVA_OSTREL_BIT(Property, key, Kind, Rule, Limit, Twin) Property,

#define CORVA_OSTREL_ACCESSORS(Property, key, Kind, Rule, Limit, Twin)                     \
    [[nodiscard]] const Internal::FieldTraits<FieldKind::Kind>::Type& Property() const {   \
        return ValueAt(static_cast<std::size_t>(Bits::Property))                           \
            .Get<Internal::FieldTraits<FieldKind::Kind>::Type>();                          \
    }                                                                                      \
    void Set##Property(Internal::FieldTraits<FieldKind::Kind>::Argument value) {           \
        SetField(static_cast<std::size_t>(Bits::Property), Internal::ToFieldValue(value)); \
    }                                                                                      \
    [[nodiscard]] bool Is##Property##Set() const { return IsSet(static_cast<std::size_t>(Bits::Property)); }

#define CORVA_OSTREL_DECLARE_EVENT(Class, eventName, FIELDS, Fill)         \
    class Class final : public OstrelEvent {                               \
    public:                                                                \
        enum class Bits : std::uint32_t { FIELDS(CORVA_OSTREL_BIT) };      \
        static constexpr std::string_view EventNameText = eventName;       \
        [[nodiscard]] static const EventSchema& StaticSchema();            \
        Class();                                                           \
        FIELDS(CORVA_OSTREL_ACCESSORS)                                     \
        [[nodiscard]] std::shared_ptr<OstrelEvent> Clone() const override; \
    };

namespace Internal {

inline Core::Json::Value ToFieldValue(const std::optional<std::string>& value) {
    return value ? Core::Json::Value(*value) : Core::Json::Value();
}
template <class T>
Core::Json::Value ToFieldValue(T value) {
    return Core::Json::Value(value);
}

}  // namespace Internal

CORVA_OSTREL_EVENTS(CORVA_OSTREL_DECLARE_EVENT)

#undef CORVA_OSTREL_DECLARE_EVENT
#undef CORVA_OSTREL_ACCESSORS
#undef CORVA_OSTREL_BIT

}  // namespace Orvex::OstrelEvents
