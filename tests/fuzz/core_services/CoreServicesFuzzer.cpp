// The core-services connection's way in: the bytes are the stream its read
// thread reads, frames of packets (plain or zlib-compressed bags of parcels),
// each parcel then unwrapped by the connection's handler registry with the
// component protocols' handler under "tessel", as the client registers it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "net/backend/Compression.h"
#include "net/coreservices/TesselMessageHandler.h"
#include "net/coreservices/TesselMessageSerializer.h"
#include "net/coreservices/TesselProtoMessageHandler.h"
#include "net/transport/MessageFraming.h"
#include "platform/net/MemoryStream.h"
#include "platform/util/Exceptions.h"
#include "support/FuzzSupport.h"

namespace {

using namespace Orvex;

std::unique_ptr<Tessel::TesselMessageHandler> handler;

void Deliver(const Tessel::Parcel& parcel) {
    try {
        (void)handler->Unwrap(&parcel);
    } catch (const Tessel::UnknownMessageTypeException&) {
        // A type outside the registered ones, or bytes that do not decode.
    } catch (const Tessel::KeyNotFoundException&) {
        // A namespace no handler is registered under.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    handler = std::make_unique<Tessel::TesselMessageHandler>();
    handler->RegisterMessageHandler<Tessel::Parcel>("tessel",
                                                    std::make_shared<Tessel::TesselProtoMessageHandler>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tessel::TesselMessageSerializer serializer;
    Platform::Net::MemoryStream stream(CorvaFuzz::Bytes(data, size));
    while (stream.RemainingCount() > 0 || serializer.QueuedParcelCount() > 0) {
        Net::Object received;
        try {
            received = serializer.ReadObject(stream);
        } catch (const Net::InvalidFrameException&) {
            return 0;
        } catch (const Tessel::InvalidPacketException&) {
            return 0;
        } catch (const Net::ZLibException&) {
            return 0;
        }
        if (!received) continue;
        const Tessel::Parcel* parcel = received.Get<Tessel::Parcel>();
        if (parcel == nullptr) __builtin_trap();
        Deliver(*parcel);
    }
    return 0;
}
