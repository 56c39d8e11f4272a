/*
 * Turns JSON documents into collections of typed data items owned by the engine. Documents are
 * checked and stored as they are added, but nothing is built until FindCollection first asks for
 * an identifier; it then calls Build, which creates the objects through the registered factories
 * and hands the items to the current engine. Documents and factories live in one process-wide
 * registry and outlast any engine, while built collections are remembered by handle only. Types
 * therefore have to be registered before the first FindCollection that needs them, not before the
 * documents are added.
 */
#include "platform/assets/DataAssetRegistry.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace Platform::Assets {

namespace {

constexpr const char* LogPrefix = "[DataAssets] ";
constexpr const char* ResourcePrefix = "DataAssetCollection/";

// A stored document. The JSON is shared and const, so FindCollection can copy this struct under
// the lock and go on reading after it, even if the document is replaced or removed meanwhile. The
// text is kept to find the matching entry of identifiersByText again.
struct Document {
    std::shared_ptr<const nlohmann::json> json;
    std::string sourceName;
    std::string text;
};

// The mutex guards all the maps. Each identifier in identifiersByText has an entry in documents;
// adding and removing keep the two in step, and AddCollectionText relies on it.
struct AssetTypeRegistry {
    std::mutex mutex;
    std::map<std::string, DataAssetRegistry::ItemFactory> itemTypes;
    std::map<std::string, DataAssetRegistry::CollectionFactory> collectionTypes;
    std::map<std::string, Document> documents;
    // The identifier of each document by its text (a text names one
    // identifier), so that adding a text already added parses nothing.
    std::unordered_map<std::string, std::string> identifiersByText;
    // The collections built in the current engine; handles of an engine that
    // is gone read as null, and the collection is built again.
    std::map<std::string, Handle<DataAssetCollection>> built;
};

AssetTypeRegistry& TheRegistry() {
    static AssetTypeRegistry registry;
    return registry;
}

std::string ResourceName(const std::string& identifier) { return ResourcePrefix + identifier; }

// Points into `object`, so the result is valid only as long as that JSON value is. Null when the
// member is missing.
const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// A missing member and one that is not a string both read as empty text, which the callers take as
// "not given".
std::string TextMember(const nlohmann::json& object, const char* name) {
    const nlohmann::json* member = Member(object, name);
    return member != nullptr && member->is_string() ? member->get<std::string>() : std::string();
}

// Why `document` is not a collection document; empty when it is one.
std::string Refusal(const nlohmann::json& document) {
    // The checks run in the order Build reads the document, which then takes the identifiers and
    // the item list without testing them again. Types and item data are not looked at here.
    if (!document.is_object()) return "it is not a JSON object";
    const nlohmann::json* identifier = Member(document, "identifier");
    if (identifier == nullptr || !identifier->is_string() || identifier->get<std::string>().empty()) {
        return "it has no identifier";
    }
    const nlohmann::json* items = Member(document, "items");
    if (items == nullptr || !items->is_array()) return "it has no item list";
    std::set<std::string> seen;
    for (std::size_t index = 0; index < items->size(); ++index) {
        const nlohmann::json& item = (*items)[index];
        const nlohmann::json* itemIdentifier = item.is_object() ? Member(item, "identifier") : nullptr;
        if (itemIdentifier == nullptr || !itemIdentifier->is_string() ||
            itemIdentifier->get<std::string>().empty()) {
            return "item " + std::to_string(index) + " has no identifier";
        }
        // An insert that finds the identifier already there reports false: items "a", "b", "a" are
        // refused at the third. An empty item list passes.
        if (!seen.insert(itemIdentifier->get<std::string>()).second) {
            return "the item identifier " + itemIdentifier->get<std::string>() + " is used twice";
        }
    }
    return {};
}

}  // namespace

// The default for item types that take nothing from their data.
void DataAssetItem::ReadData(const nlohmann::json&) {}

std::vector<DataAssetItem*> DataAssetCollection::Items() const {
    std::vector<DataAssetItem*> result;
    result.reserve(items_.size());
    for (const auto& item : items_) {
        // Items are held by handle, so one that has been destroyed is skipped and the result can
        // be shorter than items_.
        if (DataAssetItem* alive = item.Get()) result.push_back(alive);
    }
    return result;
}

// A linear search. Item identifiers are unique within an accepted document, so the first match is
// the only one.
DataAssetItem* DataAssetCollection::FindItem(const std::string& identifier) const {
    for (const auto& item : items_) {
        DataAssetItem* alive = item.Get();
        if (alive != nullptr && alive->Identifier() == identifier) return alive;
    }
    return nullptr;
}

