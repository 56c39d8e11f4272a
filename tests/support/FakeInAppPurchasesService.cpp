#include "support/FakeInAppPurchasesService.h"

#include <memory>

namespace CorvaTest {

using namespace Orvex::InAppPurchasing;

namespace {

RegisterOperationResult Registered(const FakeInAppPurchasesService::RegisterCall& call,
                                   std::set<std::string>& registered) {
    RegisterOperationResult result;
    const auto take = [&](const ProductIds& ids, std::vector<std::string>& into) {
        if (!ids.has_value()) return;
        for (const std::string& id : *ids) {
            registered.insert(id);
            into.push_back(id);
        }
    };
    take(call.consumable, result.ConsumableProductIds);
    take(call.nonConsumable, result.NonConsumableProductIds);
    take(call.subscription, result.SubscriptionProductIds);
    return result;
}

}  // namespace

Platform::Task<RegisterOperationResult> FakeInAppPurchasesService::RegisterProducts(ProductIds consumable,
                                                                                    ProductIds nonConsumable,
                                                                                    ProductIds subscription) {
    RegisterCall call{std::move(consumable), std::move(nonConsumable), std::move(subscription)};
    registerCalls.push_back(call);
    if (holdRegistration) {
        heldRegistration_.emplace();
        heldCall_ = std::move(call);
        return heldRegistration_->GetTask();
    }
    if (registerFails)
        return Platform::Task<RegisterOperationResult>::FromResult(
            RegisterOperationResult{{"Registration failed"}, {}, {}, {}});
    return Platform::Task<RegisterOperationResult>::FromResult(Registered(call, registered));
}

void FakeInAppPurchasesService::FinishRegistration(bool success) {
    auto source = std::move(*heldRegistration_);
    heldRegistration_.reset();
    holdRegistration = false;
    if (success) {
        source.SetResult(Registered(heldCall_, registered));
    } else {
        source.SetResult(RegisterOperationResult{{"Registration failed"}, {}, {}, {}});
    }
}

PurchaseRequestResult FakeInAppPurchasesService::PurchaseProduct(
    const std::string& productId, const std::optional<std::string>& applicationUsername,
    const std::string& userData) {
    purchaseCalls.push_back({productId, applicationUsername, userData});
    if (purchaseAnswer == PurchaseRequestResult::OK) open_.push_back(purchaseCalls.back());
    return purchaseAnswer;
}

std::optional<FakeInAppPurchasesService::PurchaseCall> FakeInAppPurchasesService::TakeOpen(
    const std::string& productId) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->productId != productId) continue;
        PurchaseCall call = std::move(*it);
        open_.erase(it);
        return call;
    }
    return std::nullopt;
}

ExternalProcessingRequestPtr FakeInAppPurchasesService::Deliver(const std::string& productId,
                                                                bool isRestore) {
    Transaction transaction;
    transaction.ProductId = productId;
    transaction.TransactionId = "GPA." + std::to_string(++nextTransaction_);
    transaction.IsRestore = isRestore;
    auto receipt = std::make_shared<GooglePlayReceipt>();
    receipt->Data = "{\"orderId\":\"" + transaction.TransactionId + "\"}";
    receipt->Signature = "sig";
    transaction.Receipt = std::move(receipt);
    if (std::optional<PurchaseCall> call = TakeOpen(productId)) transaction.UserData = call->userData;

    if (processing.HandlerCount() == 0) {
        Finish(transaction);
        return nullptr;
    }
    auto request = std::make_shared<ExternalProcessingRequest>(
        transaction, [this, transaction](ExternalProcessingResult result) {
            switch (result) {
                case ExternalProcessingResult::Validated:
                    Finish(transaction);
                    break;
                case ExternalProcessingResult::Invalidated:
                    failed.Raise(transaction.ProductId, transaction.IsRestore, transaction.UserData,
                                 InvalidatedPurchaseErrorCode, InvalidatedPurchaseErrorMessage);
                    break;
                case ExternalProcessingResult::Cancelled:
                    cancelled.Raise(transaction.ProductId, transaction.IsRestore, transaction.UserData);
                    break;
            }
        });
    processing.Raise(request);
    return request;
}

void FakeInAppPurchasesService::Finish(const Transaction& transaction) {
    RaiseComplete(transaction, transaction.IsRestore);
}

void FakeInAppPurchasesService::RaiseComplete(const Transaction& transaction, bool viaRestored) {
    if (viaRestored) {
        restored.Raise(transaction);
    } else {
        complete.Raise(transaction);
    }
}

void FakeInAppPurchasesService::Fail(const std::string& productId, std::int32_t errorCode,
                                     const std::string& errorMessage) {
    const std::optional<PurchaseCall> call = TakeOpen(productId);
    failed.Raise(productId, false, call ? std::optional<std::string>(call->userData) : std::nullopt,
                 errorCode, errorMessage);
}

void FakeInAppPurchasesService::Cancel(const std::string& productId) {
    const std::optional<PurchaseCall> call = TakeOpen(productId);
    cancelled.Raise(productId, false, call ? std::optional<std::string>(call->userData) : std::nullopt);
}

}  // namespace CorvaTest
