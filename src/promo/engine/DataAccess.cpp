/*
 * Writes values resolved from data-access trees into properties of configuration records.
 * ProcessDataAccesses picks bindings from a dictionary by name, and Process finds the target's
 * table entry, resolves the tree and hands the value to that entry's setter, which alone decides
 * whether the kind fits. The context and the legacy reader are shared by all bindings, so the
 * context has to be installed before the first Process that depends on it. OnAfterDeserialize
 * rebuilds the tree from its stored form, and OnBeforeSerialize turns it back into JSON text.
 */
#include "promo/engine/DataAccess.h"

#include <limits>
#include <utility>

#include "platform/log/Log.h"
#include "promo/engine/storage/PromoRecords.h"

namespace Orvex::PromoSystem {

namespace {

DataAccessContext& CurrentContext() {
    static DataAccessContext context;
    return context;
}

// Built on first use with the promotion records' reader as the default. SetLegacyTreeReader may
// store an empty function here, which is why OnAfterDeserialize tests it before calling.
LegacyTreeReader& CurrentLegacyReader() {
    static LegacyTreeReader reader = PromoRecords::ReadLegacyTree;
    return reader;
}

}  // namespace

// The first entry with the name wins. The result points into the table itself and DataAccess keeps
// it, so the table must outlive the bindings that looked it up.
const DataAccessProperty* DataAccessTarget::FindIn(std::span<const DataAccessProperty> table,
                                                   std::string_view name) {
    for (const DataAccessProperty& property : table) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

DataAccessWriteResult SetBool(bool& property, const DataAccessValue& value) {
    if (value.IsNone()) return DataAccessWriteResult::Unchanged;
    const bool* b = value.TryGet<bool>();
    if (b == nullptr) return DataAccessWriteResult::WrongKind;
    property = *b;
    return DataAccessWriteResult::Written;
}

DataAccessWriteResult SetInt32(std::int32_t& property, const DataAccessValue& value) {
    if (value.IsNone()) return DataAccessWriteResult::Unchanged;
    if (const auto* i = value.TryGet<std::int32_t>()) {
        property = *i;
        return DataAccessWriteResult::Written;
    }
    // A 64-bit value is narrowed only when it fits: 70000 is written, while 5000000000 falls
    // through to WrongKind instead of being truncated.
    if (const auto* l = value.TryGet<std::int64_t>(); l != nullptr &&
                                                      *l >= std::numeric_limits<std::int32_t>::min() &&
                                                      *l <= std::numeric_limits<std::int32_t>::max()) {
        property = static_cast<std::int32_t>(*l);
        return DataAccessWriteResult::Written;
    }
    return DataAccessWriteResult::WrongKind;
}

DataAccessWriteResult SetStringList(std::vector<std::string>& property, const DataAccessValue& value) {
    if (value.IsNone()) {
        // None counts as a real write here and reports Written, whereas the scalar setters keep
        // the old value and report Unchanged.
        property.clear();
        return DataAccessWriteResult::Written;
    }
    const auto* texts = value.TryGet<DataAccessValue::StringList>();
    if (texts == nullptr) return DataAccessWriteResult::WrongKind;
    property = *texts;
    return DataAccessWriteResult::Written;
}

// The tree is cloned because each binding owns its own. The cached PropertyInfo can be shared,
// since property entries live in static tables.
DataAccess::DataAccess(const DataAccess& other)
    : TargetObject(other.TargetObject),
      PropertyName(other.PropertyName),
      RootNode(other.RootNode ? std::make_unique<DataNode>(*other.RootNode) : nullptr),
      serializedData(other.serializedData),
      jsonSerializedData(other.jsonSerializedData),
      PropertyInfo(other.PropertyInfo) {}

DataAccess& DataAccess::operator=(const DataAccess& other) {
    // The copy is finished before anything in this object changes, so an exception while cloning
    // the tree leaves it as it was. The temporary then goes through the move assignment, so this
    // operator does not call itself.
    if (this != &other) *this = DataAccess(other);
    return *this;
}

void DataAccess::Process(DataAccessTarget* owner) const {
    DataAccessTarget* target = TargetObject != nullptr ? TargetObject : owner;
    // Only a successful lookup is remembered; a name that was not found is looked up again on the
    // next call.
    if (PropertyInfo == nullptr && target != nullptr)
        PropertyInfo = target->FindDataAccessProperty(PropertyName);
    if (PropertyInfo == nullptr || target == nullptr) {
        Platform::Log::Warning("DataAccess: PropertyInfo not defined");
        return;
    }
    // A binding without a tree resolves to none, which empties a list property and leaves a bool
    // or integer as it is.
    const DataAccessValue resolved = RootNode ? RootNode->Resolve(Context()) : DataAccessValue();
    const std::optional<DataAccessValue> result = resolved.TypedByFirstElement();
    if (!result) {
        Platform::Log::Error("DataAccess: " + PropertyName +
                             " resolved to an array of mixed kinds; nothing written");
        return;
    }
    // Unchanged is a normal outcome and passes without a log; only WrongKind is reported.
    if (PropertyInfo->set(*target, *result) == DataAccessWriteResult::WrongKind) {
        Platform::Log::Error("DataAccess: " + PropertyName + " cannot take a value of kind " +
                             std::string(DataAccessValue::KindName(result->GetKind())));
    }
}

void DataAccess::OnBeforeSerialize() {
    jsonSerializedData = RootNode ? RootNode->ToJsonText() : std::string();
    serializedData.clear();
}

void DataAccess::OnAfterDeserialize() {
    // JSON text takes precedence over the older bytes. With neither present, any previous tree is
    // dropped, so the result depends on the stored fields alone.
    if (!jsonSerializedData.empty()) {
        RootNode = DataNode::FromJsonText(jsonSerializedData);
    } else if (!serializedData.empty()) {
        const LegacyTreeReader& reader = CurrentLegacyReader();
        RootNode = reader ? reader(serializedData) : nullptr;
        if (!reader)
            Platform::Log::Error("DataAccess: no reader for the older stored form of " + PropertyName);
    } else {
        RootNode.reset();
    }
}

// Takes effect for existing bindings too, because Process fetches the context at the time of the
// call.
void DataAccess::SetContext(DataAccessContext context) { CurrentContext() = context; }
DataAccessContext DataAccess::Context() { return CurrentContext(); }
void DataAccess::SetLegacyTreeReader(LegacyTreeReader reader) { CurrentLegacyReader() = std::move(reader); }

void ProcessDataAccesses(const DataAccessDictionary& dictionary,
                         std::span<const std::string_view> propertyNames, DataAccessTarget& owner) {
    for (std::string_view name : propertyNames) {
        if (const DataAccess* access = dictionary.TryGetValue(std::string(name))) access->Process(&owner);
    }
}

}  // namespace Orvex::PromoSystem
