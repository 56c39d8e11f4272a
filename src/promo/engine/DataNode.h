#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/DataAccessValue.h"
#include "promo/engine/UserPropertyInfo.h"

namespace Orvex::PromoSystem {

class DataAccessDelegate;
class DataAccessPersistenceManager;

// What a tree resolves against: the data-access functions and the store of
// frozen values. Both borrowed and may be null (no functions: every function
// gives none; no store: nothing is frozen).
struct DataAccessContext {
    DataAccessDelegate* functions = nullptr;
    DataAccessPersistenceManager* persistence = nullptr;
};

// One node of a data-access decision tree. A node with entries asks a
// data-access function (MethodId, Parameters) for a value, or takes the value
// frozen under PersistenceKey, and resolves the first entry whose check
// matches it; otherwise it resolves Default, or yields Value. What a tree
// yields is always the Value of some node.
class DataNode {
public:
    std::vector<DataNode> Entries;
    std::unique_ptr<DataNode> Default;
    DataAccessValue Value;
    std::unique_ptr<PromoSystem::UserPropertyInfo> UserPropertyInfo;
    std::int32_t MethodId = 0;
    std::vector<DataAccessValue> Parameters;
    std::optional<std::string> PersistenceKey;
    std::vector<std::string> PersistenceResetEvents;

    DataNode() = default;
    DataNode(const DataNode& other);
    DataNode& operator=(const DataNode& other);
    DataNode(DataNode&&) noexcept = default;
    DataNode& operator=(DataNode&&) noexcept = default;
    ~DataNode() = default;

    [[nodiscard]] DataAccessValue Resolve(const DataAccessContext& context) const;

    // The tree as compact JSON with the members above ("Entries", "Default",
    // "Value", "UserPropertyInfo", "MethodId", "Parameters",
    // "PersistenceKey", "PersistenceResetEvents"); empty lists and absent
    // members are written as null.
    [[nodiscard]] std::string ToJsonText() const;
    // Reads such a text; malformed text or a member of the wrong kind logs an
    // error and gives null.
    [[nodiscard]] static std::unique_ptr<DataNode> FromJsonText(std::string_view text);

private:
    [[nodiscard]] DataAccessValue GetSourceValue(const DataAccessContext& context) const;
};

}  // namespace Orvex::PromoSystem
