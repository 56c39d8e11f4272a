#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace Platform::Assets {

class DataAssetCollection;

// One item of a data-asset collection: a small data object made in the
// editor, with an asset name (Object::Name) and a fixed identifier that code
// uses to find it. Items are engine-owned assets, made with their collection
// the first time the collection is asked for in an engine, and destroyed
// with that engine: hold them through Handle<T> (see FixedDataAsset).
class DataAssetItem : public Asset {
public:
    [[nodiscard]] const std::string& Identifier() const noexcept { return identifier_; }
    // The collection the item belongs to; null once it is gone.
    [[nodiscard]] DataAssetCollection* Collection() const noexcept { return collection_.Get(); }

    // Fills the item's own fields from the "data" object of its entry in the
    // collection file. Members left out keep their defaults. Throws
    // (nlohmann::json::exception or std::invalid_argument) on a member of the
    // wrong kind; the registry then logs the failure and skips the item.
    virtual void ReadData(const nlohmann::json& data);

protected:
    DataAssetItem() = default;

private:
    friend class DataAssetRegistry;
    std::string identifier_;
    Handle<DataAssetCollection> collection_;
};

// A collection of data-asset items, in file order, found by its fixed
// identifier through DataAssetRegistry. Engine-owned like its items; a game
// may derive its own collection kinds (registered by type name) to add
// lookups of its own.
class DataAssetCollection : public Asset {
public:
    DataAssetCollection() = default;

    [[nodiscard]] const std::string& Identifier() const noexcept { return identifier_; }
    [[nodiscard]] std::size_t Count() const noexcept { return items_.size(); }
    // The living items in file order.
    [[nodiscard]] std::vector<DataAssetItem*> Items() const;
    template <class T>
    [[nodiscard]] std::vector<T*> ItemsOf() const {
        std::vector<T*> result;
        for (DataAssetItem* item : Items()) {
            if (auto* typed = dynamic_cast<T*>(item)) result.push_back(typed);
        }
        return result;
    }
    // The item with that fixed identifier; null when there is none.
    [[nodiscard]] DataAssetItem* FindItem(const std::string& identifier) const;
    template <class T>
    [[nodiscard]] T* FindItem(const std::string& identifier) const {
        return dynamic_cast<T*>(FindItem(identifier));
    }
    // The first item (in file order) with that asset name; null when none.
    [[nodiscard]] DataAssetItem* FindItemByName(const std::string& name) const;

private:
    friend class DataAssetRegistry;
    std::string identifier_;
    std::vector<Handle<DataAssetItem>> items_;
};

// The registry of data-asset collections, keyed by fixed identifier. The
// program registers its item and collection kinds, then adds collection
// documents (data files, or texts loaded through asset addressing); each
// engine builds a collection and its items from its document the first time
// it is asked for, and keeps them until the engine goes.
//
// A collection document is one JSON object:
//   {"identifier": "<fixed id>", "name": "<asset name>",
//    "collectionType": "<registered collection kind>",   (optional: a plain collection)
//    "itemType": "<registered item kind of every item>",
//    "items": [{"identifier": "<fixed id>", "name": "<asset name>",
//               "type": "<item kind, in place of itemType>", (optional)
//               "data": {<the item's fields>}}]}
// Documents are checked when they are added: a document that is not such
// an object, lacks an identifier or repeats an item identifier is refused
// with an error in the log. An item whose kind is not registered, or whose
// data does not read, is logged and left out when the collection is built.
//
// Registration and adding are process-wide and thread-safe; building and
// reading collections happen on the main thread of the current engine.
class DataAssetRegistry {
public:
    using ItemFactory = std::function<std::unique_ptr<DataAssetItem>()>;
    using CollectionFactory = std::function<std::unique_ptr<DataAssetCollection>()>;

    // The largest document read from a file, so that a broken file cannot
    // make the registry allocate without bound.
    static constexpr std::uintmax_t MaxDocumentBytes = 16 * 1024 * 1024;

