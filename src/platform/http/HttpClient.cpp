/*
 * Runs HTTP transfers with libcurl on one background thread per client. SendAsync wraps a request
 * in a Transfer, queues it under the Worker's mutex and wakes the thread. Loop takes the queue,
 * gives each transfer a configured curl handle, drives them together through the multi handle and
 * completes their tasks. Once queued, a transfer is touched by the loop's thread only, which is
 * why the mutex guards just the queue and the stop flag. Destroying the client sets that flag, and
 * the loop then settles whatever is queued or running and ends.
 */
#include "platform/http/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Platform::Http {

// A response with status 404 gives "HTTP 404". An error without a description still gives a
// non-empty text.
std::string HttpResponse::Describe() const {
    if (error == HttpError::None) return "HTTP " + std::to_string(status);
    return errorText.empty() ? "transport error" : errorText;
}

// Goes through the virtual SendAsync, so each implementation gets this shortcut; the method and
// the following of redirects stay at HttpRequest's defaults.
Task<HttpResponse> IHttpClient::GetAsync(std::string url, double timeoutSeconds,
                                         std::size_t maxResponseBytes) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    request.maxResponseBytes = maxResponseBytes;
    return SendAsync(std::move(request));
}

namespace {

// Each client's constructor calls this before it creates a curl handle; call_once lets clients be
// constructed on several threads at the same time.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr const char* StoppedText = "The HTTP client was stopped.";

// Searching backwards from position 0 can match only at the start of the text. The comparison is
// case-sensitive.
bool IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Sorts libcurl's codes into the few kinds callers tell apart. The abort caused by an oversized
// body does not reach this function, because Loop checks tooLarge first.
HttpError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Unreachable;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return HttpError::Connection;
        default:
            return HttpError::Other;
    }
}

// A host name as a URL carries it: letters, digits, '-' and '.'.
bool IsHostName(const std::string& host) {
    // Refusing ':' matters here, because the host becomes the first field of a colon-separated
    // resolve entry.
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '.';
    });
}

// The address as libcurl's resolve list wants it ("[::1]" for IPv6); empty
// when the text is not an IP address.
std::string ResolveAddress(const std::string& address) {
    // Sized for an IPv6 address, so it holds an IPv4 one too. The parsed bytes are not used; only
    // whether parsing succeeded counts.
    unsigned char buffer[sizeof(in6_addr)];
    if (inet_pton(AF_INET, address.c_str(), buffer) == 1) return address;
    if (inet_pton(AF_INET6, address.c_str(), buffer) == 1) return "[" + address + "]";
    return {};
}

}  // namespace

// The extra certificate authorities, parsed once; each transfer's TLS context
// gets them beside the system's store.
struct CurlHttpClient::TrustAnchors {
    // Owned: the destructor frees each one, so copying is deleted to keep two objects from freeing
    // the same certificates.
    std::vector<X509*> certificates;

    TrustAnchors() = default;
    TrustAnchors(const TrustAnchors&) = delete;
    TrustAnchors& operator=(const TrustAnchors&) = delete;
    ~TrustAnchors() {
        for (X509* certificate : certificates) X509_free(certificate);
    }

    // Reads certificates until the text yields no more, so one string may hold a whole bundle.
    // Those read before a throw are already in the vector and are freed with the object.
    void Add(const std::string& pem) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(
            BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
        std::size_t found = 0;
        while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            certificates.push_back(certificate);
            ++found;
        }
        // Running out of certificates is how the loop ends, and that leaves an error in this
        // thread's OpenSSL queue. It is cleared so that a later OpenSSL call is not blamed for it.
        ERR_clear_error();
        if (found == 0) throw std::invalid_argument("A trust anchor is not PEM certificate text.");
    }

    // libcurl's TLS context hook: adds the anchors to the context's store.
    static CURLcode AddToContext(CURL*, void* sslContext, void* self) {
        auto* anchors = static_cast<const TrustAnchors*>(self);
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        // The store takes its own reference to each certificate, so the same anchors can serve
        // many contexts and are still freed once by their destructor.
        for (X509* certificate : anchors->certificates) {
            // A certificate already in the store is not an error.
            X509_STORE_add_cert(store, certificate);
        }
        ERR_clear_error();
        return CURLE_OK;
    }
};

// One request on its way from the queue to its result. libcurl is given raw pointers to this
// object, its error buffer and its request body, so it lives behind a unique_ptr and must keep its
// address until its handle is finished with.
struct CurlHttpClient::Transfer {
    HttpRequest request;
    HttpResponse response;
    TaskCompletionSource<HttpResponse> completion;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* resolve = nullptr;
    std::shared_ptr<const TrustAnchors> trustAnchors;  // kept while the transfer runs
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, since it refers to both lists. Loop has already taken it out of
    // the multi handle by then.
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
        if (resolve != nullptr) curl_slist_free_all(resolve);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        // The cap is inclusive: with a cap of 10 and 8 bytes held, a chunk of 2 is kept and a
        // chunk of 3 is refused. Returning fewer bytes than were offered makes libcurl abort the
        // transfer, and the flag tells Loop why.
        if (transfer->response.body.size() + bytes > transfer->request.maxResponseBytes) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->response.body.append(data, bytes);
        return bytes;
    }

    // Moves the response out, so it must be complete before this call. Continuations can run
    // inside it, even one that destroys the client, so it must not be called with the worker's
    // mutex held.
    void Finish() { completion.TrySetResult(std::move(response)); }
};

