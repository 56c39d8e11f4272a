#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Json.h"
#include "core/util/SerializableDictionary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "promo/displays/PromoLayoutSeams.h"
#include "promo/engine/OfferConfig.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

class Offer;

// One binding of a set key: the setter named `MethodName` of `Target`, or,
// for "SetActive", the node `Target` shown or hidden by the set's boolean.
// `Target` is a node or component of the same layout (weak).
struct SetNodeItemInformation {
    static constexpr std::string_view SetActiveMethodName = "SetActive";

    std::string MethodName;
    Platform::Handle<Platform::Object> Target;
};

// The bindings of one set key, in the order they are applied.
struct ListSetNodeInformationWrapper {
    std::vector<SetNodeItemInformation> wrappedList;
};

// Set key to its bindings, as the layout holds them.
using PromoSetComponentDictionary = Core::SerializableDictionary<std::string, ListSetNodeInformationWrapper>;

// A fill that cannot go on: an unknown set key, a setter the target's kind
// does not declare, a target of the wrong kind or a set value the setter
// cannot take. The text names the set key and the setter.
class PromoSetException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reload that failed as it was started. `InnerException` is that failure.
class ReloadComponentException : public std::runtime_error {
public:
    static constexpr const char* Message = "Failed reloading component!";
    explicit ReloadComponentException(std::exception_ptr inner)
        : std::runtime_error(Message), inner_(std::move(inner)) {}
    [[nodiscard]] const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

// The data binder at the root of an offer's layout. A fill walks the sets
// dictionary (set key to value) in its order and calls each binding of the
// key, then starts the reload of every component it touched, all together,
// and can wait for them to report.
//
// Set keys and setter names come with downloaded content: a setter is found
// only in the table of named one-argument setters that the target's kind
// declares (ReloadableComponent::Setters), never by any other name.
//
// Failures: a set key without bindings, a setter the target's tables do not
// hold, a target that is not a reloadable component (or not a node, for
// "SetActive") and a value the setter cannot take fail the fill with a
// PromoSetException; a reload that throws as it is started fails it with a
// ReloadComponentException. Setters already called keep their values. A
// failed fill leaves SetIsReady clear.
//
// Only the newest fill writes SetIsReady and the offer's IsLoaded: one
// still waiting on its reloads when another starts finishes silently. The
// offer is read back from the promotion system once the reloads are in, so
// an offer deleted meanwhile is not touched. Main thread only.
class PromoSetComponent final : public Platform::Component, public IPromoSetComponent {
public:
    // Set in the layout.
    PromoSetComponentDictionary promoSetDictionary;
    // The components the last fill touched, each once, in the order first touched.
    std::vector<Platform::Handle<UI::ReloadableComponent>> promoSetReloadableComponents;

    // The last fill has finished and every reload reported success.
    [[nodiscard]] bool SetIsReady() const noexcept override { return setIsReady_; }

    // A fill with no offer and no readiness check: SetIsReady is set as soon
    // as the reloads have started.
    Platform::Task<void> ProcessPromoSet(const Core::Json::Map& setsInformation);
    // A fill with the sets of the offer's display of `displayType` (none
    // when the offer has no such display).
    Platform::Task<void> ProcessPromoSet(Offer& offer, DisplayType displayType,
                                         bool shouldCheckIfSetIsReady) override;
    // The fill. With the readiness check it completes once every reload has;
    // SetIsReady and, when an offer is given, its IsLoaded then tell whether
    // all of them completed with true.
    Platform::Task<void> ProcessPromoSet(const Core::Json::Map& setsInformation, Offer* offer,
                                         bool shouldCheckIfSetIsReady);

    // Applies every binding of the sets and gives the touched components.
    // Throws PromoSetException as described above.
    std::vector<UI::ReloadableComponent*> GetReloadableComponents(const Core::Json::Map& setsInformation);
    // Starts each component's reload in order. Throws ReloadComponentException
    // for the first one that throws; the ones before it keep running.
    static std::vector<Platform::Task<bool>> ReloadComponents(
        const std::vector<UI::ReloadableComponent*>& components);

private:
    static Platform::Task<void> AwaitReloads(Platform::Handle<PromoSetComponent> self, std::uint64_t fill,
                                             std::vector<Platform::Task<bool>> reloads, Offer* offer);
    void ApplyBinding(const std::string& setKey, const SetNodeItemInformation& binding,
                      const Core::Json::Value& value, std::vector<UI::ReloadableComponent*>& touched);

    bool setIsReady_ = false;
    std::uint64_t fillCount_ = 0;
};

}  // namespace Orvex::PromoSystem
