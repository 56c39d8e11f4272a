// Writes the seed inputs of the network and picture fuzz targets: frame
// streams as the backend sends them (plain and zlib-compressed server unions,
// context ids, the game's extension bytes, relayed lobby messages, core-services
// packets), and small
// PNG and JPEG pictures (baseline and progressive). Run by
// tests/fuzz/make-seeds.sh; its output is committed under each target's
// corpus/ folder.
//
//   corva_fuzz_seeds <tests/fuzz folder>
#include <google/protobuf/text_format.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_duvessa_user.pb.h"
#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "duvessa_user.pb.h"
#include "net/backend/Compression.h"
#include "net/transport/MessageFraming.h"
#include "protocol/user/ContextId.h"
#include "tessel_protobuf_comm.pb.h"
#include "tessel_protobuf_packer.pb.h"
#include "tessel_rtt.pb.h"
#include "tessel_user_auth.pb.h"
#include "vorlink_user.pb.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Orvex::Net::PacketHeaderType;

// Set once by main before the first writer runs; Write resolves each seed path under it.
fs::path root;

// Builds a message from protobuf text format. Text that does not parse ends the process with
// status 1, so a mistyped seed stops the run instead of being written half filled. Empty text
// gives a message with no fields set.
template <class T>
T FromText(const std::string& text) {
    T message;
    if (!google::protobuf::TextFormat::ParseFromString(text, &message)) {
        std::fprintf(stderr, "seed text does not parse: %s\n", text.c_str());
        std::exit(1);
    }
    return message;
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

void Append(Bytes& stream, const Bytes& more) { stream.insert(stream.end(), more.begin(), more.end()); }

// The body may be empty, which the stream seeds use to place an empty frame between others. Only
// WriteFrameSeeds asks for a header type other than the default.
Bytes Frame(const std::string& body, PacketHeaderType type = PacketHeaderType::FourBytesBigEndian) {
    return Orvex::Net::Framing::MakeFrame(ToBytes(body), type);
}

// An envelope holding `serverUnion` plainly, or zlib-compressed.
template <class TEnvelope>
std::string EnvelopeBytes(const std::string& serverUnion, bool compressed) {
    TEnvelope envelope;
    if (compressed) {
        auto* payload = envelope.mutable_zlib_compressed();
        payload->set_compressed_data(Orvex::Net::Compression::ZLibCompress(serverUnion));
        // The size recorded is the union's length before compression, not the length of the
        // compressed data.
        payload->set_uncompressed_size(static_cast<std::uint32_t>(serverUnion.size()));
    } else {
        envelope.set_uncompressed(serverUnion);
    }
    return envelope.SerializeAsString();
}

// Creates the corpus folder if needed and replaces a file of the same name, so a rerun overwrites
// its own seeds. Files under names no longer written here stay in the folder.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path file = root / target / "corpus" / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Serializes a user-protocol server union from its text. A context id of 0 means none is set on
// the message.
std::string UserUnion(const std::string& text, std::uint64_t contextId = 0) {
    auto message = FromText<vorlink::user_proto::FromServer>(text);
    if (contextId != 0) ::Vorlink::UserProto::SetContextIdInteger(message, contextId);
    return message.SerializeAsString();
}

std::string LobbyUnion(const std::string& text) {
    return FromText<duvessa::user_proto::FromServer>(text).SerializeAsString();
}

// Turns raw bytes into a text-format string literal, so a serialized message can sit in a bytes
// field of another message's text. Every byte becomes a three-digit octal escape, printable or
// not: a quote (34) becomes \042 and a newline \012. The fixed width keeps a digit that follows
// from being read as part of the escape.
std::string Quoted(const std::string& bytes) {
    std::string text = "\"";
    // Room for the backslash, three digits and the terminator. The largest byte, 255, prints as
    // 377, and reading bytes as unsigned char keeps those above 127 from turning negative and
    // printing longer.
    char escaped[5];
    for (unsigned char c : bytes) {
        std::snprintf(escaped, sizeof escaped, "\\%03o", c);
        text += escaped;
    }
    return text + "\"";
}

void WriteUserEnvelopeSeeds() {
    using Envelope = vorlink::user_proto::Envelope;
    const std::string ping = UserUnion("ping { id: 77 }");
    // In the raw string the backslash escapes reach the protobuf text parser untouched, and it is
    // the parser that turns them into bytes.
    const std::string session = UserUnion(
        R"(create_session_response {
             user_id: "user-17" unix_epoch: 1700000000.25 gdpr_token: "gdpr" analytics_session_id: "s-1"
             shared_config_infos { named { name: "tables" version: 12 } }
             shared_config_infos { qbx { version: 3 } }
             qbx_opaque_data: "\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017\020"
           })",
        1);
    const std::string error = UserUnion("connection_error { reason: BAD_CLIENT_VERSION }");
    // The inner message is serialized first, then quoted into the opaque field of the union that
    // carries it. The parse in UserUnion undoes the quoting, so the field holds exactly these
    // bytes.
    const std::string reward =
        FromText<brelmont::vorlink::user_proto::FromServerExtension>(
            R"(collect_bot_match_reward_response { success { qbx_opaque_data: "q" } })")
            .SerializeAsString();
    const std::string gameSpecific =
        UserUnion("game_specific { game_opaque_data: " + Quoted(reward) + " }", 2);
    const std::string lobbyPlay = FromText<brelmont::duvessa::user_proto::FromServer>(
                                      R"(play_with_bot { qbx_opaque_data: "grant" reward_token: "token" })")
                                      .SerializeAsString();
    // Three messages deep: the bot-play grant inside a lobby union, inside a user union. Each
    // level is parsed from text on its own, so each needs its own Quoted call around the bytes of
    // the level below.
    const std::string relayed =
        UserUnion("duvessa_msg: " +
                  Quoted(LobbyUnion("game_specific { game_opaque_data: " + Quoted(lobbyPlay) + " }")));
    const std::string wallet = UserUnion(R"(qbx { qbx_opaque_data: "wallet bytes" })", 3);

    Write("user_envelope", "ping", Frame(EnvelopeBytes<Envelope>(ping, false)));
    Write("user_envelope", "session_plain", Frame(EnvelopeBytes<Envelope>(session, false)));
    Write("user_envelope", "session_compressed", Frame(EnvelopeBytes<Envelope>(session, true)));
    Write("user_envelope", "connection_error", Frame(EnvelopeBytes<Envelope>(error, false)));
    Write("user_envelope", "game_specific", Frame(EnvelopeBytes<Envelope>(gameSpecific, false)));
    Write("user_envelope", "relayed_lobby", Frame(EnvelopeBytes<Envelope>(relayed, true)));
    // Four frames back to back: plain, empty body, compressed, plain. A reader has to find each
    // boundary and handle the change of encoding within one input.
    Bytes stream = Frame(EnvelopeBytes<Envelope>(ping, false));
    Append(stream, Frame(""));
    Append(stream, Frame(EnvelopeBytes<Envelope>(wallet, true)));
    Append(stream, Frame(EnvelopeBytes<Envelope>(UserUnion("pong { id: 5 }"), false)));
    Write("user_envelope", "several_frames", stream);
}

