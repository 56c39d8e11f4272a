#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace Platform::Http {

std::string HttpResponse::Describe() const {
    if (error == HttpError::None) return "HTTP " + std::to_string(status);
    return errorText.empty() ? "transport error" : errorText;
}

Task<HttpResponse> IHttpClient::GetAsync(std::string url, double timeoutSeconds, std::size_t maxResponseBytes) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    request.maxResponseBytes = maxResponseBytes;
    return SendAsync(std::move(request));
}

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

HttpError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return HttpError::Connection;
        default: return HttpError::Other;
    }
}

}  // namespace

struct CurlHttpClient::Transfer {
    HttpRequest request;
    HttpResponse response;
    TaskCompletionSource<HttpResponse> completion;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headers != nullptr) curl_slist_free_all(headers);
        if (easy != nullptr) curl_easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (transfer->response.body.size() + bytes > transfer->request.maxResponseBytes) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->response.body.append(data, bytes);
        return bytes;
    }

    void Finish() { completion.TrySetResult(std::move(response)); }
};

CurlHttpClient::CurlHttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Loop(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

CurlHttpClient& CurlHttpClient::Shared() {
    static CurlHttpClient client;
    return client;
}

Task<HttpResponse> CurlHttpClient::SendAsync(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    Task<HttpResponse> task = transfer->completion.GetTask();
    if (!IsHttpUrl(transfer->request.url)) {
        transfer->response.error = HttpError::InvalidUrl;
        transfer->response.errorText = "Not an http or https address: " + transfer->request.url;
        transfer->Finish();
        return task;
    }
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            transfer->response.error = HttpError::Other;
            transfer->response.errorText = "The HTTP client was stopped.";
            transfer->Finish();
            return task;
        }
        pending_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return task;
}

void CurlHttpClient::Loop() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> incoming;
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            incoming.swap(pending_);
            stopping = stopping_;
        }
        if (stopping) {
            for (auto& t : incoming) running.push_back(std::move(t));
            for (auto& t : running) {
                if (t->easy != nullptr) curl_multi_remove_handle(multi, t->easy);
                t->response.error = HttpError::Other;
                t->response.errorText = "The HTTP client was stopped.";
                t->Finish();
            }
            return;
        }
        for (auto& t : incoming) {
            t->easy = curl_easy_init();
            CURL* easy = t->easy;
            const auto& req = t->request;
            curl_easy_setopt(easy, CURLOPT_URL, req.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutSeconds * 1000));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
            if (req.method == "HEAD") {
                curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            } else if (req.method != "GET") {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, req.method.c_str());
            }
            if (!req.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req.body.data());
            }
            for (const auto& [name, value] : req.headers) {
                t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
            }
            if (t->headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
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
            if (done->tooLarge) {
                done->response.error = HttpError::TooLarge;
                done->response.errorText = "The response is larger than " +
                                           std::to_string(done->request.maxResponseBytes) + " bytes.";
                done->response.body.clear();
            } else if (code != CURLE_OK) {
                done->response.error = ErrorOf(code);
                done->response.errorText = done->errorBuffer[0] != '\0' ? done->errorBuffer : curl_easy_strerror(code);
                done->response.body.clear();
            } else {
                curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &done->response.status);
            }
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (it->get() == done) {
                    std::unique_ptr<Transfer> owned = std::move(*it);
                    running.erase(it);
                    owned->Finish();
                    break;
                }
            }
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
}

}  // namespace Platform::Http
