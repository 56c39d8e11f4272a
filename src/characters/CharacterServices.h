#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CollectionTypes.h"
#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

class CharacterData;

namespace Platform {
class GameObject;
class Sprite;
namespace Assets {
class LoadedAsset;
}
namespace Graphics {
class Texture;
}
}  // namespace Platform

namespace Corvalis::Characters {

class BotCorvaAvatar;
class Equipment;

// Published on the global event bus every time an equipment level above its
// maximum is seen (Equipment::IsEquipmentAtMaxLevelLevel).
struct EquipmentOverMaxLevelEvent {
    std::string ProductId;
    std::int32_t Level = 0;
    std::int32_t MaxLevel = 0;
};

// The services the collection reads from later subsystems. Each is a narrow
// seam that its own subsystem implements; tests install fakes. All calls come
// from the main thread, during a frame, and are answered at once unless a
// task is returned.

// The wallet questions of the collection: item levels and cards, level-up
// prices and match fees. Missing products, properties and transactions read
// as 0 (and as affordable for a missing fee).
class ICollectionWallet {
public:
    virtual ~ICollectionWallet() = default;
    // The held value of (product, property); 0 when none.
    [[nodiscard]] virtual std::int64_t GetProductPropertyValueInWallet(
        const std::string& productId, const std::string& propertyId) const = 0;
    // The value of `propertyId` of the first value of the transaction's product
    // cost that has that property; 0 when there is none.
    [[nodiscard]] virtual std::int64_t GetTransactionProperty(const std::string& transactionId,
                                                              const std::string& propertyId) const = 0;
    // The amount of `productId` in the transaction's product cost; 0 when none.
    [[nodiscard]] virtual std::int64_t GetTransactionCostProductAmount(
        const std::string& productId, const std::string& transactionId) const = 0;
    // Whether the wallet holds every cost value of the transaction.
    [[nodiscard]] virtual bool HasEnoughCurrency(const std::string& transactionId) const = 0;
    // Publishes the not-enough-currency event for the promotion triggers.
    virtual void SendNotEnoughCurrencyEvent(const std::string& currencyProductId,
                                            std::int64_t currencyMissingAmount) = 0;
};

// The server-synced user settings and what is kept in them.
class IUserSettings {
public:
    virtual ~IUserSettings() = default;
    // The setting's value; a setting never set reads its configured default.
    [[nodiscard]] virtual std::string GetUserSetting(const std::string& settingId) = 0;
    // With sendToServer the change is queued for the server; otherwise it is
    // saved locally only.
    virtual void SetUserSetting(const std::string& settingId, const std::string& value,
                                bool sendToServer) = 0;
    // Sends the queued changes, when there are any, without waiting.
    virtual void StoreSettingsOnServer() = 0;
    // The saved last-unlocked tier level of a tab.
    [[nodiscard]] virtual std::uint32_t LastUnlockedItemTierLevel(TabID tabID) = 0;
    // Whether the player has finished a match in the tier.
    [[nodiscard]] virtual bool HasTierBeenPlayed(const std::string& tierId) = 0;
};

// The local player's profile.
class IPlayerProfile {
public:
    virtual ~IPlayerProfile() = default;
    // The player level that the tier locks compare with.
    [[nodiscard]] virtual std::uint32_t Level() = 0;
};

// The backend's upgrade request. The task ends with the answer once its
// wallet bytes have been applied, with nothing when no answer object comes
// back, or faulted with the send error or time-out. Its continuation runs on
// the main thread.
class IUpgradeRequests {
public:
    virtual ~IUpgradeRequests() = default;
    [[nodiscard]] virtual Platform::Task<std::optional<vorlink::user_proto::UpgradeProductResponse>>
    SendUpgradeProductRequest(const std::string& productId) = 0;
};

// The generic popup of a failed upgrade and the popup layer's exit.
class IUpgradePopups {
public:
    virtual ~IUpgradePopups() = default;
    // Replaces the top popup with the "not_enough_funds" popup whose body is
    // the localization key `content` and whose one button is "ok_button";
    // the button runs confirmCallback, closing runs exitCallback.
    virtual void EnterUpgradeFailedPopUp(std::function<void()> confirmCallback,
                                         std::function<void()> exitCallback, const std::string& content) = 0;
    // Closes the top window of the popup layer, without waiting.
    virtual void ExitTopPopup() = 0;
};

// The product catalogue of the shop: the product assets (pictures of the
// products) by product name.
class IProductCatalogue {
public:
    virtual ~IProductCatalogue() = default;
    // The single-product sprite of a product; null when there is none.
    [[nodiscard]] virtual std::shared_ptr<const Platform::Sprite> SingleProductSprite(
        const std::string& productId) = 0;
    // Whether the catalogue has a product asset of that name.
    [[nodiscard]] virtual bool HasProductAsset(const std::string& productId) = 0;
    // Whether the product asset is a stack product (one with a second
    // picture for a stack of it).
    [[nodiscard]] virtual bool IsStackProduct(const std::string& productId) = 0;
    // The stack picture of a stack product, loaded at once; null when the
    // product is no stack product or has no stack picture.
    [[nodiscard]] virtual std::shared_ptr<const Platform::Sprite> StackProductSprite(
        const std::string& productId) = 0;
};

// The bot avatar of the current bot match, held by the bot generator.
class IBotAvatarSource {
public:
    virtual ~IBotAvatarSource() = default;
    // Null before the opponent has been chosen. Owned by the bot generator,
    // which keeps it for the whole match.
    [[nodiscard]] virtual std::shared_ptr<BotCorvaAvatar> CurrentBotAvatar() = 0;
};

// The sound of a button press (volume 1, from the start).
class IButtonSound {
public:
    virtual ~IButtonSound() = default;
    virtual void PlayButtonSound() = 0;
};

// The 3D model assembly of a character view.
class ICharacterModelLoader {
public:
    virtual ~ICharacterModelLoader() = default;
    // Places the character's model on render layer `layer` under `parent`.
    // True when a new model was placed; `model` is always set to the current
    // model (an older one when it was kept, null when there is none).
    [[nodiscard]] virtual bool TryInstantiateCharacter(::CharacterData& characterData, std::int32_t layer,
                                                       Platform::GameObject* parent, bool worldPositionStays,
                                                       Platform::GameObject*& model) = 0;
};

// The equipment texture loader of a character view.
class IEquipmentLoader {
public:
    virtual ~IEquipmentLoader() = default;
    // Paints the pieces onto a copy of the character texture for that gender
    // into `mergedTexture` (made when absent, reused otherwise); a null
    // character texture paints nothing.
    virtual void MergeEquipmentsToTexture(
        const std::vector<Equipment*>& equipments, CharacterGender gender,
        const std::shared_ptr<const Platform::Graphics::Texture>& characterTexture,
        std::shared_ptr<Platform::Graphics::Texture>& mergedTexture) = 0;
    // The unisex texture of a piece of that tab, held by the loader until its
    // next merge or load of the tab; null when there is none.
    [[nodiscard]] virtual std::shared_ptr<const Platform::Graphics::Texture> GetUnisexTexture(
        Equipment* equipment, TabID tabID) = 0;
};

// Where the collection finds its services. Every member is borrowed: whoever
// installs them keeps them alive until they are replaced or Reset. Main thread.
struct CharacterServices {
    ICollectionWallet* Wallet = nullptr;
    IUserSettings* UserSettings = nullptr;
    IPlayerProfile* PlayerProfile = nullptr;
    IUpgradeRequests* UpgradeRequests = nullptr;
    IUpgradePopups* Popups = nullptr;
    IProductCatalogue* Products = nullptr;
    IBotAvatarSource* BotAvatars = nullptr;
    IButtonSound* ButtonSound = nullptr;

    static void Install(const CharacterServices& services) noexcept;
    static void Reset() noexcept { Install(CharacterServices{}); }
    [[nodiscard]] static const CharacterServices& Current() noexcept;

    // The installed service; Platform::InvalidOperationException
    // "The characters' <name> service is not installed." when it is not.
    [[nodiscard]] static ICollectionWallet& GetWallet();
    [[nodiscard]] static IUserSettings& GetUserSettings();
    [[nodiscard]] static IPlayerProfile& GetPlayerProfile();
    [[nodiscard]] static IUpgradeRequests& GetUpgradeRequests();
    [[nodiscard]] static IUpgradePopups& GetPopups();
    [[nodiscard]] static IProductCatalogue& GetProducts();
    [[nodiscard]] static IBotAvatarSource& GetBotAvatars();
    [[nodiscard]] static IButtonSound& GetButtonSound();
};

}  // namespace Corvalis::Characters
