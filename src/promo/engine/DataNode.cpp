/*
 * Writes decision trees as JSON text, reads them back and resolves them to a value. Resolve goes
 * from a node to its first matching entry, or else to its Default, until it reaches a node that
 * yields its Value. GetSourceValue supplies what the entries are checked against and freezes it
 * when the node has a persistence key. The reading helpers report bad content by throwing, and
 * FromJsonText turns that into a log line and null, so a caller gets a whole tree or none.
 */
#include "promo/engine/DataNode.h"

#include <stdexcept>

#include "platform/log/Log.h"
#include "promo/engine/DataAccessDelegate.h"
#include "promo/engine/DataAccessPersistenceManager.h"

namespace Orvex::PromoSystem {

namespace {

using Core::Json::Map;
using JsonValue = Core::Json::Value;

// A member of the wrong kind in a tree's text.
struct MalformedTree : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Recurses through Entries and Default. A member added to DataNode needs a line here, one in
// NodeFromJson and one in the copy constructor, or it gets lost on the way.
JsonValue NodeToJson(const DataNode& node) {
    Map map;
    if (node.Entries.empty()) {
        map.Set("Entries", JsonValue());
    } else {
        JsonValue::List entries;
        entries.reserve(node.Entries.size());
        for (const DataNode& entry : node.Entries) entries.push_back(NodeToJson(entry));
        map.Set("Entries", JsonValue(std::move(entries)));
    }
    map.Set("Default", node.Default ? NodeToJson(*node.Default) : JsonValue());
    map.Set("Value", node.Value.ToJson());
    map.Set("UserPropertyInfo",
            node.UserPropertyInfo ? JsonValue(node.UserPropertyInfo->ToJson()) : JsonValue());
    map.Set("MethodId", JsonValue(node.MethodId));
    if (node.Parameters.empty()) {
        map.Set("Parameters", JsonValue());
    } else {
        JsonValue::List parameters;
        for (const DataAccessValue& parameter : node.Parameters) parameters.push_back(parameter.ToJson());
        map.Set("Parameters", JsonValue(std::move(parameters)));
    }
    map.Set("PersistenceKey", node.PersistenceKey ? JsonValue(*node.PersistenceKey) : JsonValue());
    if (node.PersistenceResetEvents.empty()) {
        map.Set("PersistenceResetEvents", JsonValue());
    } else {
        JsonValue::List events(node.PersistenceResetEvents.begin(), node.PersistenceResetEvents.end());
        map.Set("PersistenceResetEvents", JsonValue(std::move(events)));
    }
    return JsonValue(std::move(map));
}

// The member's list, or null when it is absent or null.
const JsonValue::List* ListMember(const Map& map, std::string_view key) {
    const JsonValue* value = map.Find(key);
    if (value == nullptr || value->IsNull()) return nullptr;
    if (!value->Is<JsonValue::List>()) throw MalformedTree(std::string(key) + " is not a list");
    return &value->Get<JsonValue::List>();
}

// Absent and null members keep the defaults of DataNode, such as MethodId 0, and unknown members
// are passed over. A throw at any depth gives up the whole tree, not just the branch.
DataNode NodeFromJson(const JsonValue& json) {
    if (!json.Is<Map>()) throw MalformedTree("a node is not an object");
    const Map& map = json.Get<Map>();
    DataNode node;
    if (const JsonValue::List* entries = ListMember(map, "Entries")) {
        node.Entries.reserve(entries->size());
        for (const JsonValue& entry : *entries) node.Entries.push_back(NodeFromJson(entry));
    }
    if (const JsonValue* fallback = map.Find("Default"); fallback != nullptr && !fallback->IsNull())
        node.Default = std::make_unique<DataNode>(NodeFromJson(*fallback));
    if (const JsonValue* value = map.Find("Value")) node.Value = DataAccessValue::FromJson(*value);
    if (const JsonValue* check = map.Find("UserPropertyInfo"); check != nullptr && !check->IsNull()) {
        if (!check->Is<Map>()) throw MalformedTree("UserPropertyInfo is not an object");
        node.UserPropertyInfo = UserPropertyInfo::FromJson(check->Get<Map>());
        // Resolve skips an entry that has no check, so accepting this one would silently switch
        // its branch off.
        if (!node.UserPropertyInfo) throw MalformedTree("UserPropertyInfo is not a known check");
    }
    if (const JsonValue* method = map.Find("MethodId"); method != nullptr && !method->IsNull()) {
        // A number held as another JSON kind, such as a 64-bit integer, is refused and not
        // narrowed.
        if (!method->Is<std::int32_t>()) throw MalformedTree("MethodId is not a 32-bit integer");
        node.MethodId = method->Get<std::int32_t>();
    }
    if (const JsonValue::List* parameters = ListMember(map, "Parameters")) {
        for (const JsonValue& parameter : *parameters)
            node.Parameters.push_back(DataAccessValue::FromJson(parameter));
    }
    if (const JsonValue* key = map.Find("PersistenceKey"); key != nullptr && !key->IsNull()) {
        if (!key->Is<std::string>()) throw MalformedTree("PersistenceKey is not a text");
        node.PersistenceKey = key->Get<std::string>();
    }
    if (const JsonValue::List* events = ListMember(map, "PersistenceResetEvents")) {
        for (const JsonValue& name : *events) {
            if (!name.Is<std::string>())
                throw MalformedTree("PersistenceResetEvents holds a value that is not a text");
            node.PersistenceResetEvents.push_back(name.Get<std::string>());
        }
    }
    return node;
}

}  // namespace

// Default and UserPropertyInfo are owned by pointer, so they are cloned. Copying Default calls
// this constructor again and so copies the subtree below it.
DataNode::DataNode(const DataNode& other)
    : Entries(other.Entries),
      Default(other.Default ? std::make_unique<DataNode>(*other.Default) : nullptr),
      Value(other.Value),
      UserPropertyInfo(other.UserPropertyInfo ? other.UserPropertyInfo->Clone() : nullptr),
      MethodId(other.MethodId),
      Parameters(other.Parameters),
      PersistenceKey(other.PersistenceKey),
      PersistenceResetEvents(other.PersistenceResetEvents) {}

DataNode& DataNode::operator=(const DataNode& other) {
    // The copy is complete before this node changes. A throw therefore leaves the node as it was,
    // and a node can be assigned from its own subtree, as in node = node.Entries[0].
    if (this != &other) *this = DataNode(other);
    return *this;
}

DataAccessValue DataNode::GetSourceValue(const DataAccessContext& context) const {
    const auto call = [&] {
        return context.functions != nullptr ? context.functions->Execute(MethodId, Parameters)
                                            : DataAccessValue();
    };
    if (!PersistenceKey || context.persistence == nullptr) return call();
    // A frozen value wins over the function, which is then not called at all.
    if (const PersistenceInfo* frozen = context.persistence->TryToGetPersistenceInfo(*PersistenceKey))
        return frozen->GetValue();
    DataAccessValue value = call();
    // A result of none is handed over too. While it stays frozen, Resolve skips the entries and
    // goes on to Default without asking the function again.
    context.persistence->StoreDataAccessPersistenceInfo(*PersistenceKey, PersistenceResetEvents, value);
    return value;
}

DataAccessValue DataNode::Resolve(const DataAccessContext& context) const {
    if (!Entries.empty()) {
        const DataAccessValue source = GetSourceValue(context);
        if (!source.IsNone()) {
            for (const DataNode& entry : Entries) {
                // The order of Entries matters, because the first match is final: if its subtree
                // yields none, neither later entries nor this node's Default are tried.
                if (entry.UserPropertyInfo && entry.UserPropertyInfo->Check(source))
                    return entry.Resolve(context);
            }
        }
    }
    // Value counts only on a node without a Default. A node that has both yields what Default
    // resolves to.
    if (Default) return Default->Resolve(context);
    return Value;
}

std::string DataNode::ToJsonText() const { return Core::Json::Serialize(NodeToJson(*this)); }

std::unique_ptr<DataNode> DataNode::FromJsonText(std::string_view text) {
    try {
        const JsonValue json = Core::Json::Deserialize(text);
        if (json.IsNull()) throw MalformedTree("the text is no JSON object");
        return std::make_unique<DataNode>(NodeFromJson(json));
    } catch (const std::exception& error) {
        // Catching std::exception covers errors thrown while the text is parsed as well as
        // MalformedTree.
        Platform::Log::Error(std::string("DataAccess: unreadable tree: ") + error.what());
        return nullptr;
    }
}

}  // namespace Orvex::PromoSystem
