#include "support/LoopbackRelay.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/net/PosixSocket.h"

namespace CorvaTest {

namespace {

// How often the relay's threads look at the stop flag while nothing happens.
constexpr std::chrono::milliseconds PollInterval{20};

constexpr std::array<std::uint8_t, 4> LeftSide{0, 0, 0, 0};
constexpr std::array<std::uint8_t, 4> RightSide{1, 0, 0, 0};

// A POSIX socket whose Connect goes to the mapped port.
class PortMapSocket final : public Platform::Net::ISocket {
public:
    PortMapSocket(std::shared_ptr<Platform::Net::ISocket> inner, const std::map<int, int>& ports)
        : inner_(std::move(inner)), ports_(ports) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override { return inner_->Read(buffer); }
    void Write(std::span<const std::uint8_t> bytes) override { inner_->Write(bytes); }
    void Flush() override { inner_->Flush(); }
    void Connect(const std::string& host, int port) override {
        auto it = ports_.find(port);
        inner_->Connect(host, it == ports_.end() ? port : it->second);
    }
    void AuthenticateAsClient(const std::string& host) override { inner_->AuthenticateAsClient(host); }
    void SetReadTimeout(int milliseconds) override { inner_->SetReadTimeout(milliseconds); }
    bool Connected() const override { return inner_->Connected(); }
    bool PollDisconnected() override { return inner_->PollDisconnected(); }
    void Close() noexcept override { inner_->Close(); }

private:
    std::shared_ptr<Platform::Net::ISocket> inner_;
    std::map<int, int> ports_;
};

}  // namespace

struct LoopbackRelay::Client {
    std::unique_ptr<ServerConnection> connection;
    bool singleDevice = false;
    std::size_t index = 0;
    std::mutex writeMutex;  // guards writes and `closed`
    bool closed = false;
    std::atomic<bool> closeRequested{false};
    std::atomic<bool> gone{false};
    Mailbox<std::vector<std::uint8_t>> frames;
    std::thread pump;
};

PortMapSocketFactory::PortMapSocketFactory(std::map<int, int> ports) : ports_(std::move(ports)) {}

std::shared_ptr<Platform::Net::ISocket> PortMapSocketFactory::CreateSocket() {
    return std::make_shared<PortMapSocket>(Platform::Net::PosixSocketFactory::Default()->CreateSocket(),
                                           ports_);
}

LoopbackRelay::LoopbackRelay(Options options) : options_(options) {
    multiplayerAccept_ = std::thread([this] { AcceptLoop(multiplayer_, false); });
    singleDeviceAccept_ = std::thread([this] { AcceptLoop(singleDevice_, true); });
}

LoopbackRelay::~LoopbackRelay() {
    stopping_ = true;
    multiplayerAccept_.join();
    singleDeviceAccept_.join();
    // No client comes any more; a pump takes the lock as it ends, so it is
    // not held while joining.
    std::vector<Client*> clients;
    {
        std::lock_guard lock(mutex_);
        for (auto& client : clients_) clients.push_back(client.get());
    }
    for (Client* client : clients) {
        if (client->pump.joinable()) client->pump.join();
    }
}

void LoopbackRelay::AcceptLoop(LoopbackServer& server, bool singleDevice) {
    while (!stopping_) {
        std::unique_ptr<ServerConnection> connection = server.Accept(PollInterval);
        if (!connection) continue;
        auto client = std::make_unique<Client>();
        client->connection = std::move(connection);
        client->singleDevice = singleDevice;
        Client& added = *client;
        bool isLeft = true;
        {
            std::lock_guard lock(mutex_);
            added.index = clients_.size();
            if (!singleDevice) {
                isLeft = multiplayerClients_.empty();
                multiplayerClients_.push_back(&added);
            }
            clients_.push_back(std::move(client));
        }
        if (options_.sendSides) Write(added, isLeft ? LeftSide : RightSide);
        {
            std::lock_guard lock(mutex_);
            added.pump = std::thread([this, &added] { Pump(added); });
            changed_.notify_all();
        }
    }
}

void LoopbackRelay::Pump(Client& client) {
    std::vector<std::uint8_t> pending;
    std::array<std::uint8_t, 4096> buffer{};
    bool ended = false;
    while (!stopping_ && !client.closeRequested && !ended) {
        const std::optional<std::size_t> count = client.connection->ReceiveSome(buffer, PollInterval);
        if (!count) continue;
        if (*count == 0) break;
        pending.insert(pending.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*count));
        while (pending.size() >= 4) {
            const std::uint32_t length = std::uint32_t{pending[0]} | (std::uint32_t{pending[1]} << 8) |
                                         (std::uint32_t{pending[2]} << 16) |
                                         (std::uint32_t{pending[3]} << 24);
            if (length > MaxFrameBodyBytes) {
                ended = true;
                break;
            }
            if (pending.size() < 4 + std::size_t{length}) break;
            std::vector<std::uint8_t> frame(pending.begin(), pending.begin() + 4 + std::ptrdiff_t{length});
            pending.erase(pending.begin(), pending.begin() + 4 + std::ptrdiff_t{length});
            if (options_.forward) {
                if (client.singleDevice) {
                    Write(client, frame);
                } else if (Client* peer = PeerOf(client)) {
                    Write(*peer, frame);
                }
            }
            client.frames.Push(std::move(frame));
        }
    }
    {
        std::lock_guard lock(client.writeMutex);
        client.connection->CloseAbruptly();
        client.closed = true;
    }
    std::lock_guard lock(mutex_);
    client.gone = true;
    changed_.notify_all();
}

void LoopbackRelay::Write(Client& client, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(client.writeMutex);
    if (client.closed) return;
    try {
        client.connection->Send(bytes);
    } catch (const std::runtime_error&) {
        // The client has gone; its pump ends the connection.
    }
}

LoopbackRelay::Client& LoopbackRelay::At(std::size_t index) {
    std::lock_guard lock(mutex_);
    if (index >= clients_.size())
        throw std::out_of_range("loopback relay: no client " + std::to_string(index));
    return *clients_[index];
}

LoopbackRelay::Client* LoopbackRelay::PeerOf(const Client& from) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < multiplayerClients_.size(); ++i) {
        if (multiplayerClients_[i] != &from) continue;
        // Clients pair up in the order they came: 0 with 1, 2 with 3, ...
        const std::size_t peer = i % 2 == 0 ? i + 1 : i - 1;
        return peer < multiplayerClients_.size() ? multiplayerClients_[peer] : nullptr;
    }
    return nullptr;
}

bool LoopbackRelay::WaitForClients(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return clients_.size() >= count; });
}

std::optional<std::vector<std::uint8_t>> LoopbackRelay::NextFrameFrom(std::size_t index,
                                                                      std::chrono::milliseconds timeout) {
    return At(index).frames.Pop(timeout);
}

std::size_t LoopbackRelay::FrameCountFrom(std::size_t index) { return At(index).frames.PushedCount(); }

void LoopbackRelay::SendTo(std::size_t index, std::span<const std::uint8_t> bytes) {
    Write(At(index), bytes);
}

void LoopbackRelay::SendSide(std::size_t index, bool isLeft) { SendTo(index, isLeft ? LeftSide : RightSide); }

void LoopbackRelay::Disconnect(std::size_t index) { At(index).closeRequested = true; }

bool LoopbackRelay::WaitForClientGone(std::size_t index, std::chrono::milliseconds timeout) {
    Client& client = At(index);
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return client.gone.load(); });
}

}  // namespace CorvaTest
