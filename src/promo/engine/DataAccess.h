#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/SerializableDictionary.h"
#include "promo/engine/DataAccessValue.h"
#include "promo/engine/DataNode.h"

namespace Orvex::PromoSystem {

class DataAccessTarget;

// What writing a value into a property came to.
enum class DataAccessWriteResult { Written, Unchanged, WrongKind };

// One writable property of a configuration class: its name and the setter
// that converts a tree's value to the property's type. A setter takes none
// for a list (it becomes empty) and leaves a scalar unchanged on none.
struct DataAccessProperty {
    std::string_view name;
    DataAccessWriteResult (*set)(DataAccessTarget& target, const DataAccessValue& value) = nullptr;
};

// A configuration record that data accesses write. Each class lists its own
// writable properties explicitly; a name from content is looked up only
// there, never by reflection.
class DataAccessTarget {
public:
    virtual ~DataAccessTarget() = default;
    // The writable property of that name, or null. Entries live for the
    // whole program (static tables).
    [[nodiscard]] virtual const DataAccessProperty* FindDataAccessProperty(std::string_view name) const = 0;

protected:
    DataAccessTarget() = default;
    DataAccessTarget(const DataAccessTarget&) = default;
    DataAccessTarget& operator=(const DataAccessTarget&) = default;

    [[nodiscard]] static const DataAccessProperty* FindIn(std::span<const DataAccessProperty> table,
                                                          std::string_view name);
};

// Setter helpers for the property tables.
[[nodiscard]] DataAccessWriteResult SetBool(bool& property, const DataAccessValue& value);
[[nodiscard]] DataAccessWriteResult SetInt32(std::int32_t& property, const DataAccessValue& value);
[[nodiscard]] DataAccessWriteResult SetStringList(std::vector<std::string>& property,
                                                  const DataAccessValue& value);

// Reads the older stored form of a tree (bytes of an XML record); by default
// the promotion records' reader. Gives null for a record it cannot read.
using LegacyTreeReader = std::function<std::unique_ptr<DataNode>(const std::vector<std::uint8_t>& bytes)>;

// Binds one property of a configuration record to a data-access tree. Each
// time the engine is about to use the property it processes the binding: the
// tree is resolved against live data and the result written into the
// property. Main thread only.
//
// TargetObject is borrowed: the binding lives in a dictionary of a record
// that outlives it; a binding without a target writes the record that
// processes it (ProcessDataAccesses passes itself). A copied binding keeps
// pointing at the same target.
class DataAccess {
public:
    DataAccessTarget* TargetObject = nullptr;
    std::string PropertyName;
    std::unique_ptr<DataNode> RootNode;
    std::vector<std::uint8_t> serializedData;
    std::string jsonSerializedData;

    DataAccess() = default;
    DataAccess(const DataAccess& other);
    DataAccess& operator=(const DataAccess& other);
    DataAccess(DataAccess&&) noexcept = default;
    DataAccess& operator=(DataAccess&&) noexcept = default;
    ~DataAccess() = default;

    // Resolves the tree against Context() and writes the result:
    // - a property the target does not list: warning "DataAccess: PropertyInfo
    //   not defined", nothing written;
    // - an array result is typed by its first element (an empty one writes
    //   none); elements of mixed kinds, or a value the property cannot take,
    //   log an error and write nothing.
    // Never throws.
    void Process(DataAccessTarget* owner = nullptr) const;

    // RootNode to jsonSerializedData (serializedData cleared), and back:
    // non-empty jsonSerializedData is parsed, otherwise non-empty
    // serializedData goes to the legacy reader.
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    // What every Process resolves against; the promotion system installs its
    // hook and frozen-value store here. Both borrowed.
    static void SetContext(DataAccessContext context);
    [[nodiscard]] static DataAccessContext Context();
    static void SetLegacyTreeReader(LegacyTreeReader reader);

private:
    // The property found by name, looked up once and then reused.
    mutable const DataAccessProperty* PropertyInfo = nullptr;
};

// Property name to data access.
using DataAccessDictionary = Core::SerializableDictionary<std::string, DataAccess>;

// Processes the entries of `dictionary` under `propertyNames`, in order;
// names without an entry are skipped. Entries without a target write `owner`.
void ProcessDataAccesses(const DataAccessDictionary& dictionary,
                         std::span<const std::string_view> propertyNames, DataAccessTarget& owner);

}  // namespace Orvex::PromoSystem
