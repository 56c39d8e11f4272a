/*
 * Drives wallet updates through the purchase handler and checks what comes out: events on the
 * global bus, reward or failure actions, and the reactions of the pending-purchase popup. A test
 * raises an update on a fake wallet's event source; the handler publishes an event and then calls
 * the action hooks, while recorders on both sides keep what passed. The popup fixture extends the
 * handler fixture, so its updates take the same path and are then followed by frames in which the
 * popup reacts. The handler finds the wallet through the service holder, so an implementation must
 * be set before it registers. Updates may come from worker threads, which is why both recorders
 * lock.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ServiceTestSupport.h"
#include "core/events/EventDispatcher.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "monetization/purchases/PendingPurchaseQbxUpdateHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FakeUserService.h"
#include "wallet/DefaultQbxService.h"
#include "wallet/QbxHolders.h"
#include "windows/menus/PendingPurchasePopup.h"
#include "windowscore/PendingPurchaseEvents.h"

namespace {

namespace Qbx = Orvex::Qbx;
using Corvalis::UI::EventArgumentsWrapper;
using Corvalis::UI::PendingPurchasePopup;
using Corvalis::UI::PendingPurchaseSetupInfo;
using Corvalis::UI::TransactionFailType;
using Orvex::PendingPurchases::DefaultWalletUpdateActionsDelegate;
using Orvex::PendingPurchases::PendingPurchaseQbxUpdateHandler;

bool OnMainThread() { return Orvex::Core::MainThreadDispatcher::IsMainThread(); }

// The wallet service's update event and nothing else.
class FakeQbxService final : public Qbx::IQbxService {
public:
    [[nodiscard]] Platform::Subscription OnUpdateEvent(Qbx::OnUpdateEventHandler handler) override {
        return updates.Subscribe(std::move(handler));
    }
    [[nodiscard]] const Qbx::TransactionForProductCallback& DefaultTransactionCallback() const override {
        return callback_;
    }
    void SetDefaultTransactionCallback(Qbx::TransactionForProductCallback callback) override {
        callback_ = std::move(callback);
    }
    // Permits every transaction, as HasTransactionReachedLimit reports no limit, so neither check
    // can be the reason for an outcome in these tests.
    [[nodiscard]] bool CanPerformTransaction(const Qbx::TransactionPtr&, Qbx::TransactionErrorPtr&) override {
        return true;
    }
    [[nodiscard]] bool HasTransactionReachedLimit(const Qbx::TransactionPtr&,
                                                  Qbx::TransactionErrorPtr&) override {
        return false;
    }
    [[nodiscard]] bool TryGetRealPriceStringForProduct(const std::string&, std::string& price) override {
        price.clear();
        return false;
    }
    // This and RegisterInAppSkus throw instead of returning an empty task, so a test that strays
    // into the purchase flow stops with a named exception. The test that does start purchases puts
    // the real service into the holder.
    [[nodiscard]] Platform::Task<Qbx::QbxUpdate> StartTransaction(
        Qbx::TransactionPtr, std::optional<Qbx::AssociatedData>) override {
        throw Platform::NotSupportedException("StartTransaction");
    }
    [[nodiscard]] Platform::Task<Qbx::RegisterResult> RegisterInAppSkus(
        std::optional<std::vector<Qbx::TransactionPtr>>) override {
        throw Platform::NotSupportedException("RegisterInAppSkus");
    }

    // Public so that tests can raise updates directly and count the subscribed handlers. Raising
    // runs the handlers on the calling thread, which is how a test chooses the thread an update
    // arrives on.
    Platform::EventSource<const Qbx::QbxUpdate&> updates;

private:
    Qbx::TransactionForProductCallback callback_;
};

// Every pending event the bus carries: its key, the readable arguments, the
// argument count and whether it came on the main thread.
struct BusRecord {
    std::string key;
    EventArgumentsWrapper args;
    // Raw length of the argument array, kept beside the parsed form because parsing hides it:
    // success and cancelled events carry 3 arguments, a fail event adds the fail type as a fourth.
    std::size_t count = 0;
    bool mainThread = false;
};

// Subscribes to the three pending events on the global bus for as long as it lives. The callback
// captures this, so the recorder must not be copied or moved; its mutex member already rules that
// out.
class BusRecorder {
public:
    BusRecorder() {
        auto& bus = Orvex::Core::EventDispatcher<>::GlobalInstance();
        for (const char* key :
             {Corvalis::UI::TransactionPendingSuccessEvent, Corvalis::UI::TransactionPendingCancelledEvent,
              Corvalis::UI::TransactionPendingFailEvent}) {
            subscriptions_.push_back(
                bus.Subscribe(key, [this](const std::string& event, const Orvex::Core::ObjectArray& args) {
                    EventArgumentsWrapper readable;
                    // An argument array that cannot be parsed still becomes a record. The counts
                    // therefore stay right and the odd transaction id makes the comparison fail,
                    // whereas an escaping exception would go into the bus and the publisher.
                    try {
                        readable = EventArgumentsWrapper::From(args);
                    } catch (const Platform::ArgumentException&) {
                        readable.TransactionId = "<unreadable>";
                    }
                    // The callback runs on the thread that published, which is a worker in several
                    // tests, while the test body reads the records from the main thread.
                    std::lock_guard lock(mutex_);
                    records_.push_back({event, std::move(readable), args.size(), OnMainThread()});
                }));
        }
    }
    [[nodiscard]] std::vector<BusRecord> Records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    [[nodiscard]] std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return records_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<BusRecord> records_;
    // Declared last and so destroyed first: the subscriptions go before the records and the mutex
    // that their callbacks use.
    std::vector<Platform::Subscription> subscriptions_;
};

// The game's actions: what it was asked, and how many events the bus had
// carried at that moment.
class RecordingActions final : public DefaultWalletUpdateActionsDelegate {
public:
    explicit RecordingActions(const BusRecorder& bus) : bus_(bus) {}
    void ProcessRewards(const Qbx::QbxUpdate& update) override { Record("rewards", update); }
    void ProcessFailedTransaction(const Qbx::QbxUpdate& update) override { Record("failed", update); }

    [[nodiscard]] std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    [[nodiscard]] std::vector<std::size_t> EventsSeen() const {
        std::lock_guard lock(mutex_);
        return eventsSeen_;
    }
    // Makes both hooks throw after they have recorded the call, so a failing action still shows up
    // in Calls. Set it before raising, since it is read without the lock.
    bool throws = false;

private:
    void Record(const char* kind, const Qbx::QbxUpdate& update) {
        {
            std::lock_guard lock(mutex_);
            // Dereferences the result without a check, relying on the handler not to call the
            // actions for an update that has no result, such as a server push. A missing
            // transaction within a result is allowed and is recorded as "-", giving for example
            // "failed:-".
            const auto& transaction = update.TransactionResult->Transaction;
            calls_.push_back(std::string(kind) + ":" + (transaction ? transaction->Name() : "-"));
            // Takes the bus recorder's lock while holding this one. The bus callback takes its own
            // lock alone and never this one, so the two cannot deadlock; keep that order if either
            // side changes.
            eventsSeen_.push_back(bus_.Count());
        }
        if (throws) throw std::runtime_error("hook broke");
    }

    const BusRecorder& bus_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::size_t> eventsSeen_;
};

// A handler over a fake wallet service in the service holder, with the bus
// recorded and the game's actions recorded.
class PendingPurchasesTest : public CorvaTest::CoreTest {
protected:
    // The holder gets a plain pointer to a member of the fixture, so it has to be cleared again
    // before the fixture is destroyed, which TearDown does.
    PendingPurchasesTest() { Qbx::QbxService::SetImplementation(&wallet); }
    void TearDown() override {
        // Unregisters while the wallet is still in the holder and alive. Tests that have already
        // unregistered are fine, because a second call does nothing.
        handler.UnregisterFromQbx();
        Qbx::QbxService::SetImplementation(nullptr);
        CoreTest::TearDown();
    }

    // Looks the name up before adding it, so many updates of "BuyGems" share one catalogue entry
    // instead of adding it again each time.
    Qbx::TransactionPtr Transaction(const std::string& name) {
        Qbx::TransactionPtr found = catalogue.GetTransaction(name);
        return found != nullptr ? found : catalogue.AddSoft(name, {}, {});
    }
    // An update of the named transaction (none: no transaction) ending with
    // `error` (success when `success`), one change of 100 gems and one
    // context record.
    Qbx::QbxUpdate Update(const std::optional<std::string>& name, bool success,
                          Qbx::TransactionErrorPtr error = nullptr) {
        auto changes =
            std::make_shared<Qbx::DefaultProductPropertyContainer<Qbx::IProductPropertyValueChange>>();
        // The amount goes from 5 to 105, which is the delta of 100 that the outcome test reads
        // back from the event.
        changes->SetValue(std::make_shared<Qbx::DefaultProductPropertyValueChange>(
            catalogue.GetProduct("gems"), catalogue.GetProperty("amount"), 5, 105));
        return Qbx::QbxUpdate(std::make_shared<const Qbx::TransactionResult>(
                                  name ? Transaction(*name) : nullptr, success, std::move(error)),
                              std::nullopt, std::move(changes), Qbx::ContextData{{1, 2, 3}});
    }
    void Raise(const Qbx::QbxUpdate& update) { wallet.updates.Raise(update); }
    // Raises the update on a thread of its own, as a store callback does.
    void RaiseOffMainThread(const Qbx::QbxUpdate& update) {
        // The lambda captures the update by reference, which holds because the thread is joined
        // before returning. After the join the event has been published and the actions have run;
        // a popup's reaction still needs a frame on the main thread.
        std::thread worker([&] { Raise(update); });
        worker.join();
    }

    // Declaration order matters here: the actions keep a reference to the bus recorder and the
    // handler is built from the actions. Destruction runs the other way, so the handler goes first
    // and the wallet and the recorder outlive it.
    ServiceTest::Catalogue catalogue;
    FakeQbxService wallet;
    BusRecorder bus;
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>(bus);
    PendingPurchaseQbxUpdateHandler handler{actions};
};

// The error family cannot be deduced from a nested type, so callers must name it, as in
// Error<Soft>(...).
template <class TError>
Qbx::TransactionErrorPtr Error(typename TError::ErrorType type) {
    return Qbx::MakeError<TError>(type);
}

// ---- the handler ---------------------------------------------------------------------

TEST_F(PendingPurchasesTest, EachOutcomePublishesItsEventBeforeTheActions) {
    using InApp = Qbx::InAppPurchaseTransactionError;
    using Soft = Qbx::SoftPurchaseTransactionError;
    struct Case {
        const char* name;
        bool success;
        Qbx::TransactionErrorPtr error;
        const char* event;
        std::size_t arguments;
        TransactionFailType failType;
        const char* action;
    };
    // A store cancellation gets an event of its own but still counts as a failure for the actions.
    // The other failures share the fail event, and among these cases insufficient funds alone has
    // its own fail type; a missing error object or another error family falls back to ERROR.
    // Events with 3 arguments carry no fail type, so the parsed value stays at its default, also
    // ERROR.
    const Case cases[] = {
        {"success", true, nullptr, "TransactionPendingSuccessEvent", 3, TransactionFailType::ERROR,
         "rewards"},
        {"store cancelled", false, Error<InApp>(Qbx::InAppPurchaseTransactionErrorType::Cancelled),
         "TransactionPendingCancelledEvent", 3, TransactionFailType::ERROR, "failed"},
        {"store failed", false, std::make_shared<const InApp>(6, "Billing unavailable"),
         "TransactionPendingFailEvent", 4, TransactionFailType::ERROR, "failed"},
        {"insufficient funds", false, Error<Soft>(Qbx::SoftPurchaseTransactionErrorType::InsufficientFunds),
         "TransactionPendingFailEvent", 4, TransactionFailType::INSUFFICIENT_FUNDS, "failed"},
        {"soft purchase of an unknown transaction", false,
         Error<Soft>(Qbx::SoftPurchaseTransactionErrorType::UnknownTransaction),
         "TransactionPendingFailEvent", 4, TransactionFailType::ERROR, "failed"},
        {"no error object", false, nullptr, "TransactionPendingFailEvent", 4, TransactionFailType::ERROR,
         "failed"},
        {"another error family", false,
         Error<Qbx::GeneralTransactionError>(Qbx::GeneralTransactionErrorType::InvalidSetup),
         "TransactionPendingFailEvent", 4, TransactionFailType::ERROR, "failed"},
    };
    handler.RegisterToQbx();
    // The recorders are not cleared between cases, so each case must add exactly one event and one
    // action call to those already seen.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Raise(Update("BuyGems", c.success, c.error));
        const std::vector<BusRecord> records = bus.Records();
        ASSERT_EQ(records.size(), seen + 1);
        const BusRecord& record = records.back();
        EXPECT_EQ(record.key, c.event);
        EXPECT_EQ(record.count, c.arguments);
        EXPECT_EQ(record.args.TransactionId, "BuyGems");
        EXPECT_EQ(record.args.FailType, c.failType);
        ASSERT_TRUE(record.args.ChangedValues.has_value());
        ASSERT_EQ(record.args.ChangedValues->size(), 1u);
        EXPECT_EQ((*record.args.ChangedValues)[0]->DeltaValue(), 100);
        EXPECT_EQ(record.args.ContextData, (Qbx::ContextData{{1, 2, 3}}));
        ASSERT_EQ(actions->Calls().size(), seen + 1);
        EXPECT_EQ(actions->Calls().back(), std::string(c.action) + ":BuyGems");
        // The action noted the bus count while it ran. In the first case that must be 1; had the
        // action come before the event, it would have noted 0.
        EXPECT_EQ(actions->EventsSeen().back(), seen + 1) << "the event comes first";
        ++seen;
    }
}

TEST_F(PendingPurchasesTest, AbsentPartsAreAbsentArgumentsAndPushesAnnounceNothing) {
    handler.RegisterToQbx();
    Raise(Qbx::QbxUpdate(nullptr, std::nullopt, nullptr, std::nullopt));
    EXPECT_EQ(bus.Count(), 0u) << "a server push has no transaction";
    EXPECT_TRUE(actions->Calls().empty());

    // Unlike the push above, this update has a result, but with no transaction, error, changes or
    // context. It is announced as a failure with an empty id and goes to the failure action.
    Raise(Qbx::QbxUpdate(std::make_shared<const Qbx::TransactionResult>(nullptr, false, nullptr),
                         std::nullopt, nullptr, std::nullopt));
    const std::vector<BusRecord> records = bus.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, "TransactionPendingFailEvent");
    EXPECT_EQ(records[0].args.TransactionId, "");
    EXPECT_FALSE(records[0].args.ChangedValues.has_value());
    EXPECT_FALSE(records[0].args.ContextData.has_value());
    EXPECT_EQ(actions->Calls(), std::vector<std::string>{"failed:-"});
}

TEST_F(PendingPurchasesTest, SkipMarksAreOneShotAndAnyOutcomeConsumesThem) {
    const auto cancelled =
        Error<Qbx::InAppPurchaseTransactionError>(Qbx::InAppPurchaseTransactionErrorType::Cancelled);
    handler.RegisterToQbx();

    // A success-skipped success is announced, not handed out; once.
    handler.SkipDefaultSuccessBehaviourForTransaction("BuyConsumableShield");
    Raise(Update("BuyConsumableShield", true));
    EXPECT_EQ(bus.Count(), 1u);
    EXPECT_TRUE(actions->Calls().empty());
    // The mark was used up by the first update, so the same success now reaches the reward action.
    Raise(Update("BuyConsumableShield", true));
    EXPECT_EQ(actions->Calls(), std::vector<std::string>{"rewards:BuyConsumableShield"});

    // A failure of a transaction marked only for success still reaches the
    // actions, and takes the success mark away too.
    handler.SkipDefaultSuccessBehaviourForTransaction("BuyGems");
    Raise(Update("BuyGems", false, cancelled));
    EXPECT_EQ(actions->Calls().back(), "failed:BuyGems");
    EXPECT_TRUE(handler.TransactionsToSkipDefaultBehaviourSuccess().empty());

    // Marked twice: one mark is left after the first update.
    handler.SkipDefaultFailureBehaviourForTransaction("BuyGems");
    handler.SkipDefaultFailureBehaviourForTransaction("BuyGems");
    Raise(Update("BuyGems", false, cancelled));
    EXPECT_EQ(handler.TransactionsToSkipDefaultBehaviourFailure(), std::vector<std::string>{"BuyGems"});
    Raise(Update("BuyGems", false, nullptr));
    EXPECT_TRUE(handler.TransactionsToSkipDefaultBehaviourFailure().empty());
    // The two calls are the shield's reward and the failure that met only a success mark. The bus
    // count of 5 is two shield successes, that failure and the two skipped ones, since a mark
    // suppresses the action and not the event.
    EXPECT_EQ(actions->Calls().size(), 2u) << "both failures were skipped";
    EXPECT_EQ(bus.Count(), 5u) << "and both announced";

    // Other transactions leave a mark alone; an empty id is no mark.
    handler.SkipDefaultFailureBehaviourForTransaction("BuyGems");
    handler.SkipDefaultFailureBehaviourForTransaction("");
    handler.SkipDefaultSuccessBehaviourForTransaction("");
    Raise(Update("BuyCoins", false, nullptr));
    EXPECT_EQ(handler.TransactionsToSkipDefaultBehaviourFailure(), std::vector<std::string>{"BuyGems"});
    EXPECT_TRUE(handler.TransactionsToSkipDefaultBehaviourSuccess().empty());
    EXPECT_EQ(actions->Calls().back(), "failed:BuyCoins");
}

TEST_F(PendingPurchasesTest, ListensOnlyWhileRegistered) {
    Raise(Update("BuyGems", true));
    EXPECT_EQ(bus.Count(), 0u);
    handler.RegisterToQbx();
    handler.RegisterToQbx();
    EXPECT_EQ(wallet.updates.HandlerCount(), 1u) << "registering again replaces the subscription";
    Raise(Update("BuyGems", true));
    EXPECT_EQ(bus.Count(), 1u);
    handler.UnregisterFromQbx();
    handler.UnregisterFromQbx();
    Raise(Update("BuyGems", true));
    EXPECT_EQ(bus.Count(), 1u);

    // Registering looks the service up in the holder at that moment, so an empty holder is an
    // error at registration and not a silent lack of updates.
    Qbx::QbxService::SetImplementation(nullptr);
    EXPECT_THROW(handler.RegisterToQbx(), Platform::InvalidOperationException);
    EXPECT_THROW(PendingPurchaseQbxUpdateHandler(nullptr), Platform::ArgumentNullException);
}

TEST_F(PendingPurchasesTest, AFailingActionIsLoggedAndTheWalletGoesOn) {
    handler.RegisterToQbx();
    actions->throws = true;
    // The hook's exception must stop at the handler: if it reached the wallet's event source, it
    // would break the service that raised the update. The event is already out by then, hence the
    // count of 1.
    EXPECT_NO_THROW(Raise(Update("BuyGems", true)));
    EXPECT_EQ(bus.Count(), 1u);
    const auto errors = log.Texts(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The exception's own text after the colon is left open.
    EXPECT_EQ(errors[0].rfind(
                  "[PendingPurchaseQbxUpdateHandler] The wallet update actions failed for BuyGems: ", 0),
              0u)
        << errors[0];
}

// Store outcomes arrive on their own threads while the popup and the match
// mark transactions on the main thread: every update consumes at most one
// mark, and a mark never serves two updates.
TEST_F(PendingPurchasesTest, MarksAndUpdatesOnDifferentThreads) {
    constexpr int Updates = 200;
    handler.RegisterToQbx();
    // Built once before the worker starts, because building an update may add to the catalogue,
    // which the worker should not touch while the main thread runs.
    const Qbx::QbxUpdate update = Update("BuyGems", true);
    // Holds the worker back until the main thread is about to add marks, so that the two loops
    // overlap instead of running one after the other.
    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < Updates; ++i) Raise(update);
    });
    go = true;
    for (int i = 0; i < Updates; ++i) handler.SkipDefaultSuccessBehaviourForTransaction("BuyGems");
    worker.join();
    const std::size_t left = handler.TransactionsToSkipDefaultBehaviourSuccess().size();
    const std::size_t consumed = Updates - left;
    // Each update either uses a mark or calls the action, whatever the interleaving. If 30 of the
    // 200 marks are left, 170 were consumed and 30 updates found none, so 30 calls are expected:
    // 30 + 170 = 200. A mark serving two updates, or one lost, would break the sum.
    EXPECT_EQ(actions->Calls().size() + consumed, static_cast<std::size_t>(Updates));
    EXPECT_EQ(bus.Count(), static_cast<std::size_t>(Updates));
    for (const BusRecord& record : bus.Records()) EXPECT_FALSE(record.mainThread);
}

// ---- the popup -----------------------------------------------------------------------

// A popup as its template builds it, recording what reached it and whether
// each reaction ran on the main thread.
class TestPendingPopup final : public PendingPurchasePopup {
public:
    // Records without closing anything, so the popup stays usable after an exit and a test can
    // open it again or send it further outcomes.
    void ExitPopupCallback() override { Record("exit"); }
    void TransactionSuccessActions(const EventArgumentsWrapper& args) override {
        Record("success");
        successArgs = args;
    }
    void TransactionErrorActions(const EventArgumentsWrapper& args) override {
        Record("error");
        // The base reaction must still run, since it switches the visible title and body that
        // Shown checks. The same holds for insufficient funds.
        PendingPurchasePopup::TransactionErrorActions(args);
    }
    void TransactionInsufficientFundsActions(const EventArgumentsWrapper& args) override {
        Record("insufficient");
        PendingPurchasePopup::TransactionInsufficientFundsActions(args);
    }

    std::vector<std::string> calls;
    // Also gets every call, and outlives the popup.
    std::vector<std::string>* journal = nullptr;
    bool allOnMainThread = true;
    std::optional<EventArgumentsWrapper> successArgs;

private:
    void Record(const char* call) {
        calls.emplace_back(call);
        if (journal != nullptr) journal->emplace_back(call);
        if (!OnMainThread()) allOnMainThread = false;
    }
};

class PendingPurchasePopupTest : public PendingPurchasesTest {
protected:
    // The base fixture's constructor has already put the fake wallet into the holder, so the
    // handler can register here. The popup's objects are wired by hand before any test calls
    // Setup, which works on them.
    PendingPurchasePopupTest() {
        handler.RegisterToQbx();
        Platform::GameObject* root = Platform::GameObject::Create("PurchasePendingPopup");
        root->AddComponent<Platform::Canvas>();
        root->AddComponent<Platform::CanvasGroup>();
        popup = root->AddComponent<TestPendingPopup>();
        popup->journal = &journal;
        auto child = [root](const char* name) {
            Platform::GameObject* object = Platform::GameObject::Create(name);
            object->SetParent(root);
            return object;
        };
        popup->pendingTitleObject = child("PendingTitle");
        popup->pendingBodyObject = child("PendingBody");
        popup->errorTitleObject = child("ErrorTitle");
        popup->errorBodyObject = child("ErrorBody");
        popup->insufficientFundsTitleObject = child("NoFundsTitle");
        popup->insufficientFundsBodyObject = child("NoFundsBody");
        popup->exitButton = child("ExitButton")->AddComponent<Platform::Button>();
    }

    void Open(const std::string& transactionId = "BuyGems") {
        // The third argument is the delay before the start callback runs: 0.5 s, or 25 frames of
        // 0.02 s.
        popup->Setup(PendingPurchaseSetupInfo(
            transactionId, [this] { ++starts; }, 0.5f));
    }
    [[nodiscard]] bool ExitShown() const { return popup->exitButton->GetGameObject()->ActiveSelf(); }
    // Which pair is shown: "pending", "error", "insufficient", or "?" when
    // the objects' flags do not match one pair alone.
    [[nodiscard]] std::string Shown() const {
        const std::pair<const char*, std::pair<Platform::GameObject*, Platform::GameObject*>> pairs[] = {
            {"pending", {popup->pendingTitleObject.Get(), popup->pendingBodyObject.Get()}},
            {"error", {popup->errorTitleObject.Get(), popup->errorBodyObject.Get()}},
            {"insufficient",
             {popup->insufficientFundsTitleObject.Get(), popup->insufficientFundsBodyObject.Get()}},
        };
        std::string shown = "?";
        int active = 0;
        for (const auto& [name, objects] : pairs) {
            const bool title = objects.first->ActiveSelf();
            // A title without its body, or the reverse, is a half-switched state and is reported
            // as "?" instead of being taken for one of the pairs.
            if (title != objects.second->ActiveSelf()) return "?";
            if (title) {
                shown = name;
                ++active;
                if (popup->currentActiveTitleObject() != objects.first) return "?";
            }
        }
        // Rejects both no visible pair and several at once; in the latter case shown would hold
        // merely the last one found.
        return active == 1 ? shown : "?";
    }
    // The update, raised off the main thread, then one frame to let the
    // popup react.
    void Outcome(const Qbx::QbxUpdate& update) {
        RaiseOffMainThread(update);
        Frames(1);
    }

    TestPendingPopup* popup = nullptr;
    std::vector<std::string> journal;
    int starts = 0;
};

TEST_F(PendingPurchasePopupTest, WaitsInPendingStartsAfterItsDelayAndOffersTheExitAfterTheTimeout) {
    Open();
    EXPECT_EQ(Shown(), "pending");
    EXPECT_FALSE(ExitShown());
    Frames(24);  // 0.48 s
    EXPECT_EQ(starts, 0);
    Frames(1);
    EXPECT_EQ(starts, 1);
    // Brings the total to 148 frames since Setup. Two more make 150, or 3 s, so the default
    // time-out counts from opening and not from the start callback at 0.5 s.
    Frames(123);  // 2.96 s
    EXPECT_FALSE(ExitShown());
    Frames(2);
    EXPECT_TRUE(ExitShown());
    EXPECT_EQ(Shown(), "pending");
    EXPECT_EQ(starts, 1);
    popup->exitButton->Click();
    EXPECT_EQ(popup->calls, std::vector<std::string>{"exit"});
    Frames(500);
    EXPECT_EQ(Shown(), "pending") << "the wait has no limit";
}

TEST_F(PendingPurchasePopupTest, AConfiguredTimeoutIsKept) {
    // Set before Open so that the wait uses it: 499 frames are 9.98 s and the next one reaches 10
    // s.
    popup->timeout = 10;
    Open();
    Frames(499);
    EXPECT_FALSE(ExitShown());
    Frames(1);
    EXPECT_TRUE(ExitShown());
}

TEST_F(PendingPurchasePopupTest, ReactsOnTheMainThreadToItsTransactionsOutcome) {
    using InApp = Qbx::InAppPurchaseTransactionError;
    using Soft = Qbx::SoftPurchaseTransactionError;
    struct Case {
        const char* name;
        bool success;
        Qbx::TransactionErrorPtr error;
        std::vector<std::string> calls;
        const char* shown;
        bool exitShown;
    };
    const std::vector<Case> cases = {
        {"cancelled store purchase closes",
         false,
         Qbx::MakeError<InApp>(Qbx::InAppPurchaseTransactionErrorType::Cancelled),
         {"exit"},
         "pending",
         false},
        {"insufficient funds",
         false,
         Qbx::MakeError<Soft>(Qbx::SoftPurchaseTransactionErrorType::InsufficientFunds),
         {"insufficient"},
         "insufficient",
         true},
        {"no error object", false, nullptr, {"error"}, "error", true},
        {"store failure",
         false,
         std::make_shared<const InApp>(6, "Billing unavailable"),
         {"error"},
         "error",
         true},
        {"success", true, nullptr, {"success"}, "pending", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->calls.clear();
        // An earlier failure case leaves the button visible. Hiding it here makes ExitShown speak
        // for the current case alone.
        popup->exitButton->GetGameObject()->SetActive(false);
        Open();
        // Another transaction's outcomes change nothing.
        Outcome(Update("BuyCoins", false, nullptr));
        Outcome(Update("BuyCoins", true));
        EXPECT_TRUE(popup->calls.empty());
        EXPECT_EQ(Shown(), "pending");

        Outcome(Update("BuyGems", c.success, c.error));
        EXPECT_EQ(popup->calls, c.calls);
        EXPECT_EQ(Shown(), c.shown);
        // Each case lasts three frames, 0.06 s, far below the 3 s time-out, so a visible exit can
        // come only from the failure itself.
        EXPECT_EQ(ExitShown(), c.exitShown) << "before the time-out";
        EXPECT_TRUE(popup->allOnMainThread);
    }
    ASSERT_TRUE(popup->successArgs.has_value());
    EXPECT_EQ(popup->successArgs->TransactionId, "BuyGems");
    ASSERT_TRUE(popup->successArgs->ChangedValues.has_value());
    EXPECT_EQ(popup->successArgs->ChangedValues->size(), 1u);
}

TEST_F(PendingPurchasePopupTest, AFailureOffersTheExitAtOnceAndOneClickClosesOnce) {
    Open();
    Frames(50);
    Outcome(Update("BuyGems", false, nullptr));
    EXPECT_EQ(Shown(), "error");
    ASSERT_TRUE(ExitShown());
    // A later failure moves to the other state; the time-out then offers
    // the exit again, still bound once.
    Outcome(Update("BuyGems", false,
                   Qbx::MakeError<Qbx::SoftPurchaseTransactionError>(
                       Qbx::SoftPurchaseTransactionErrorType::InsufficientFunds)));
    EXPECT_EQ(Shown(), "insufficient");
    // Together with the 52 frames before, this passes the 3 s time-out, so the exit has been
    // offered by two failures and possibly the timer. One listener must remain, or a single click
    // would record several exits.
    Frames(150);
    EXPECT_EQ(popup->exitButton->ListenerCount(), 1u);
    popup->exitButton->Click();
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"error", "insufficient", "exit"}));
}

TEST_F(PendingPurchasePopupTest, UnreadableOrUnknownEventsChangeNothing) {
    Open();
    auto& bus = Orvex::Core::EventDispatcher<>::GlobalInstance();
    // The id matches and the empty values stand for absent arguments, so the fail type 7, which is
    // none the popup reacts to, is what makes it ignore the event.
    bus.Publish(
        Corvalis::UI::TransactionPendingFailEvent,
        Orvex::Core::ObjectArray{std::string("BuyGems"), std::any(), std::any(), TransactionFailType(7)});
    EXPECT_TRUE(popup->calls.empty()) << "a fail type of its own";
    bus.Publish(Corvalis::UI::TransactionPendingSuccessEvent,
                Orvex::Core::ObjectArray{std::string("BuyGems"), std::any(42), std::any()});
    EXPECT_TRUE(popup->calls.empty()) << "changes of another type";
    const auto errors = log.Texts(Platform::LogLevel::Error);
    // The single entry belongs to the event with unreadable changes. The unknown fail type before
    // it is passed over without an error in the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0],
        "[PendingPurchasePopup] Ignored TransactionPendingSuccessEvent: The pending-purchase event's value "
        "changes are of another type.");
    EXPECT_EQ(Shown(), "pending");
}

TEST_F(PendingPurchasePopupTest, ADestroyedPopupHearsNothing) {
    Open();
    Platform::Object::Destroy(popup->GetGameObject());
    Frames(1);
    RaiseOffMainThread(Update("BuyGems", false, nullptr));
    RaiseOffMainThread(Update("BuyGems", true));
    // At 4 s this is well past both the 0.5 s start delay and the 3 s time-out, so a timer that
    // survived the popup would show in starts or the journal.
    Frames(200);
    // Read from the fixture's journal, because the popup and its own call list went with the
    // destroyed object.
    EXPECT_TRUE(journal.empty()) << "neither the queued failure nor a later success, nor the time-out";
    EXPECT_EQ(starts, 0);
}

// ---- through the wallet service --------------------------------------------------------

// The real wallet service over the store fake: a store purchase the player
// cancels or the store fails reaches the popup of its transaction.
TEST_F(PendingPurchasePopupTest, StoreOutcomesThroughTheWalletService) {
    ServiceTest::Backend backend;
    CorvaTest::FakeInAppPurchasesService store;
    CorvaTest::FakeUserService users;
    catalogue.AddStore("gems_pack", "com.corva.gems");
    // Declared after the backend, store and user fakes it points to, so it is destroyed before
    // them.
    Qbx::DefaultQbxService service(&catalogue, &backend, &store, &users);
    Qbx::QbxService::SetImplementation(&service);
    // The fixture registered the handler with the fake wallet. Registering again after the holder
    // has changed replaces that subscription with one on the real service.
    handler.RegisterToQbx();

    Open("gems_pack");
    Platform::Task<Qbx::QbxUpdate> first =
        service.StartTransaction(catalogue.GetTransaction("gems_pack"), std::nullopt);
    store.Fail("com.corva.gems", 6, "Billing unavailable");
    Frames(1);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(popup->calls, std::vector<std::string>{"error"});
    EXPECT_TRUE(ExitShown());

    Platform::Task<Qbx::QbxUpdate> second =
        service.StartTransaction(catalogue.GetTransaction("gems_pack"), std::nullopt);
    // The popup was not reopened: still in its error state, it goes on listening for the same
    // transaction, so the cancellation of the second attempt closes it.
    store.Cancel("com.corva.gems");
    Frames(1);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"error", "exit"}));
    const std::vector<BusRecord> records = bus.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].key, "TransactionPendingCancelledEvent");
    EXPECT_EQ(records[1].count, 3u);
    EXPECT_EQ(actions->Calls(), (std::vector<std::string>{"failed:gems_pack", "failed:gems_pack"}));
    // The service is local to this test, so the handler lets go of it here, before the scope ends,
    // and does not wait for TearDown.
    handler.UnregisterFromQbx();
}

}  // namespace