void WriteLobbyEnvelopeSeeds() {
    using Envelope = duvessa::user_proto::Envelope;
    const std::string insufficient = FromText<brelmont::duvessa::user_proto::FromServer>(
                                         R"(insufficient_funds_error { qbx_opaque_data: "funds" })")
                                         .SerializeAsString();
    const std::string play = FromText<brelmont::duvessa::user_proto::FromServer>(
                                 R"(play_with_bot { qbx_opaque_data: "grant" reward_token: "token" })")
                                 .SerializeAsString();
    // Runs parallel to names below: entry i here is written under names[i], so an addition must go
    // at the same position in both. The position also decides whether the direct seed is
    // compressed.
    const std::string unions[] = {
        LobbyUnion("ping { id: 9 }"),
        LobbyUnion("enter_lobby_response { your_member_id: 4 }"),
        LobbyUnion(R"(lobby_update { new_member { member_id: 2 info: "member info" } })"),
        LobbyUnion("lobby_update { countdown_started { unlocked_ui_duration: 1.5 committed_duration: 3 } }"),
        LobbyUnion(R"(lobby_chat_message { member_id: 2 chat_message { text: "gg" } })"),
        LobbyUnion("lobbying_finished { join_gameplay { room_publication_id: 123456789 } }"),
        LobbyUnion("game_specific { game_opaque_data: " + Quoted(play) + " }"),
        LobbyUnion("game_specific { game_opaque_data: " + Quoted(insufficient) + " }"),
    };
    const char* names[] = {"ping", "enter_lobby",       "member_entrance", "countdown",
                           "chat", "lobbying_finished", "play_with_bot",   "insufficient_funds"};
    // Braces make a vector of one byte with value 0; parentheses would make an empty one. Inputs
    // that start with 0 continue with framed envelopes, those that start with 1 with a bare lobby
    // union.
    Bytes stream{0};
    for (std::size_t i = 0; i < std::size(unions); ++i) {
        Bytes direct{0};
        // Odd positions are compressed: enter_lobby, countdown, lobbying_finished and
        // insufficient_funds. The other four are plain, as are all frames of the combined stream.
        Append(direct, Frame(EnvelopeBytes<Envelope>(unions[i], i % 2 == 1)));
        Write("lobby_envelope", std::string("direct_") + names[i], direct);
        Append(stream, Frame(EnvelopeBytes<Envelope>(unions[i], false)));
        // No envelope and no frame header here: the serialized union follows the leading byte
        // directly.
        Bytes relayed{1};
        Append(relayed, ToBytes(unions[i]));
        Write("lobby_envelope", std::string("relayed_") + names[i], relayed);
    }
    Write("lobby_envelope", "direct_several_frames", stream);
}