// What the background thread works on: the options, the queue of new
// transfers and the multi handle. Destroyed by whichever of the client and
// its thread lets go of it last, after the thread has settled every transfer.
struct CurlHttpClient::Worker {
    // This and the resolve entries are filled before the thread starts and not changed afterwards,
    // so the loop reads them without the lock.
    std::shared_ptr<const TrustAnchors> trustAnchors;  // null when none were given
    std::vector<std::string> resolveEntries;           // "host:port:address"

    std::mutex mutex;  // guards pending and stopping
    std::deque<std::unique_ptr<Transfer>> pending;
    bool stopping = false;
    CURLM* multi = nullptr;

    Worker() : multi(curl_multi_init()) {}
    ~Worker() { curl_multi_cleanup(multi); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Ends the loop: the transfers still running complete as stopped.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts the loop's poll short, so that the flag is noticed at once and not after the poll's
        // 200 ms. libcurl allows this call from other threads.
        curl_multi_wakeup(multi);
    }

    void Loop();
    void Configure(Transfer& transfer) const;
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(HttpClientOptions{}) {}

// All options are checked before the thread is started, so a throw leaves no thread behind to be
// joined.
CurlHttpClient::CurlHttpClient(HttpClientOptions options) {
    GlobalInit();
    auto worker = std::make_shared<Worker>();
    if (!options.extraTrustAnchorsPem.empty()) {
        auto anchors = std::make_shared<TrustAnchors>();
        for (const std::string& pem : options.extraTrustAnchorsPem) anchors->Add(pem);
        worker->trustAnchors = std::move(anchors);
    }
    for (const HostAddressOverride& entry : options.hostOverrides) {
        const std::string address = ResolveAddress(entry.address);
        if (!IsHostName(entry.host) || entry.port == 0 || address.empty()) {
            throw std::invalid_argument("A host address override is malformed.");
        }
        // Host "api.test", port 443 and address "::1" become "api.test:443:[::1]".
        worker->resolveEntries.push_back(entry.host + ":" + std::to_string(entry.port) + ":" + address);
    }
    worker_ = worker;
    // The thread holds its own reference to the worker and none to the client, so the loop can
    // outlive the client when the destructor detaches it.
    thread_ = std::thread([worker = std::move(worker)] { worker->Loop(); });
}

CurlHttpClient::~CurlHttpClient() {
    worker_->Stop();
    // A thread that joins itself would deadlock or throw, so this case has to be told apart first.
    if (thread_.get_id() == std::this_thread::get_id()) {
        // Inside a continuation on the client's own thread: it finishes the
        // loop (settling every transfer) once the continuation returns, and
        // holds the worker until then.
        thread_.detach();
    } else {
        thread_.join();
    }
}

namespace {

struct SharedClientOptions {
    std::mutex mutex;
    HttpClientOptions options;
    bool started = false;
};

// A local static is built on first use, so ConfigureShared also works during the start-up of other
// static objects.
SharedClientOptions& SharedOptions() {
    static SharedClientOptions shared;
    return shared;
}

// Marks the options as taken under the same lock that ConfigureShared uses, so a racing
// ConfigureShared either gets its options in first or throws; they cannot be silently ignored.
HttpClientOptions TakeSharedOptions() {
    SharedClientOptions& shared = SharedOptions();
    std::lock_guard lock(shared.mutex);
    shared.started = true;
    return shared.options;
}

}  // namespace

CurlHttpClient& CurlHttpClient::Shared() {
    // The language runs this initialisation once even when several threads arrive together; the
    // others wait for it.
    static CurlHttpClient client(TakeSharedOptions());
    return client;
}

void CurlHttpClient::ConfigureShared(HttpClientOptions options) {
    SharedClientOptions& shared = SharedOptions();
    std::lock_guard lock(shared.mutex);
    if (shared.started) throw std::logic_error("The process-wide HTTP client has started already.");
    shared.options = std::move(options);
}

Task<HttpResponse> CurlHttpClient::SendAsync(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    // Taken before queuing: once the lock is released the loop may finish and free the transfer at
    // any moment.
    Task<HttpResponse> task = transfer->completion.GetTask();
    // An unusable address never reaches the thread: the task is already complete when it is
    // returned.
    if (!IsHttpUrl(transfer->request.url)) {
        transfer->response.error = HttpError::InvalidUrl;
        transfer->response.errorText = "Not an http or https address: " + transfer->request.url;
        transfer->Finish();
        return task;
    }
    {
        std::lock_guard lock(worker_->mutex);
        // Testing the flag and queuing under one lock ensures that a transfer is either seen by
        // the loop's last pass or still held here. The move leaves the pointer null, which is how
        // the code below tells the two apart.
        if (!worker_->stopping) {
            worker_->pending.push_back(std::move(transfer));
        }
    }
    if (transfer != nullptr) {  // not queued: the client is being destroyed
        transfer->response.error = HttpError::Other;
        transfer->response.errorText = StoppedText;
        transfer->Finish();
        return task;
    }
    curl_multi_wakeup(worker_->multi);
    return task;
}

// Runs on the loop's thread and translates the request into curl options. Strings set as options
// are copied by libcurl, but the body, the lists and the error buffer are not, so those must stay
// in the Transfer.
void CurlHttpClient::Worker::Configure(Transfer& t) const {
    t.easy = curl_easy_init();
    CURL* easy = t.easy;
    const auto& req = t.request;
    curl_easy_setopt(easy, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its time-outs, which would be unsuitable in a program
    // with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Verification is never turned off: peer and host name are always checked.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl counts in milliseconds: 2.5 seconds become 2500, and any fraction of a millisecond
    // is dropped.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Lets Loop find the Transfer again from the bare handle in a completion message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    // HEAD needs its own option: sent as a mere custom method name, libcurl would go on waiting
    // for a body that does not come.
    if (req.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (req.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, req.method.c_str());
    }
    // POST and PUT take this path even with an empty body, so that a length of zero is sent. The
    // size is given explicitly because a body may contain zero bytes.
    if (!req.body.empty() || req.method == "POST" || req.method == "PUT") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req.body.data());
    }
    for (const auto& [name, value] : req.headers) {
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    // libcurl adds "Expect: 100-continue" to larger bodies; the answer is not worth the round trip.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    for (const std::string& entry : resolveEntries) t.resolve = curl_slist_append(t.resolve, entry.c_str());
    if (t.resolve != nullptr) curl_easy_setopt(easy, CURLOPT_RESOLVE, t.resolve);
    if (trustAnchors != nullptr) {
        // The transfer's own reference keeps the anchors valid for the raw pointer handed over
        // below. The const_cast only satisfies the option's type; AddToContext reads them as const
        // again.
        t.trustAnchors = trustAnchors;
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &TrustAnchors::AddToContext);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<TrustAnchors*>(t.trustAnchors.get()));
    }
}