// Names are not checked for duplicates; among items that share one, the first in document order is
// returned.
DataAssetItem* DataAssetCollection::FindItemByName(const std::string& name) const {
    for (const auto& item : items_) {
        DataAssetItem* alive = item.Get();
        if (alive != nullptr && alive->Name() == name) return alive;
    }
    return nullptr;
}

// Registering a name again replaces its factory, which affects later builds only; items that
// already exist stay as they are.
void DataAssetRegistry::RegisterItemType(const std::string& typeName, ItemFactory factory) {
    AssetTypeRegistry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.itemTypes[typeName] = std::move(factory);
}

void DataAssetRegistry::RegisterCollectionType(const std::string& typeName, CollectionFactory factory) {
    AssetTypeRegistry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.collectionTypes[typeName] = std::move(factory);
}

// Tests the structure alone: a document naming an unregistered type still counts as a collection
// document.
bool DataAssetRegistry::IsCollectionDocument(const std::string& text) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    return !document.is_discarded() && Refusal(document).empty();
}

bool DataAssetRegistry::AddCollectionText(const std::string& text, const std::string& sourceName) {
    {
        // The same text again (a program adding its content for each of its
        // engines): the document parsed from it stands as it is.
        AssetTypeRegistry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        if (auto known = registry.identifiersByText.find(text); known != registry.identifiersByText.end()) {
            // Only the source name used in log messages is updated.
            Document& document = registry.documents.at(known->second);
            document.sourceName = sourceName;
            return true;
        }
    }
    // Parsed without the lock, so a large document does not hold up other callers. The last
    // argument turns exceptions off; a syntax error gives a discarded value instead.
    auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
    if (document->is_discarded()) {
        Log::Error(std::string(LogPrefix) + "Refused " + sourceName + ": it is not JSON.");
        return false;
    }
    if (std::string refusal = Refusal(*document); !refusal.empty()) {
        Log::Error(std::string(LogPrefix) + "Refused " + sourceName + ": " + refusal + ".");
        return false;
    }
    const std::string identifier = (*document)["identifier"].get<std::string>();
    {
        AssetTypeRegistry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        Document& slot = registry.documents[identifier];
        // The replaced text has to be forgotten. If text A and then text B were added for the same
        // identifier, adding A again would otherwise match the early return above and leave B in
        // place.
        registry.identifiersByText.erase(slot.text);
        slot = Document{document, sourceName, text};
        registry.identifiersByText[text] = identifier;
    }
    return true;
}

// The size is checked before anything is read, so an oversized file is never loaded into memory.
// Log messages about the content name the file without its folder.
bool DataAssetRegistry::AddDataFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaxDocumentBytes) {
        Log::Error(std::string(LogPrefix) + "Cannot read " + file.string() +
                   (error ? std::string(": ") + error.message() : std::string(": it is too large")) + ".");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A file that did not open has its fail bit set without end of file and stops here. An empty
    // file gets past this and is refused as not being JSON.
    if (!in && !in.eof()) {
        Log::Error(std::string(LogPrefix) + "Cannot read " + file.string() + ".");
        return false;
    }
    return AddCollectionText(buffer.str(), file.filename().string());
}

std::size_t DataAssetRegistry::AddDataFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Looks at this folder only, not its subfolders, and takes only names ending in exactly
    // ".json".
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (error) {
        Log::Error(std::string(LogPrefix) + "Cannot list " + folder.string() + ": " + error.message() + ".");
        return 0;
    }
    // The listing order is unspecified, and a later document replaces an earlier one with the same
    // identifier. Sorting makes the winner predictable: if a.json and b.json share an identifier,
    // b.json stands, and both are counted.
    std::sort(files.begin(), files.end());
    std::size_t added = 0;
    for (const auto& file : files) added += AddDataFile(file) ? 1 : 0;
    return added;
}

// Forgets the document and its text, so the same text can be added afresh. A collection already
// built from it is left alone, and FindCollection goes on returning it while its handle is alive.
void DataAssetRegistry::Remove(const std::string& identifier) {
    {
        AssetTypeRegistry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        if (auto found = registry.documents.find(identifier); found != registry.documents.end()) {
            registry.identifiersByText.erase(found->second.text);
            registry.documents.erase(found);
        }
    }
}

std::vector<std::string> DataAssetRegistry::Identifiers() {
    AssetTypeRegistry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> identifiers;
    identifiers.reserve(registry.documents.size());
    // The map is ordered, so the identifiers come out sorted, whether or not their collections
    // have been built.
    for (const auto& [identifier, document] : registry.documents) identifiers.push_back(identifier);
    return identifiers;
}

