#pragma once

#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/graphics/Color.h"

// The in-game message catalogue: the texts, colours and display times of the
// match banners, as data-asset collections. Every accessor is main-thread
// only; a fixed item is found once per engine and then kept (a missing item
// reads null). The set-break phase reads SetBreak's duration through the
// match driver, so the catalogue sits beside the driver.
namespace Corvalis::Match {

// The three colours a banner takes for a message: {"edgeColor": [r, g, b, a],
// "messageColor": [...], "glowColor": [...]}.
class InGameMessageColorGroup final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "InGameMessageColorGroup";

    Platform::Graphics::Color edgeColor{1, 1, 1, 1};
    Platform::Graphics::Color messageColor{1, 1, 1, 1};
    Platform::Graphics::Color glowColor{1, 1, 1, 1};

    void ReadData(const nlohmann::json& data) override;
};

class InGameMessageColorGroupCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "InGameMessageColorGroupCollection";
    static constexpr const char* CollectionIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c30";
    [[nodiscard]] static InGameMessageColorGroupCollection* Values();
};

class InGameMessageColorGroupIndirectReference
    : public Platform::Assets::DataAssetIndirectReference<InGameMessageColorGroup> {
public:
    InGameMessageColorGroupIndirectReference() = default;
    explicit InGameMessageColorGroupIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(InGameMessageColorGroupCollection::CollectionIdentifier,
                                     std::move(itemIdentifier)) {}
};

// One message: {"messageText": "<localization key>", "colorGroup": "<colour
// group identifier>", "duration": 2}. The text may hold one "{0}" for the
// argument its banner gives.
class InGameMessage final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "InGameMessage";
    static constexpr float DefaultDuration = 2.0f;

    static constexpr const char* FoulIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c01";
    static constexpr const char* SetPointIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c02";
    static constexpr const char* MatchPointIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c03";
    static constexpr const char* SetBreakIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c04";
    static constexpr const char* SetNIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c05";
    static constexpr const char* MatchRuleIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c06";
    static constexpr const char* OpponentWinsIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c07";
    static constexpr const char* YouWinIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c08";

    std::string messageText;
    InGameMessageColorGroupIndirectReference colorGroup;
    float duration = DefaultDuration;

    // The collection, and its items of one kind in file order.
    [[nodiscard]] static class InGameMessageCollection* Values();
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues();

    [[nodiscard]] static InGameMessage* Foul();
    [[nodiscard]] static InGameMessage* SetPoint();
    [[nodiscard]] static InGameMessage* MatchPoint();
    [[nodiscard]] static InGameMessage* SetBreak();
    [[nodiscard]] static InGameMessage* SetN();
    [[nodiscard]] static InGameMessage* MatchRule();
    [[nodiscard]] static InGameMessage* OpponentWins();
    [[nodiscard]] static InGameMessage* YouWin();

    void ReadData(const nlohmann::json& data) override;
};

class InGameMessageCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "InGameMessageCollection";
    static constexpr const char* CollectionIdentifier = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c00";
};

class InGameMessageIndirectReference : public Platform::Assets::DataAssetIndirectReference<InGameMessage> {
public:
    InGameMessageIndirectReference() = default;
    explicit InGameMessageIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(InGameMessageCollection::CollectionIdentifier,
                                     std::move(itemIdentifier)) {}
};

template <class T>
std::vector<T*> InGameMessage::GetValues() {
    auto* collection = Values();
    return collection != nullptr ? collection->ItemsOf<T>() : std::vector<T*>{};
}

// Registers the catalogue's item and collection kinds. Idempotent.
void RegisterInGameMessageTypes();

}  // namespace Corvalis::Match
