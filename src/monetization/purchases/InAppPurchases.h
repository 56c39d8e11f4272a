#pragma once

#include <string>

// The store module's own purchase record, read field by field from its Java
// object (class "com.orvex.inapppurchases.Transaction").
namespace Orvex::InAppPurchasing::InAppPurchases {

struct Transaction {
    // The store's purchase token; becomes the system's TransactionId.
    std::string token;
    std::string productId;
    // The store's signed purchase data and its signature.
    std::string receiptData;
    std::string signature;
    std::string orderId;
    // Seconds since 1970-01-01 00:00:00 UTC; negative means none.
    double purchaseDate = -1;
    double subscriptionExpirationDate = -1;
    bool isRestore = false;
    bool isPendingPayment = false;
};

}  // namespace Orvex::InAppPurchasing::InAppPurchases
