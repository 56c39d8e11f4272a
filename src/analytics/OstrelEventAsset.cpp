/*
 * Turns authored JSON data into asset twins, and twins into event records. LoadFile reads and
 * parses a file, FromData picks the twin class by event name, and the twin keeps its own copy of
 * the properties. Nothing is checked against the event's fields at load time: the getters read the
 * properties when BuildEvent asks for them, and the record's setters then judge the values.
 * BuildEvent and the data classes are generated from the CORVA_OSTREL_EVENTS table, so a field
 * added there appears in every step.
 */
#include "analytics/OstrelEventAsset.h"

#include <utility>

#include "analytics/OstrelLogger.h"
#include "platform/util/AtomicFile.h"

namespace Orvex::OstrelEvents {

namespace {

// An absent property becomes a JSON null, which CopyProperty tests for. An empty text is not null,
// so it still reaches the setter even when the property is optional.
Core::Json::Value TwinValue(const std::optional<std::string>& value) {
    return value ? Core::Json::Value(*value) : Core::Json::Value();
}
Core::Json::Value TwinValue(const std::optional<bool>& value) {
    return value ? Core::Json::Value(*value) : Core::Json::Value();
}
// Numbers have no absent state, so the result is never null and CopyProperty always passes it on.
// Optional texts and flags pick the overloads above, since a non-template wins over an equally
// good template.
template <class T>
Core::Json::Value TwinValue(T value) {
    return Core::Json::Value(value);
}

// A required property always reaches the setter; an optional one only when
// it is present.
void CopyProperty(OstrelEvent& event, std::size_t bit, const Core::Json::Value& value) {
    if (event.Schema().fields[bit].rule == FieldRule::Required || !value.IsNull()) {
        event.SetField(bit, value);
    }
}

// A property value read from a twin's data: null when missing or of another
// kind than the property (numbers of a wider field accept smaller ones).
template <class T>
struct DataReader;
template <>
struct DataReader<std::optional<std::string>> {
    static std::optional<std::string> Read(const Core::Json::Value* value) {
        if (value != nullptr) {
            if (const auto* text = value->TryGet<std::string>()) return *text;
        }
        return std::nullopt;
    }
};
template <>
struct DataReader<std::optional<bool>> {
    static std::optional<bool> Read(const Core::Json::Value* value) {
        if (value != nullptr) {
            if (const auto* flag = value->TryGet<bool>()) return *flag;
        }
        return std::nullopt;
    }
};
template <>
struct DataReader<std::int32_t> {
    // There is no null to return here: a missing or mismatched number reads as 0, and the event
    // receives it like an authored 0. PrizeRoadClick data without "Points" thus sets Points to 0
    // and draws no missing-field warning.
    static std::int32_t Read(const Core::Json::Value* value) {
        if (value != nullptr) {
            if (const auto* number = value->TryGet<std::int32_t>()) return *number;
        }
        return 0;
    }
};
template <>
struct DataReader<std::int64_t> {
    static std::int64_t Read(const Core::Json::Value* value) {
        if (value != nullptr) {
            // A small number may be held as an Int32 even where the field is wider, so both widths
            // are tried; with the Int64 test alone it would read as 0.
            if (const auto* small = value->TryGet<std::int32_t>()) return *small;
            if (const auto* number = value->TryGet<std::int64_t>()) return *number;
        }
        return 0;
    }
};
template <>
struct DataReader<double> {
    static double Read(const Core::Json::Value* value) {
        if (value != nullptr) {
            if (const auto* small = value->TryGet<std::int32_t>()) return *small;
            // Whole numbers count as valid doubles. Beyond 2^53 the conversion rounds:
            // 9007199254740993 becomes 9007199254740992.
            if (const auto* large = value->TryGet<std::int64_t>()) return static_cast<double>(*large);
            if (const auto* number = value->TryGet<double>()) return *number;
        }
        return 0;
    }
};

}  // namespace

void OstrelEventAsset::Queue() {
    OnQueue();
    // The built event is a temporary that dies with this statement. That is enough because
    // OstrelEvent::Queue copies it before any wait.
    BuildEvent()->Queue();
}

bool OstrelEventAsset::MaybeQueue(std::uint32_t queuePercentage) {
    // Without an installed client this returns false silently, before OnQueue, whereas a direct
    // Queue would run OnQueue and then drop the event with a warning.
    Ostrel::IOstrel* client = Ostrel::IOstrel::Instance();
    if (client == nullptr || !client->ShouldQueue(queuePercentage)) {
        return false;
    }
    Queue();
    return true;
}

void OstrelEventAsset::TransmitWithResponse(Ostrel::TransmitResponseCallback callback) {
    BuildEvent()->TransmitWithResponse(std::move(callback));
}

// Expands inside BuildEvent and relies on its local names `event` and `Event`. Property() is the
// twin's virtual getter, while Bits::Property is the field's place in the record.
#define CORVA_OSTREL_COPY_Asset(Property) \
    CopyProperty(*event, static_cast<std::size_t>(Event::Bits::Property), TwinValue(Property()));
// A NoAsset field expands to nothing and stays unset in the built event. UaTracker's DeviceId is
// one, left for Fill to complete.
#define CORVA_OSTREL_COPY_NoAsset(Property)
#define CORVA_OSTREL_COPY(Property, key, Kind, Rule, Limit, Twin) CORVA_OSTREL_COPY_##Twin(Property)

// One BuildEvent per table row. For a row with no Asset fields, such as AppTermination, the body
// just returns a fresh event.
#define CORVA_OSTREL_DEFINE_TWIN(Class, eventName, FIELDS, Fill)    \
    std::shared_ptr<OstrelEvent> Class##Asset::BuildEvent() const { \
        using Event = Class;                                        \
        auto event = std::make_shared<Event>();                     \
        FIELDS(CORVA_OSTREL_COPY)                                   \
        return event;                                               \
    }

