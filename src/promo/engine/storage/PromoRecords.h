#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/ActionManager.h"
#include "promo/engine/DataAccessValue.h"
#include "promo/engine/DataNode.h"
#include "promo/engine/Offer.h"
#include "promo/engine/storage/PromoXml.h"

namespace Orvex::PromoSystem {

class PersistenceInfo;

// One frozen data-access value as stored.
struct StoredPersistenceInfo {
    std::string key;
    std::vector<std::string> resetEvents;
    DataAccessValue value;
};

// The promotion records as XML documents (text conventions: PromoXml.h).
// Every record is a data-contract tree: the root is named after the record's
// type; each data member is a child element under its member name, in
// ordinal order of the names (upper-case before lower-case), the members of
// a base class first; lists are sequences of items named after the item type
// ("string" for texts, "anyType" for untyped values); enumerations are
// written by member name.
//
// Type names are resolved only through a closed registry of names:
// the trigger kinds and their bases, the value kinds and content records of
// the data-access trees, and the records below. A name outside it, a base
// class that cannot be created, or a type that does not fit the member's
// declared type refuses the whole record; nothing is built from a name.
//
// Readers throw PromoRecordException for a record they cannot read.
// Format: FormatVersion 1. The documents carry no version of their own (the
// member list is the version): bump FormatVersion, and give the changed
// record a new root name, when a member is added, removed or retyped; readers
// refuse a record with unknown members, so such a record starts afresh.
class PromoRecords {
public:
    static constexpr int FormatVersion = 1;

    [[nodiscard]] static std::vector<std::uint8_t> WriteOffer(const Offer& offer);
    // A stored offer before SetConfigAfterLoad: its stored members and
    // parameterless triggers of the stored kinds.
    [[nodiscard]] static std::unique_ptr<Offer> ReadOffer(std::span<const std::uint8_t> bytes);

    // The promotion clock ("long").
    [[nodiscard]] static std::vector<std::uint8_t> WriteTimestamp(std::int64_t timestamp);
    [[nodiscard]] static std::int64_t ReadTimestamp(std::span<const std::uint8_t> bytes);

    // A display component's state ("string").
    [[nodiscard]] static std::vector<std::uint8_t> WriteText(const std::string& text);
    [[nodiscard]] static std::string ReadText(std::span<const std::uint8_t> bytes);

    // The waiting actions as their two lists (keys, values), in the base namespace.
    [[nodiscard]] static std::vector<std::uint8_t> WriteWaitingActions(const WaitingActions& actions);
    [[nodiscard]] static WaitingActions ReadWaitingActions(std::span<const std::uint8_t> bytes);

    // The older record of waiting actions: a list of ActionConfig.
    [[nodiscard]] static std::vector<std::uint8_t> WriteActionConfigs(
        const std::vector<ActionConfig>& actions);
    [[nodiscard]] static std::vector<ActionConfig> ReadActionConfigs(std::span<const std::uint8_t> bytes);

    // The frozen data-access values ("ArrayOfPersistenceInfo").
    [[nodiscard]] static std::vector<std::uint8_t> WritePersistenceInfos(
        std::span<const PersistenceInfo* const> records);
    [[nodiscard]] static std::vector<StoredPersistenceInfo> ReadPersistenceInfos(
        std::span<const std::uint8_t> bytes);

    // A data-access tree in the older stored form of content.
    [[nodiscard]] static std::vector<std::uint8_t> WriteDataNode(const DataNode& node);
    [[nodiscard]] static std::unique_ptr<DataNode> ReadDataNode(std::span<const std::uint8_t> bytes);
    // ReadDataNode for the data-access bindings: null, with the error
    // logged, for a record it cannot read.
    [[nodiscard]] static std::unique_ptr<DataNode> ReadLegacyTree(const std::vector<std::uint8_t>& bytes);
};

}  // namespace Orvex::PromoSystem
