#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "windowscore/PurchaseCompleteSeams.h"

namespace CorvaTest {

// Stands in for the purchase-complete card list in a popup's template.
// Records the popup's calls in one journal, in call order: "initialize
// <transaction id>" and "exit". `onInitialize` (optional) runs inside
// InitializePurchaseComplete after the record, so a test can fail the
// popup's set-up on cue by throwing from it.
class FakePurchaseCompleteManager final : public Platform::Component,
                                          public Corvalis::UI::IPurchaseCompleteManager {
public:
    std::vector<std::string> journal;
    std::function<void(const std::string& transactionId)> onInitialize;

    void InitializePurchaseComplete(const std::string& transactionId) override {
        journal.push_back("initialize " + transactionId);
        if (onInitialize) onInitialize(transactionId);
    }
    void ExitPurchaseComplete() override { journal.push_back("exit"); }
};

}  // namespace CorvaTest