// Returns the living collection if there is one and builds it otherwise. A document replaced after
// the build therefore shows only once the old collection is gone. Null when the identifier is
// unknown or the build fails; a failure is not remembered, so the next call tries again.
DataAssetCollection* DataAssetRegistry::FindCollection(const std::string& identifier) {
    Document document;
    {
        AssetTypeRegistry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto built = registry.built.find(identifier);
        if (built != registry.built.end()) {
            if (DataAssetCollection* alive = built->second.Get()) return alive;
        }
        auto found = registry.documents.find(identifier);
        if (found == registry.documents.end()) return nullptr;
        document = found->second;
    }
    // The lock has been released by now because Build takes the same mutex, and the factories and
    // ReadData it runs may call the registry themselves.
    std::unique_ptr<DataAssetCollection> collection = Build(*document.json, document.sourceName);
    if (collection == nullptr) return nullptr;
    // Taken before the move, which leaves the unique pointer empty.
    DataAssetCollection* raw = collection.get();
    Engine::Current().AdoptResource(ResourceName(identifier), std::move(collection));
    raw->SetName(TextMember(*document.json, "name"));
    AssetTypeRegistry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Overwrites a handle left over from an engine that is gone.
    registry.built[identifier] = Handle<DataAssetCollection>(raw);
    return raw;
}

// Expects a document that passed Refusal, and a current engine to adopt the items. An unknown
// collection type fails the whole build, while an item that cannot be made is logged and left out.
std::unique_ptr<DataAssetCollection> DataAssetRegistry::Build(const nlohmann::json& document,
                                                              const std::string& sourceName) {
    const std::string identifier = document["identifier"].get<std::string>();
    const std::string collectionType = TextMember(document, "collectionType");
    const std::string itemType = TextMember(document, "itemType");

    CollectionFactory collectionFactory;
    std::map<std::string, ItemFactory> itemTypes;
    {
        AssetTypeRegistry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        if (!collectionType.empty()) {
            auto it = registry.collectionTypes.find(collectionType);
            if (it != registry.collectionTypes.end()) collectionFactory = it->second;
        }
        // The factories are copied so that they can be called after the lock is released.
        itemTypes = registry.itemTypes;
    }
    if (!collectionType.empty() && !collectionFactory) {
        Log::Error(std::string(LogPrefix) + "Unknown collection type \"" + collectionType + "\" in " +
                   sourceName + ".");
        return nullptr;
    }

    // Without a collectionType the plain DataAssetCollection is used.
    std::unique_ptr<DataAssetCollection> collection =
        collectionFactory ? collectionFactory() : std::make_unique<DataAssetCollection>();
    collection->identifier_ = identifier;

    Engine& engine = Engine::Current();
    static const nlohmann::json emptyData = nlohmann::json::object();
    for (const nlohmann::json& entry : document["items"]) {
        const std::string itemIdentifier = entry["identifier"].get<std::string>();
        std::string type = TextMember(entry, "type");
        // The item's own type wins over the document's itemType. With itemType "Enemy", an entry
        // without a type is made as "Enemy" and one marked "Boss" as "Boss".
        if (type.empty()) type = itemType;
        auto factory = itemTypes.find(type);
        if (factory == itemTypes.end() || !factory->second) {
            Log::Error(std::string(LogPrefix) + "Unknown item type \"" + type + "\" of item " +
                       itemIdentifier + " in " + sourceName + "; the item is left out.");
            continue;
        }
        std::unique_ptr<DataAssetItem> item = factory->second();
        const nlohmann::json* data = Member(entry, "data");
        try {
            // Runs before the item is named, linked or adopted, so an item that throws is
            // destroyed here without the engine having seen it. It also means ReadData cannot use
            // its identifier or collection yet. An entry without data is given an empty object.
            item->ReadData(data != nullptr ? *data : emptyData);
        } catch (const std::exception& error) {
            Log::Error(std::string(LogPrefix) + "The data of item " + itemIdentifier + " in " + sourceName +
                       " does not read (" + error.what() + "); the item is left out.");
            continue;
        }
        item->identifier_ = itemIdentifier;
        item->collection_ = Handle<DataAssetCollection>(collection.get());
        DataAssetItem* raw = item.get();
        // The resource name nests under that of the collection: item "sword" of "weapons" becomes
        // "DataAssetCollection/weapons/sword". The engine owns the item from here on, and the
        // collection keeps only a handle to it.
        engine.AdoptResource(ResourceName(identifier) + "/" + itemIdentifier, std::move(item));
        raw->SetName(TextMember(entry, "name"));
        collection->items_.emplace_back(raw);
    }
    return collection;
}

}  // namespace Platform::Assets
