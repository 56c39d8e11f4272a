/*
 * Carries out the actions that promotion content names: purchases, redirects and progressive
 * videos. Purchase only opens a popup; its outcome returns later through the wallet subscription
 * and is passed on to the engine on the main thread. RedirectToTarget splits its parameter,
 * handles the game's own targets and leaves the rest to the base class. The video flow spans
 * several callbacks that share two subscriptions and the loading window. Work that can finish
 * after the hook is destroyed checks a shared life flag before touching members.
 */
#include "commerce/promo/CorvaActionDelegate.h"

#include <charconv>
#include <utility>
#include <vector>

#include "commerce/promo/PromoGameSeams.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/util/GenericParameters.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "platform/log/Log.h"
#include "promo/engine/PromoManager.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/IQbxService.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"
#include "windows/menus/CorvaPendingPurchasePopup.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::Promo {

namespace {

using Orvex::PromoSystem::ActionParameters;
using Orvex::PromoSystem::ActionResult;

// Splits at each separator and keeps empty parts, so the result has at least one element and
// front() is valid even for empty text. "GachaPack!gold" gives "GachaPack" and "gold";
// "GachaPack!" gives "GachaPack" and an empty text.
std::vector<std::string> SplitTarget(const std::string& parameter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = parameter.find(CorvaActionDelegate::TargetSeparator, start);
        parts.push_back(parameter.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The whole text as an unsigned 32-bit decimal, or false.
bool ParseDealIndex(const std::string& text, std::uint32_t& index) {
    // from_chars stops at the first character that doesn't fit, so the end check rejects "12x",
    // where it stops after "12". "-1" and "4294967296" fail through the error code.
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, index);
    return error == std::errc() && ptr == end && !text.empty();
}

// Fire-and-forget waits whose failures reach the tasks' unobserved-failure handler.
void Detach(Platform::Task<void> task) { (void)task; }

}  // namespace

CorvaActionDelegate::CorvaActionDelegate(
    Orvex::Qbx::IQbxService& qbxService,
    Orvex::InAppPurchasing::IInAppPurchasesService& inAppPurchasesService, CorvaActionServices services)
    : qbxService(qbxService), inAppPurchasesService(inAppPurchasesService), services_(services) {
    walletUpdates_ = qbxService.OnUpdateEvent(
        [this](const Orvex::Qbx::QbxUpdate& update) { OnPurchaseCompleteCallback(update); });
    storePurchases_ = inAppPurchasesService.OnPurchaseComplete(
        [this](const Orvex::InAppPurchasing::Transaction& transaction) {
            OnInAppPurchaseCompleteCallback(transaction);
        });
}

// Clearing the flag matters besides releasing it: a waiting coroutine may hold a strong reference,
// which keeps the weak pointer lockable after the hook is gone.
CorvaActionDelegate::~CorvaActionDelegate() { *alive_ = false; }

Orvex::ZQAdsImplementation::ProgressiveAdsManager* CorvaActionDelegate::ProgressiveAdsManager() {
    // Only a found manager is kept: the locator may register its managers
    // after the first question.
    if (progressiveAdsManager == nullptr && services_.AdsLocator != nullptr) {
        progressiveAdsManager =
            services_.AdsLocator->GetAdManagerOrNull<Orvex::ZQAdsImplementation::ProgressiveAdsManager>();
    }
    return progressiveAdsManager;
}

ActionResult CorvaActionDelegate::Purchase(const ActionParameters& parameters) {
    const std::string& transactionId = parameters.ActionConfigParameter;
    // The wallet counts a transaction it does not know as affordable; content
    // naming one would open a popup whose purchase can only fail.
    if (Orvex::Qbx::QbxHelper::GetTransaction(Orvex::Qbx::Text(transactionId)) == nullptr) {
        Platform::Log::Error("CorvaActionDelegate: Purchase names no transaction of the wallet: " +
                             transactionId);
        return ActionResult::Fail;
    }
    std::string currencyProductId;
    std::int64_t currencyMissingAmount = 0;
    // On a shortage this call also fills in which currency is missing and how much, which the
    // event below reports.
    if (Orvex::Qbx::QbxHelper::HasEnoughCurrency(Orvex::Qbx::Text(transactionId), currencyProductId,
                                                 currencyMissingAmount)) {
        UI::Window* shop = UI::Window::Shop();
        Detach(UI::CorvaPendingPurchasePopup::OpenPendingPurchasePopup(
            transactionId, shop != nullptr ? shop->Name() : std::string(), nullptr));
        // Delayed, because opening the popup settles nothing yet; OnPurchaseCompleteCallback
        // delivers the result.
        return ActionResult::Delayed;
    }
    Orvex::Qbx::QbxHelper::SendNotEnoughCurrencyEvent(currencyProductId, currencyMissingAmount);
    return ActionResult::Fail;
}

void CorvaActionDelegate::OnPurchaseCompleteCallback(const Orvex::Qbx::QbxUpdate& update) {
    // Updates without a transaction result are no purchase outcome and end here, without
    // publishing the currency event.
    if (update.TransactionResult == nullptr) return;
    const auto& transaction = update.TransactionResult->Transaction;
    // Name and result are copied out because the update is only borrowed and the queued work may
    // run after this callback has returned.
    std::string transactionName = transaction != nullptr ? transaction->Name() : std::string();
    const bool success = update.TransactionResult->Success;
    std::weak_ptr<bool> alive = alive_;
    Orvex::Core::MainThreadDispatcher::Invoke(
        [this, alive, transactionName = std::move(transactionName), success] {
            const auto living = alive.lock();
            if (!living || !*living) return;
            // The engine hears the outcome before listeners of the currency event are told to
            // refresh.
            OnPurchaseComplete(transactionName, success);
            Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(std::string(CurrencyUpdaterEvent));
        },
        true);
}

void CorvaActionDelegate::OnInAppPurchaseCompleteCallback(
    const Orvex::InAppPurchasing::Transaction& transaction) {
    if (services_.Attribution == nullptr) return;
    Orvex::Core::GenericParameters parameters = Orvex::Core::GenericParameters::NullObject();
    // The cast gives null for a missing receipt or one of another store; the purchase is then
    // reported without the two Google fields.
    if (const auto* receipt =
            dynamic_cast<const Orvex::InAppPurchasing::GooglePlayReceipt*>(transaction.Receipt.get())) {
        parameters.Set("googlePurchaseData", receipt->Data);
        parameters.Set("googlePurchaseSignature", receipt->Signature);
    }
    services_.Attribution->TrackPurchase(
        transaction.ProductId, inAppPurchasesService.PriceForProduct(transaction.ProductId),
        inAppPurchasesService.CurrencyCodeForProduct(transaction.ProductId), parameters);
}

ActionResult CorvaActionDelegate::RedirectToTarget(const ActionParameters& parameters) {
    const std::vector<std::string> parts = SplitTarget(parameters.ActionConfigParameter);
    const std::string& target = parts.front();
    if (target == GachaPackTarget) {
        if (parts.size() < 2 || services_.PremiumPacks == nullptr) return ActionResult::Fail;
        return services_.PremiumPacks->OpenGachaPremiumPackPopup(parts[1]) ? ActionResult::Success
                                                                           : ActionResult::Fail;
    }
    if (target == ProgressiveVideoAdsTarget) {
        Detach(ShowAdWithLoading());
        // Success means the request was taken, not that a video played: the flow runs on
        // unawaited, and it ends quietly when there is no ads manager.
        return ActionResult::Success;
    }
    if (target == DailyDealsTarget) {
        std::uint32_t index = 0;
        if (parts.size() < 2) return ActionResult::Fail;
        // A deal index that is no number is accepted as well: nothing is claimed either way.
        (void)ParseDealIndex(parts[1], index);
        return ActionResult::Success;
    }
    if (target == BundleBadgeTarget) return OpenBundleBadge(parameters);
    // The base class gets the original parameter, unsplit, so separators inside it survive.
    return ActionDelegate::RedirectToTarget(parameters);
}

ActionResult CorvaActionDelegate::OpenBundleBadge(const ActionParameters& parameters) {
    if (services_.Shop == nullptr) return ActionResult::Fail;
    Orvex::PromoSystem::Offer* offer = parameters.Offer;
    std::weak_ptr<bool> alive = alive_;
    // The start page is opened from the shop's callback, not right after the call, so it follows
    // the shop's entry. Success is answered without waiting for that.
    Detach(services_.Shop->EnterShopAsync(
        Orvex::PromoSystem::DisplayType(BundleBadgeDisplayType), 0, offer, [this, alive, offer] {
            const auto living = alive.lock();
            if (!living || !*living) return;
            // Fresh parameters carry the same offer with the popup's display type as target. They
            // go straight to the base redirect, past the target matching above.
            ActionParameters startPage;
            startPage.Offer = offer;
            startPage.ActionConfigParameter = std::string(StartPagePopupDisplayType);
            (void)ActionDelegate::RedirectToTarget(startPage);
        }));
    return ActionResult::Success;
}

bool CorvaActionDelegate::IsActionValid(const Orvex::PromoSystem::ActionConfig& actionConfig) {
    if (actionConfig.MethodName != "Purchase") return true;
    Orvex::Qbx::IQbxService* service = Orvex::Qbx::QbxService::Implementation();
    // With no wallet service installed there is no limit to ask about, so the action counts as
    // valid.
    if (service == nullptr) return true;
    Orvex::Qbx::TransactionErrorPtr error;
    return !service->HasTransactionReachedLimit(
        Orvex::Qbx::QbxHelper::GetTransaction(Orvex::Qbx::Text(actionConfig.Parameter)), error);
}

ActionResult CorvaActionDelegate::WatchProgressiveVideoAd() {
    Detach(ShowAdWithLoading());
    return ActionResult::Success;
}

Platform::Task<void> CorvaActionDelegate::ShowAdWithLoading() {
    Orvex::ZQAdsImplementation::ProgressiveAdsManager* manager = ProgressiveAdsManager();
    // Leaving here, before the music stops, keeps the menu unchanged when no video can be shown.
    if (manager == nullptr) co_return;
    if (auto* audio = Orvex::Audio::AudioManager::Instance())
        audio->StopAll(Orvex::Audio::AudioSourcePoolType::Music);
    // Both subscriptions are made before the show request, so that neither callback can be missed.
    // Assigning them replaces those of an earlier run.
    adShown_ =
        manager->AdListener().OnAdShownCallback().Subscribe([this](bool success) { OnAdShown(success); });
    progressionUpdated_ = manager->StateResolver().OnAdsStateUpdated().Subscribe(
        [this](bool isSuccess, std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> state) {
            OnProgressionUpdated(isSuccess, state);
        });
    std::weak_ptr<bool> alive = alive_;
    co_await UI::LoadingWindow::ShowAsync();
    // The hook may have been destroyed while the window was opening. The locals live in the
    // coroutine frame, but members may be used only after this check.
    const auto living = alive.lock();
    if (!living || !*living) co_return;
    manager->ShowAd(manager->TokenResolver().CustomParametersWithToken(),
                    [this](bool isSuccess) { OnVideoShown(isSuccess); });
}

void CorvaActionDelegate::OnVideoShown(bool isSuccess) {
    // A success needs nothing here; OnAdShown and OnProgressionUpdated finish that path.
    if (!isSuccess) Detach(VideoShownErrorAsync());
}

Platform::Task<void> CorvaActionDelegate::VideoShownErrorAsync() {
    std::weak_ptr<bool> alive = alive_;
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::VideoAds::OnVideoAdsShownFailed{});
    co_await UI::LoadingWindow::HideAsync();
    const auto living = alive.lock();
    if (!living || !*living) co_return;
    RestoreMenuAudio();
    // Both subscriptions are dropped before the failure popup, so a late callback of this attempt
    // can't touch the window or audio again.
    adShown_ = {};
    progressionUpdated_ = {};
    co_await UI::GenericPopupUtils::EnterShowAdFailedPopup();
}

void CorvaActionDelegate::OnAdShown(bool success) {
    if (success) {
        // After a shown ad the window stays up to three seconds, while the state update may still
        // arrive; OnProgressionUpdated hides it sooner if it does. A failed show hides it at once.
        UI::LoadingWindow::HideAfterTimeout(HideAfterAdSeconds, false);
    } else {
        Detach(UI::LoadingWindow::HideAsync());
    }
    RestoreMenuAudio();
    adShown_ = {};
}

void CorvaActionDelegate::OnProgressionUpdated(
    bool isSuccess, const std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState>& state) {
    (void)isSuccess;
    (void)state;
    // Any state update ends the wait, a failed one included, so the result and the state are
    // ignored.
    Detach(UI::LoadingWindow::HideAsync());
    progressionUpdated_ = {};
}

void CorvaActionDelegate::RestoreMenuAudio() {
    if (services_.MenuAudio != nullptr) services_.MenuAudio->UpdateAudioEvents();
}

}  // namespace Corvalis::Promo
