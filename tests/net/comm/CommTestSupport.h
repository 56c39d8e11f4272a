#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <typeindex>
#include <unordered_map>

#include "net/comm/NetworkComm.h"
#include "platform/tasks/Task.h"
#include "support/CoreFixture.h"
#include "support/Mailbox.h"
#include "support/MemoryChannel.h"

namespace CommTest {

using Orvex::Net::MessageId;
using Orvex::Net::Object;

// Plain messages that carry an id, as envelopes carry their context id.
template <int Kind>
struct Message {
    int value = 0;
    MessageId id = 0;
};
using A = Message<1>;
using B = Message<2>;
using C = Message<3>;
using Request = Message<4>;
using Reply = Message<5>;

template <class T>
Object Make(int value, MessageId id = 0) {
    return Object::Make(T{value, id});
}

// Gives the message types above ids from a counter (1, 2, ... unless set)
// and reads them back; other objects carry none.
class TestIdAssigner final : public Orvex::Net::IMessageIdAssigner {
public:
    TestIdAssigner() {
        Carry<A>();
        Carry<B>();
        Carry<C>();
        Carry<Request>();
        Carry<Reply>();
    }

    MessageId AssignIdToMessage(Object& message) override {
        std::lock_guard lock(mutex_);
        auto it = carriers_.find(message.Type());
        if (it == carriers_.end()) return 0;
        const MessageId id = next_++;
        message = it->second.withId(message, id);
        return id;
    }
    MessageId GetMessageId(const Object& message) override {
        std::lock_guard lock(mutex_);
        auto it = carriers_.find(message.Type());
        return it == carriers_.end() ? 0 : it->second.idOf(message);
    }
    void SetNextMessageId(MessageId id) override {
        std::lock_guard lock(mutex_);
        next_ = id;
    }
    MessageId GetNextMessageId() override {
        std::lock_guard lock(mutex_);
        return next_;
    }

private:
    struct Carrier {
        std::function<MessageId(const Object&)> idOf;
        std::function<Object(const Object&, MessageId)> withId;
    };
    template <class T>
    void Carry() {
        carriers_[typeid(T)] = Carrier{[](const Object& message) { return message.Get<T>()->id; },
                                       [](const Object& message, MessageId id) {
                                           T copy = *message.Get<T>();
                                           copy.id = id;
                                           return Object::Make(copy);
                                       }};
    }

    std::mutex mutex_;
    std::unordered_map<std::type_index, Carrier> carriers_;
    MessageId next_ = 1;
};

// The outcome of a task completed on any thread, waited for on a condition.
template <class T>
std::optional<T> Await(const Platform::Task<T>& task,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto done = std::make_shared<CorvaTest::Mailbox<int>>();
    auto watcher = task.ContinueWith([done](const Platform::Task<T>&) { done->Push(1); });
    if (!done->Pop(timeout)) return std::nullopt;
    return task.GetResult();
}

// A connection over an open in-memory channel pair on an engine with the
// main-thread dispatcher. The test plays the server on the second end.
class CommFixture : public CorvaTest::CoreTest {
public:
    void SetUp() override { Connect(); }

    void TearDown() override {
        Disconnect();
        CoreTest::TearDown();
    }

    // A fresh connection over a fresh, open channel pair (the engine stays).
    void Connect() {
        Disconnect();
        assigner = std::make_shared<TestIdAssigner>();
        std::tie(client, server) = CorvaTest::MemoryChannel::CreatePair();
        comm = Orvex::Net::NetworkComm::Create(client, assigner);
        ASSERT_TRUE(client->OpenAsync().GetResult());
        ASSERT_TRUE(server->OpenAsync().GetResult());
    }

    void Disconnect() {
        comm.reset();
        client.reset();
        server.reset();
    }

    // The server sends `message`; returns once the client's read thread has
    // dispatched it (main-thread callbacks are then queued for the next frame).
    void ServerSends(const Object& message) {
        const std::size_t before = client->ReceivedCount();
        server->Send(message, {});
        ASSERT_TRUE(client->WaitUntilReceived(before + 1));
    }

    // Frames of 20 ms until `seconds` of real time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

    std::shared_ptr<TestIdAssigner> assigner = std::make_shared<TestIdAssigner>();
    std::shared_ptr<CorvaTest::MemoryChannel> client;
    std::shared_ptr<CorvaTest::MemoryChannel> server;
    std::shared_ptr<Orvex::Net::NetworkComm> comm;
};

}  // namespace CommTest
