#include <gtest/gtest.h>

#include "support/Mailbox.h"
#include "support/MemoryChannel.h"

namespace {

using CorvaTest::Mailbox;
using CorvaTest::MemoryChannel;
using Orvex::Net::ChannelCloseReason;
using Orvex::Net::IChannel;
using Orvex::Net::Object;

// The close an end makes when its peer closed answers that one connection: an
// end that opened again meanwhile keeps its new connection. The peer's close
// is held in its ChannelClosed event until the first end has reopened, the
// order a loaded machine can give on its own.
TEST(MemoryChannelTest, APeersAnsweringCloseLeavesAReopenedEndOpen) {
    // Before the channels, so a failing test's held read thread outlives neither.
    Mailbox<int> serverClosing;
    Mailbox<int> release;
    auto [client, server] = MemoryChannel::CreatePair();
    ASSERT_TRUE(client->OpenAsync().GetResult());
    ASSERT_TRUE(server->OpenAsync().GetResult());
    auto holdClose =
        server->SubscribeChannelClosed([&](IChannel&, const std::shared_ptr<const ChannelCloseReason>&) {
            serverClosing.Push(1);
            (void)release.Pop();
        });

    client->Close();
    ASSERT_TRUE(serverClosing.Pop()) << "the server closes from its read thread";
    ASSERT_TRUE(client->OpenAsync().GetResult());
    release.Push(1);
    // Joins the server's earlier read thread, so its close has ended.
    ASSERT_TRUE(server->OpenAsync().GetResult());

    server->Send(Object::Make(1), {});
    EXPECT_TRUE(client->WaitUntilReceived(1));
    EXPECT_TRUE(client->IsOpen());
    holdClose.Reset();
}

}  // namespace
