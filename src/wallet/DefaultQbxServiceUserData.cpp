// The purchase payload of DefaultQbxService: writing the current form,
// reading it and its two older forms, and matching a purchase to its
// transaction by store product id.
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/util/Exceptions.h"
#include "wallet/DefaultQbxService.h"

namespace Orvex::Qbx {

namespace {

// The text of a member that must be a string or absent: false for any other type.
bool ReadText(const nlohmann::json& value, Text& text) {
    if (value.is_null()) {
        text.reset();
        return true;
    }
    if (!value.is_string()) return false;
    text = value.get<std::string>();
    return true;
}

// A missing member and a null one both succeed as absent; only a wrong type fails. That leaves
// room for optional members.
bool ReadMember(const nlohmann::json& object, const char* name, Text& text) {
    auto it = object.find(name);
    if (it == object.end()) {
        text.reset();
        return true;
    }
    return ReadText(*it, text);
}

// The marker stands for absence.
Text WithoutMarker(Text text) {
    // Only a whole-text match counts as absence; a longer text that merely contains the marker is
    // kept.
    if (text.has_value() && *text == DefaultQbxService::NullMarker) text.reset();
    return text;
}

// What a payload names before the transaction is looked up.
struct PayloadFields {
    Text transactionId;
    Text context;
    Text placement;
};

// An empty result means the payload is unreadable, while a payload that simply lacks members
// yields fields that are all absent.
std::optional<PayloadFields> ReadCurrent(std::string_view json) {
    // The false turns parse exceptions off: malformed text gives a discarded value, which is not
    // an object and so is turned away by the next check.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    PayloadFields fields;
    if (!ReadMember(root, "transactionId", fields.transactionId) ||
        !ReadMember(root, "context", fields.context) || !ReadMember(root, "placement", fields.placement))
        return std::nullopt;
    return fields;
}

std::optional<PayloadFields> ReadOlder(std::string_view json) {
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    auto elements = root.find("elements");
    // Three elements are the minimum, since indexes 0 to 2 are read below without a further bounds
    // check.
    if (elements == root.end() || !elements->is_array() || elements->size() < 3) return std::nullopt;
    PayloadFields fields;
    Text ignored;
    if (!ReadText((*elements)[0], ignored) || !ReadText((*elements)[1], fields.transactionId) ||
        !ReadText((*elements)[2], fields.context))
        return std::nullopt;
    // Later elements are checked but not kept: [null,"t","c"] reads as transaction t with context
    // c, while [null,"t","c",5] rejects the whole payload.
    for (std::size_t i = 3; i < elements->size(); ++i) {
        if (!ReadText((*elements)[i], ignored)) return std::nullopt;
    }
    return fields;
}

}  // namespace

std::string DefaultQbxService::SerializeUserData(const UserData& userData) {
    if (userData.transaction == nullptr) throw Platform::ArgumentNullException("userData.transaction");
    const auto orMarker = [](const Text& text) { return text.value_or(NullMarker); };
    // The ordered type keeps insertion order; the plain json type would sort the keys and put
    // context first.
    nlohmann::ordered_json payload;
    payload["version"] = PayloadVersion;
    payload["transactionId"] = userData.transaction->Name();
    payload["context"] = orMarker(userData.associatedData ? userData.associatedData->Context : Text());
    payload["placement"] = orMarker(userData.associatedData ? userData.associatedData->Placement : Text());
    // Assigning the strings above checks no encoding; dump() does, so the try belongs around it.
    try {
        return CurrentPrefix + payload.dump();
    } catch (const nlohmann::json::type_error&) {
        // The writer refuses text that is not well-formed UTF-8.
        throw Platform::ArgumentException(InvalidTextMessage);
    }
}

DefaultQbxService::UserData DefaultQbxService::DeserializeUserData(const std::optional<std::string>& text) {
    // The limit is tested before any parsing; a text of exactly 65536 bytes is still read.
    if (!text.has_value() || text->size() > MaxPayloadBytes) return {};
    const std::string_view whole = *text;
    const std::string_view current = CurrentPrefix;
    const std::string_view older = OlderPrefix;
    std::optional<PayloadFields> fields;
    // The prefixes differ at their third character, so at most one matches. A prefixed text that
    // fails to parse yields empty data and is not retried as a bare name.
    if (whole.starts_with(current)) {
        fields = ReadCurrent(whole.substr(current.size()));
    } else if (whole.starts_with(older)) {
        fields = ReadOlder(whole.substr(older.size()));
    } else {
        fields = PayloadFields{std::string(whole), std::nullopt, std::nullopt};
    }
    if (!fields.has_value()) return {};

    UserData data;
    // Without a provider or an id the transaction stays null, yet context and placement are still
    // returned.
    if (entityProvider_ != nullptr && fields->transactionId.has_value())
        data.transaction = entityProvider_->GetTransaction(fields->transactionId);
    Text context = WithoutMarker(std::move(fields->context));
    Text placement = WithoutMarker(std::move(fields->placement));
    // Associated data with neither text is written as two markers and comes back as no associated
    // data.
    if (context.has_value() || placement.has_value())
        data.associatedData.emplace(std::move(context), std::move(placement));
    return data;
}

TransactionPtr DefaultQbxService::GetTransactionForPurchaseData(const std::string& productId) {
    // The callback's answer is final: a null from it does not fall back to the catalogue.
    if (defaultTransactionCallback_) return defaultTransactionCallback_(productId);
    if (entityProvider_ == nullptr) return nullptr;
    TransactionPtr match;
    for (const TransactionPtr& transaction : entityProvider_->Transactions()) {
        // This shared pointer keeps the cost alive while the raw inAppCost points into it.
        const CostPtr cost = transaction->Cost();
        const auto* inAppCost = dynamic_cast<const IInAppPurchaseCost*>(cost.get());
        // An in-app cost that names no purchase throws here and ends the lookup, whichever product
        // was asked for.
        if (inAppCost == nullptr || RequireInAppPurchase(*inAppCost)->Name() != productId) continue;
        // A second match makes the product ambiguous, so neither transaction is chosen.
        if (match != nullptr) return nullptr;
        match = transaction;
    }
    return match;
}

}  // namespace Orvex::Qbx