void WriteFrameSeeds() {
    const std::string body = UserUnion("ping { id: 77 }");
    struct Seed {
        const char* name;
        // Written as the first byte of the input, ahead of the frames. It must agree with type,
        // which decides how the frames after it are built.
        std::uint8_t selector;
        PacketHeaderType type;
    };
    const Seed seeds[] = {
        {"varint", 0x00, PacketHeaderType::ProtoDefault},
        {"big_endian", 0x01, PacketHeaderType::FourBytesBigEndian},
        {"little_endian", 0x02, PacketHeaderType::FourBytesLittleEndian},
        {"relay_little_endian", 0x82, PacketHeaderType::FourBytesLittleEndian},
    };
    for (const Seed& seed : seeds) {
        Bytes stream{seed.selector};
        Append(stream, Frame(body, seed.type));
        Append(stream, Frame("", seed.type));
        // 200 is above 127, so as a varint length it takes two bytes (0xC8 0x01), while the empty
        // frame before it needs one.
        Append(stream, Frame(std::string(200, 'x'), seed.type));
        Write("frames", seed.name, stream);
    }
}

// A small gradient, so the encoders have something to compress.
std::vector<std::uint8_t> Pixels(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
    // Depends only on the index, so reruns give the same pictures. The cast wraps modulo 256:
    // index 37 gives 259 + 2 = 261, stored as 5.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
    return pixels;
}

// Encodes through libpng's simplified API, which needs the image struct zeroed and its version
// set. The channel count passed to Pixels must match the format, four for RGBA and one for gray,
// or libpng would read past the buffer.
Bytes EncodePng(int width, int height, bool withAlpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY;
    const std::vector<std::uint8_t> pixels = Pixels(width, height, withAlpha ? 4 : 1);
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the size needed; the second call writes. The row
    // stride of 0 tells libpng that rows are tightly packed.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) std::exit(1);
    Bytes out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr) == 0) std::exit(1);
    // The second call sets size to the bytes actually written, so the buffer is cut to that.
    out.resize(size);
    return out;
}

