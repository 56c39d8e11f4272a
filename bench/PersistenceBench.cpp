// Cost of writing and reading one save-file domain (100 keys of 100 bytes),
// each beside a baseline made of the bare library steps it cannot avoid: one
// PBKDF2 derivation, the MessagePack pass and AES. The program's own work
// should add little on top (at most 10%). The variants with the file add the
// bare system calls of the same file steps to their baseline (for a write:
// the backup rule's stat, rename, create, write, close and unlink).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <msgpack.hpp>
#include <string>

#include "core/persistence/LocalPersistenceService.h"
#include "platform/engine/Engine.h"

namespace {

using Orvex::Persistence::LocalPersistenceService;
using Orvex::Persistence::ValueBytes;

// The same string is the domain's path and the password of the bare derivation. BareDecode opens
// bodies made by SerializeDomain with it, so the service and the baselines must be given the same
// value.
constexpr const char* DomainPath = "Bench/d";

// Builds the same table on each call, with keys key000 to key099, so the baselines and the service
// encode equal input. A formatted key takes seven bytes with its terminator, well inside the
// 16-byte buffer.
LocalPersistenceService::DomainTable MakeTable() {
    LocalPersistenceService::DomainTable table;
    for (int i = 0; i < 100; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "key%03d", i);
        ValueBytes value(100);
        // The largest sum is 99 + 99 = 198, so the cast to a byte loses nothing. Each value is its
        // neighbour shifted by one: key003 starts 3, 4, 5 and key004 starts 4, 5, 6.
        for (std::size_t b = 0; b < value.size(); ++b) value[b] = static_cast<std::uint8_t>(i + b);
        table[key] = std::move(value);
    }
    return table;
}

// An engine whose data folder is a fresh temporary folder, with the base path set.
struct BenchEngine {
    // The order matters: the folder exists and its path is in the engine before Boot, and
    // SetBasePath runs last, once the engine is up. The process id keeps two runs at the same time
    // apart, but two BenchEngine objects in one process would share a folder, and the first to go
    // would delete the other's files.
    BenchEngine() {
        folder = std::filesystem::temp_directory_path() / ("corva-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine.App().persistentDataPath = folder.string();
        engine.Boot();
        LocalPersistenceService::SetBasePath();
    }
    // The destructor body runs before the members are destroyed, so the folder goes while the
    // engine still exists. Each benchmark therefore starts without files from the one before.
    ~BenchEngine() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    Platform::Engine engine;
};

// Fills 32 bytes at out from a 16-byte salt: callers use the first 16 as the AES key and the last
// 16 as the IV. SHA-1 yields 20 bytes a block, so 32 bytes take two blocks of 1000 rounds each,
// which makes this a fixed cost of every encode and decode.
void DeriveKeyAndIv(const std::string& password, const unsigned char* salt, unsigned char* out) {
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, 16, 1000, EVP_sha1(), 32,
                      out);
}

// ---- writing -----------------------------------------------------------------

std::vector<unsigned char> BareEncode(const LocalPersistenceService::DomainTable& table,
                                      const std::string& password) {
    // The result starts as the 16-byte salt alone. The ciphertext is placed right behind it, and
    // BareDecode relies on that layout.
    std::vector<unsigned char> out(16);
    RAND_bytes(out.data(), 16);
    unsigned char keyIv[32];
    DeriveKeyAndIv(password, out.data(), keyIv);
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_map(static_cast<std::uint32_t>(table.size()));
    for (const auto& [key, value] : table) {
        // These calls write only the type and length; the body call after each must supply exactly
        // that many bytes, or the reader loses its place in the stream.
        packer.pack_str(static_cast<std::uint32_t>(key.size()));
        packer.pack_str_body(key.data(), static_cast<std::uint32_t>(key.size()));
        packer.pack_bin(static_cast<std::uint32_t>(value.size()));
        packer.pack_bin_body(reinterpret_cast<const char*>(value.data()),
                             static_cast<std::uint32_t>(value.size()));
    }
    // CBC padding adds 1 to 16 bytes, so one spare block is always enough. Here the map header
    // takes 3 bytes and each entry 7 + 102, so 10903 bytes are packed and the vector grows to
    // 10935. The salt at the front survives the resize.
    out.resize(16 + buffer.size() + 16);
    int written = 0;
    int finalWritten = 0;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, keyIv, keyIv + 16);
    EVP_EncryptUpdate(context, out.data() + 16, &written,
                      reinterpret_cast<const unsigned char*>(buffer.data()), static_cast<int>(buffer.size()));
    // Update writes whole blocks only, 10896 bytes here; Final pads the last 7 into one more
    // block. It must therefore write right after what Update produced.
    EVP_EncryptFinal_ex(context, out.data() + 16 + written, &finalWritten);
    EVP_CIPHER_CTX_free(context);
    // Cuts the spare room off: 16 + 10896 + 16 = 10928 bytes remain.
    out.resize(16 + static_cast<std::size_t>(written + finalWritten));
    return out;
}

