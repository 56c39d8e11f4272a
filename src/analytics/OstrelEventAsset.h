#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/OstrelEvent.h"

// The asset twins of the event records: one abstract class per event
// (PrizeRoadClickAsset for PrizeRoadClick...) whose properties are authored as
// data, and which builds, fills and queues its event in one call. Concrete
// twins are data files read by OstrelEventAsset::FromData / LoadFile; no
// concrete twin is written in code. Main thread.
namespace Orvex::OstrelEvents {

class OstrelEventAsset {
public:
    virtual ~OstrelEventAsset() = default;
    OstrelEventAsset(const OstrelEventAsset&) = delete;
    OstrelEventAsset& operator=(const OstrelEventAsset&) = delete;

    [[nodiscard]] virtual const EventSchema& Schema() const = 0;

    // Runs OnQueue, builds the event from the properties and queues it.
    void Queue();
    // When the client's ShouldQueue(queuePercentage) agrees: Queue and true;
    // otherwise false and nothing else (OnQueue does not run).
    bool MaybeQueue(std::uint32_t queuePercentage);
    // Builds the event and sends it at once; OnQueue does not run.
    void TransmitWithResponse(Ostrel::TransmitResponseCallback callback);

    // The event the properties make: a required property always goes to its
    // setter (so a missing or empty text draws the setter's error), an
    // optional one only when present.
    [[nodiscard]] virtual std::shared_ptr<OstrelEvent> BuildEvent() const = 0;

    // A concrete twin from data: {"event": "<event name>", "properties":
    // {"<Property>": value, ...}}. A property missing from the data is
    // absent (null). Nothing, with an error log, for an unknown event or a
    // malformed object. `onQueue`, when given, is the twin's OnQueue.
    [[nodiscard]] static std::unique_ptr<OstrelEventAsset> FromData(const Core::Json::Map& data,
                                                                    std::function<void()> onQueue = {});
    // FromData over a data file of at most MaxFileBytes.
    [[nodiscard]] static std::unique_ptr<OstrelEventAsset> LoadFile(const std::filesystem::path& path,
                                                                    std::function<void()> onQueue = {});
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

protected:
    OstrelEventAsset() = default;
    // Runs before Queue builds the event.
    virtual void OnQueue() = 0;
};

namespace Internal {

template <FieldKind Kind>
struct TwinTraits {
    using Type = typename FieldTraits<Kind>::Type;
};
template <>
struct TwinTraits<FieldKind::Text> {
    using Type = std::optional<std::string>;
};
template <>
struct TwinTraits<FieldKind::Boolean> {
    using Type = std::optional<bool>;
};

}  // namespace Internal

#define CORVA_OSTREL_TWIN_Asset(Property, Kind) \
    [[nodiscard]] virtual Internal::TwinTraits<FieldKind::Kind>::Type Property() const = 0;
#define CORVA_OSTREL_TWIN_NoAsset(Property, Kind)
#define CORVA_OSTREL_TWIN_PROPERTY(Property, key, Kind, Rule, Limit, Twin) \
    CORVA_OSTREL_TWIN_##Twin(Property, Kind)

#define CORVA_OSTREL_DECLARE_TWIN(Class, eventName, FIELDS, Fill)                                  \
    class Class##Asset : public OstrelEventAsset {                                                 \
    public:                                                                                        \
        [[nodiscard]] const EventSchema& Schema() const override { return Class::StaticSchema(); } \
        FIELDS(CORVA_OSTREL_TWIN_PROPERTY)                                                         \
        [[nodiscard]] std::shared_ptr<OstrelEvent> BuildEvent() const override;                    \
    };

CORVA_OSTREL_EVENTS(CORVA_OSTREL_DECLARE_TWIN)

#undef CORVA_OSTREL_DECLARE_TWIN
#undef CORVA_OSTREL_TWIN_PROPERTY
#undef CORVA_OSTREL_TWIN_NoAsset
#undef CORVA_OSTREL_TWIN_Asset

}  // namespace Orvex::OstrelEvents