// The order of calls is libjpeg's: error handler before the compressor is created, colour space
// before the defaults derived from it, quality and progression after those defaults and before the
// start. The standard error handler exits the process, so no call here returns a failure to check.
Bytes EncodeJpeg(int width, int height, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Null and 0 make libjpeg allocate the output and grow it as needed. Both variables hold the
    // final result only after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> pixels = Pixels(width, height, 3);
    while (info.next_scanline < info.image_height) {
        // next_scanline advances as rows are written, so it serves as both loop counter and row
        // index, at three bytes per pixel.
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    // Destroying the compressor does not release the output buffer; it belongs to the caller and
    // is freed once copied.
    std::free(buffer);
    return out;
}

void WritePictureSeeds() {
    Write("picture", "rgba.png", EncodePng(9, 7, true));
    Write("picture", "gray.png", EncodePng(16, 3, false));
    // 17 by 9 is one pixel more than whole 8-pixel blocks in both directions, so the picture has
    // partly filled blocks at its right and bottom edges.
    Write("picture", "baseline.jpg", EncodeJpeg(17, 9, false));
    Write("picture", "progressive.jpg", EncodeJpeg(12, 20, true));
}

// A core-services packet around a bag of `parcels`, plain or compressed.
Bytes CorePacket(const std::vector<tessel::comm_proto::Parcel>& parcels, bool compressed) {
    // Wraps from the inside out: parcels into a bag, bag bytes into a packet, packet into a
    // default frame. An empty list is allowed and gives a bag without parcels.
    tessel::comm_proto::Bag bag;
    for (const auto& parcel : parcels) *bag.add_parcels() = parcel;
    const std::string bagBytes = bag.SerializeAsString();
    tessel::packer_proto::Packet packet;
    if (compressed) {
        auto* payload = packet.mutable_zlib_compressed();
        payload->set_compressed_data(Orvex::Net::Compression::ZLibCompress(bagBytes));
        payload->set_uncompressed_size(static_cast<std::uint32_t>(bagBytes.size()));
    } else {
        packet.set_uncompressed(bagBytes);
    }
    return Frame(packet.SerializeAsString());
}

// The type name is stored as given and not compared with the bytes, so the caller must keep the
// two in step.
tessel::comm_proto::Parcel CoreParcel(const std::string& type, const std::string& bytes,
                                      const std::string& requestId) {
    tessel::comm_proto::Parcel parcel;
    parcel.set_msg_type(type);
    parcel.set_encoded_msg(bytes);
    parcel.set_client_request_id(requestId);
    return parcel;
}

void WriteCoreServicesSeeds() {
    tessel::rtt_proto::Ping ping;
    ping.set_id(0x01020304u);
    const auto pingParcel = CoreParcel("tessel.rtt_proto.Ping", ping.SerializeAsString(), "");
    const auto login =
        CoreParcel("tessel.user.auth_proto.PrimaryLoginResponse",
                   FromText<tessel::user::auth_proto::PrimaryLoginResponse>("").SerializeAsString(), "17");
    // The two bytes are well-formed wire data, field 1 as a varint of 1, so it is the type name
    // that sets this parcel apart.
    const auto unknown = CoreParcel("tessel.nothing_proto.Unknown", "\x08\x01", "x");
    Write("core_services", "ping", CorePacket({pingParcel}, false));
    Write("core_services", "login_compressed", CorePacket({login}, true));
    Write("core_services", "bag_of_three", CorePacket({pingParcel, login, unknown}, false));
    // Three packets: a compressed one, a plain one with an empty bag, and a compressed one holding
    // two parcels.
    Bytes stream = CorePacket({pingParcel}, true);
    Append(stream, CorePacket({}, false));
    Append(stream, CorePacket({login, pingParcel}, true));
    Write("core_services", "several_frames", stream);
}

}  // namespace

// Returns 2 on wrong usage, while a seed that cannot be parsed or a PNG that cannot be encoded
// exits with 1, leaving the files already written in place. The writers fill separate target
// folders and can run in any order once root is set.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tests/fuzz folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    WriteUserEnvelopeSeeds();
    WriteLobbyEnvelopeSeeds();
    WriteFrameSeeds();
    WriteCoreServicesSeeds();
    WritePictureSeeds();
    return 0;
}