CORVA_OSTREL_EVENTS(CORVA_OSTREL_DEFINE_TWIN)

namespace {

// The concrete twins: their properties come from a data object, their
// OnQueue from the loader.
#define CORVA_OSTREL_DATA_Asset(Property, Kind)                                                            \
    [[nodiscard]] Internal::TwinTraits<FieldKind::Kind>::Type Property() const override {                  \
        return DataReader<Internal::TwinTraits<FieldKind::Kind>::Type>::Read(properties_.Find(#Property)); \
    }
// No getter is made for a NoAsset property, so an entry of that name in the data is ignored
// without a message.
#define CORVA_OSTREL_DATA_NoAsset(Property, Kind)
#define CORVA_OSTREL_DATA_PROPERTY(Property, key, Kind, Rule, Limit, Twin) \
    CORVA_OSTREL_DATA_##Twin(Property, Kind)

// The getters look their property up by its table name, such as "PrizeRoadId", not by the JSON key
// "prize_road_id". OnQueue tests the function first because calling an empty std::function throws.
#define CORVA_OSTREL_DEFINE_DATA_TWIN(Class, eventName, FIELDS, Fill)               \
    class Class##DataAsset final : public Class##Asset {                            \
    public:                                                                         \
        Class##DataAsset(Core::Json::Map properties, std::function<void()> onQueue) \
            : properties_(std::move(properties)), onQueue_(std::move(onQueue)) {}   \
        FIELDS(CORVA_OSTREL_DATA_PROPERTY)                                          \
                                                                                    \
    protected:                                                                      \
        void OnQueue() override {                                                   \
            if (onQueue_) onQueue_();                                               \
        }                                                                           \
                                                                                    \
    private:                                                                        \
        Core::Json::Map properties_;                                                \
        std::function<void()> onQueue_;                                             \
    };

CORVA_OSTREL_EVENTS(CORVA_OSTREL_DEFINE_DATA_TWIN)

#define CORVA_OSTREL_MAKE_DATA_TWIN(Class, eventName, FIELDS, Fill) \
    if (name == eventName)                                          \
        return std::make_unique<Class##DataAsset>(std::move(properties), std::move(onQueue));

std::unique_ptr<OstrelEventAsset> MakeDataTwin(std::string_view name, Core::Json::Map properties,
                                               std::function<void()> onQueue) {
    // Becomes one `if` per event, comparing whole names with case. Each branch moves the
    // arguments, but only the matching one runs, and it returns at once.
    CORVA_OSTREL_EVENTS(CORVA_OSTREL_MAKE_DATA_TWIN)
    return nullptr;
}

}  // namespace

std::unique_ptr<OstrelEventAsset> OstrelEventAsset::FromData(const Core::Json::Map& data,
                                                             std::function<void()> onQueue) {
    const Core::Json::Value* event = data.Find("event");
    // A missing "event" and one that is not a text both end as a null name and share the error
    // below.
    const std::string* name = event != nullptr ? event->TryGet<std::string>() : nullptr;
    if (name == nullptr) {
        Ostrel::IOstrel::CurrentLogger().Error("Event asset data has no event name");
        return nullptr;
    }
    // Data without "properties" is accepted and leaves this map empty. {"event":
    // "tutorial_funnel"} gives a twin whose Step is absent, and the error comes only when its
    // event is built.
    Core::Json::Map properties;
    if (const Core::Json::Value* given = data.Find("properties")) {
        const auto* map = given->TryGet<Core::Json::Map>();
        if (map == nullptr) {
            Ostrel::IOstrel::CurrentLogger().Error("Event asset data for " + *name +
                                                   " has properties that are not an object");
            return nullptr;
        }
        properties = *map;
    }
    // `name` points into `data`, not into the moved map, so it stays valid during the call.
    std::unique_ptr<OstrelEventAsset> twin = MakeDataTwin(*name, std::move(properties), std::move(onQueue));
    if (twin == nullptr) {
        Ostrel::IOstrel::CurrentLogger().Error("Event asset data names an unknown event");
    }
    return twin;
}

std::unique_ptr<OstrelEventAsset> OstrelEventAsset::LoadFile(const std::filesystem::path& path,
                                                             std::function<void()> onQueue) {
    const std::string fileName = path.filename().string();
    const Platform::AtomicFile::ReadResult read = Platform::AtomicFile::Read(path, MaxFileBytes);
    if (read.status != Platform::AtomicFile::ReadStatus::Read) {
        Ostrel::IOstrel::CurrentLogger().Error("Event asset file " + fileName +
                                               " is missing, unreadable or too large");
        return nullptr;
    }
    Core::Json::Value parsed;
    try {
        parsed = Core::Json::Deserialize(read.text);
    } catch (const Core::Json::FormatException&) {
        // A parse failure becomes null, so broken JSON and valid JSON that is not an object take
        // the same exit below.
        parsed = Core::Json::Value();
    }
    const auto* map = parsed.TryGet<Core::Json::Map>();
    if (map == nullptr) {
        Ostrel::IOstrel::CurrentLogger().Error("Event asset file " + fileName + " does not hold an object");
        return nullptr;
    }
    // `map` points into `parsed`, which outlives this call; FromData copies what the twin keeps.
    return FromData(*map, std::move(onQueue));
}

}  // namespace Orvex::OstrelEvents