    // Registers an item kind: `factory` makes an empty item whose ReadData
    // then fills it. A second registration of a name replaces the first.
    static void RegisterItemType(const std::string& typeName, ItemFactory factory);
    template <class T>
    static void RegisterItemType(const std::string& typeName) {
        RegisterItemType(typeName, [] { return std::unique_ptr<DataAssetItem>(std::make_unique<T>()); });
    }
    static void RegisterCollectionType(const std::string& typeName, CollectionFactory factory);
    template <class T>
    static void RegisterCollectionType(const std::string& typeName) {
        RegisterCollectionType(typeName,
                               [] { return std::unique_ptr<DataAssetCollection>(std::make_unique<T>()); });
    }

    // Adds the collection document `text` (`sourceName` names it in log
    // lines). False, with an error logged, when the document is refused. A
    // document with the identifier of one already added replaces it for
    // engines that have not built that collection yet.
    static bool AddCollectionText(const std::string& text, const std::string& sourceName);
    // Whether `text` is shaped as a collection document (an object with an
    // identifier and an item list); nothing is logged.
    [[nodiscard]] static bool IsCollectionDocument(const std::string& text);
    // Adds the document in `file`. False, logged, when it cannot be read.
    static bool AddDataFile(const std::filesystem::path& file);
    // Adds every "*.json" file of `folder`, in file-name order; the number added.
    static std::size_t AddDataFolder(const std::filesystem::path& folder);
    // Forgets a document; engines that built the collection keep it.
    static void Remove(const std::string& identifier);
    // The identifiers of every document added, in identifier order.
    [[nodiscard]] static std::vector<std::string> Identifiers();

    // The collection with that identifier in the current engine, built on
    // first use; null when no document has the identifier (or it is not a T).
    [[nodiscard]] static DataAssetCollection* FindCollection(const std::string& identifier);
    template <class T>
    [[nodiscard]] static T* FindCollection(const std::string& identifier) {
        return dynamic_cast<T*>(FindCollection(identifier));
    }
    // The item `itemIdentifier` of the collection `collectionIdentifier`;
    // null when either is missing or the item is not a T.
    template <class T>
    [[nodiscard]] static T* FindItem(const std::string& collectionIdentifier,
                                     const std::string& itemIdentifier) {
        DataAssetCollection* collection = FindCollection(collectionIdentifier);
        return collection != nullptr ? collection->FindItem<T>(itemIdentifier) : nullptr;
    }

private:
    static std::unique_ptr<DataAssetCollection> Build(const nlohmann::json& document,
                                                      const std::string& sourceName);
};

// A serialisable reference to one item of a collection, by the fixed
// identifiers of both, for data and windows that name an item. Empty by
// default. Main thread.
template <class T>
class DataAssetIndirectReference {
public:
    DataAssetIndirectReference() = default;
    DataAssetIndirectReference(std::string collectionIdentifier, std::string itemIdentifier)
        : collectionIdentifier_(std::move(collectionIdentifier)),
          itemIdentifier_(std::move(itemIdentifier)) {}

    [[nodiscard]] const std::string& CollectionIdentifier() const noexcept { return collectionIdentifier_; }
    [[nodiscard]] const std::string& ItemIdentifier() const noexcept { return itemIdentifier_; }
    // The item in the current engine; null when it is missing or not a T.
    [[nodiscard]] T* Get() const {
        return DataAssetRegistry::FindItem<T>(collectionIdentifier_, itemIdentifier_);
    }

private:
    std::string collectionIdentifier_;
    std::string itemIdentifier_;
};

// A fixed item found once by its fixed identifiers and then kept: the cache
// is a weak handle, so an item of an engine that is gone is looked up again
// in the current one. Main thread.
template <class T>
class FixedDataAsset {
public:
    FixedDataAsset(const char* collectionIdentifier, const char* itemIdentifier)
        : collectionIdentifier_(collectionIdentifier), itemIdentifier_(itemIdentifier) {}

    // The item; null when the current engine has no such item.
    [[nodiscard]] T* Get() {
        if (T* cached = cached_.Get()) return cached;
        T* found = DataAssetRegistry::FindItem<T>(collectionIdentifier_, itemIdentifier_);
        cached_ = Handle<T>(found);
        return found;
    }

private:
    const char* collectionIdentifier_;
    const char* itemIdentifier_;
    Handle<T> cached_;
};

}  // namespace Platform::Assets