void BM_WriteBaseline(benchmark::State& state) {
    // The table is built before the loop, so only the encoding is timed.
    const auto table = MakeTable();
    for (auto _ : state) {
        auto body = BareEncode(table, DomainPath);
        benchmark::DoNotOptimize(body.data());
    }
}
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMicrosecond);

// Encoding and encryption of the domain (what a sync does under the data lock).
void BM_SerializeDomain(benchmark::State& state) {
    // Uses the same table and path as BM_WriteBaseline, so the difference between the two times is
    // the service's own work.
    const auto table = MakeTable();
    for (auto _ : state) {
        auto body = LocalPersistenceService::SerializeDomain(&table, DomainPath);
        benchmark::DoNotOptimize(body->data());
    }
}
BENCHMARK(BM_SerializeDomain)->Unit(benchmark::kMicrosecond);

// The whole write of a changed domain: encode, encrypt, then the file with its backup steps.
void BM_SerializeAndWriteDomain(benchmark::State& state) {
    // Must come before the first WriteDomain, since it sets the base path the service writes
    // under.
    BenchEngine bench;
    const auto table = MakeTable();
    for (auto _ : state) {
        auto body = LocalPersistenceService::SerializeDomain(&table, DomainPath);
        // Every pass writes the same path, so from the second pass on there is an earlier save for
        // the backup steps to deal with.
        LocalPersistenceService::WriteDomain(DomainPath, body);
    }
}
BENCHMARK(BM_SerializeAndWriteDomain)->Unit(benchmark::kMicrosecond);

void BM_WriteBaselineWithFile(benchmark::State& state) {
    BenchEngine bench;
    const auto table = MakeTable();
    const std::string save = LocalPersistenceService::GetSaveFilePath(DomainPath);
    const std::string backup = LocalPersistenceService::GetBackupFilePath(DomainPath);
    // Opening with O_CREAT makes the file but not its parent folders, and no service write has
    // made them here.
    std::filesystem::create_directories(std::filesystem::path(save).parent_path());
    // Written ahead of the body; BM_ReadBaselineWithFile skips the same six bytes.
    const unsigned char header[6] = {0x22, 0x02, 0x20, 0x19, 0x01, 0x00};
    for (auto _ : state) {
        auto body = BareEncode(table, DomainPath);
        // The result of stat is not used; the call is here for its cost. On the first pass there
        // is no save yet, so the rename has nothing to move; later it moves the file of the
        // previous pass, which the unlink then removes.
        struct stat info {};
        ::stat(backup.c_str(), &info);
        ::rename(save.c_str(), backup.c_str());
        // The rename has just taken the old save away, so this creates a new file on each pass
        // instead of truncating one.
        const int fd = ::open(save.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::write(fd, header, sizeof header);
        ::write(fd, body.data(), body.size());
        ::close(fd);
        ::unlink(backup.c_str());
    }
}
BENCHMARK(BM_WriteBaselineWithFile)->Unit(benchmark::kMicrosecond);

// ---- reading -----------------------------------------------------------------

std::size_t BareDecode(const unsigned char* body, std::size_t size, const std::string& password) {
    // Reverses BareEncode: the salt is read from the first 16 bytes and the rest is ciphertext.
    // The size must be at least 16, because size - 16 is unsigned and would wrap below that.
    unsigned char keyIv[32];
    DeriveKeyAndIv(password, body, keyIv);
    // Plaintext is never longer than its ciphertext: of the 10912 bytes reserved for the benchmark
    // table, 10903 are used once the padding is removed.
    std::vector<unsigned char> plaintext(size - 16);
    int written = 0;
    int finalWritten = 0;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, keyIv, keyIv + 16);
    EVP_DecryptUpdate(context, plaintext.data(), &written, body + 16, static_cast<int>(size - 16));
    EVP_DecryptFinal_ex(context, plaintext.data() + written, &finalWritten);
    EVP_CIPHER_CTX_free(context);
    msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(plaintext.data()),
                                                    static_cast<std::size_t>(written + finalWritten));
    // Reads the root as a map without testing its type, so the body must hold a domain table. The
    // count is copied out before the handle frees the decoded objects.
    return handle.get().via.map.size;
}