// Each round takes over new transfers, lets libcurl do what it can without blocking, settles the
// finished ones and then waits for activity. A continuation may destroy the client during a round;
// the thread's reference keeps the worker alive, and the next round sees the stop flag.
void CurlHttpClient::Worker::Loop() {
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> incoming;
        bool stopped;
        {
            std::lock_guard lock(mutex);
            // Swapping empties the queue in one short step, so senders are not held up while
            // handles are configured or continuations run.
            incoming.swap(pending);
            stopped = stopping;
        }
        if (stopped) {
            // No send joins the queue any more (SendAsync sees the flag
            // under the same lock), so these are the last transfers.
            for (auto& t : incoming) running.push_back(std::move(t));
            for (auto& t : running) {
                // Transfers that came straight from the queue have no handle yet. The others must
                // leave the multi handle before they are destroyed on return.
                if (t->easy != nullptr) curl_multi_remove_handle(multi, t->easy);
                t->response.error = HttpError::Other;
                t->response.errorText = StoppedText;
                t->Finish();
            }
            return;
        }
        for (auto& t : incoming) {
            Configure(*t);
            CURL* easy = t->easy;
            curl_multi_add_handle(multi, easy);
            running.push_back(std::move(t));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
            CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            // Tested before the code, because libcurl reports the refused chunk as a plain write
            // error. The partial body is dropped here and for the other failures, so an error does
            // not come with half a response.
            if (done->tooLarge) {
                done->response.error = HttpError::TooLarge;
                done->response.errorText = "The response is larger than " +
                                           std::to_string(done->request.maxResponseBytes) + " bytes.";
                done->response.body.clear();
            } else if (code != CURLE_OK) {
                done->response.error = ErrorOf(code);
                // The buffer starts zeroed, so an empty first character means libcurl wrote no
                // detail and its general text for the code is used.
                done->response.errorText =
                    done->errorBuffer[0] != '\0' ? done->errorBuffer : curl_easy_strerror(code);
                done->response.body.clear();
            } else {
                curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &done->response.status);
            }
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (it->get() == done) {
                    // Taken out of the list before finishing, so the transfer is freed at the end
                    // of this block. The break is needed because erasing invalidates the iterator.
                    std::unique_ptr<Transfer> owned = std::move(*it);
                    running.erase(it);
                    owned->Finish();
                    break;
                }
            }
        }
        // Returns early on socket activity or a wake-up, including one sent just before the wait
        // began, so a newly queued transfer does not sit out the 200 ms.
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
}

}  // namespace Platform::Http