void BM_ReadBaseline(benchmark::State& state) {
    const auto table = MakeTable();
    // The service makes the body once, outside the timing, so the baseline decodes exactly the
    // format the service writes.
    const ValueBytes body = *LocalPersistenceService::SerializeDomain(&table, DomainPath);
    for (auto _ : state) benchmark::DoNotOptimize(BareDecode(body.data(), body.size(), DomainPath));
}
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMicrosecond);

// Decryption and decoding into the domain table.
void BM_DeserializeDomain(benchmark::State& state) {
    const auto table = MakeTable();
    const ValueBytes body = *LocalPersistenceService::SerializeDomain(&table, DomainPath);
    for (auto _ : state) {
        // Decryption and decoding are separate service calls; running both in the loop matches the
        // work of BareDecode.
        auto read =
            LocalPersistenceService::DeserializeDomain(LocalPersistenceService::Decrypt(body, DomainPath));
        benchmark::DoNotOptimize(read->size());
    }
}
BENCHMARK(BM_DeserializeDomain)->Unit(benchmark::kMicrosecond);

void BM_ReadBaselineWithFile(benchmark::State& state) {
    BenchEngine bench;
    const auto table = MakeTable();
    // The service writes the file once before the loop, so the bare calls read a genuine save.
    LocalPersistenceService::WriteDomain(DomainPath,
                                         LocalPersistenceService::SerializeDomain(&table, DomainPath));
    const std::string save = LocalPersistenceService::GetSaveFilePath(DomainPath);
    const std::string backup = LocalPersistenceService::GetBackupFilePath(DomainPath);
    for (auto _ : state) {
        // The first stat only adds its cost. The fstat on the open save then fills the structure
        // again, so the size used below is that of the save and not of the backup.
        struct stat info {};
        ::stat(backup.c_str(), &info);
        const int fd = ::open(save.c_str(), O_RDONLY | O_CLOEXEC);
        ::fstat(fd, &info);
        std::vector<unsigned char> file(static_cast<std::size_t>(info.st_size));
        ::read(fd, file.data(), file.size());
        ::close(fd);
        // Skips the six bytes in front of the body, so that the salt comes first, as BareDecode
        // expects.
        benchmark::DoNotOptimize(BareDecode(file.data() + 6, file.size() - 6, DomainPath));
    }
}
BENCHMARK(BM_ReadBaselineWithFile)->Unit(benchmark::kMicrosecond);

// The whole first read of a domain from its file.
void BM_ReadDomain(benchmark::State& state) {
    BenchEngine bench;
    const auto table = MakeTable();
    // Puts the file in place before timing, under the same path the loop reads.
    LocalPersistenceService::WriteDomain(DomainPath,
                                         LocalPersistenceService::SerializeDomain(&table, DomainPath));
    for (auto _ : state) {
        auto read = LocalPersistenceService::ReadDomain(DomainPath);
        benchmark::DoNotOptimize(read->size());
    }
}
BENCHMARK(BM_ReadDomain)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
