/*
 * Runs HTTP GETs on one worker thread through a libcurl multi handle and reports the results on
 * the main thread. Get wraps each request in a Job and queues it; the worker starts it, drives the
 * transfer, sorts the result into an outcome and queues it as finished. Deliver then copies
 * nothing back until the main thread calls it, so a request stays Pending until then. The two
 * queues share one mutex, and the curl handles belong to the worker while it runs.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

const char* HttpOutcomeName(HttpOutcome o) {
    switch (o) {
        case HttpOutcome::Pending: return "Pending";
        case HttpOutcome::Success: return "Success";
        case HttpOutcome::HttpError: return "HttpError";
        case HttpOutcome::ConnectionError: return "ConnectionError";
        case HttpOutcome::Timeout: return "Timeout";
        case HttpOutcome::BodyTooLarge: return "BodyTooLarge";
        case HttpOutcome::InvalidUrl: return "InvalidUrl";
        case HttpOutcome::Cancelled: return "Cancelled";
    }
    return "?";
}

namespace {

// libcurl's global setup has to come before its other calls and is shared by the process, so
// several clients still run it once.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasWebScheme(const std::string& url) {
    auto starts = [&](const char* p) {
        const size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Never returns 0, which libcurl takes as no limit of ours: 0.0004 seconds would truncate to 0 and
// becomes 1 ms.
long Millis(float seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0f)); }

}  // namespace

// Owned by the worker from submission until it is finished; then by the main thread.
struct Job {
    std::shared_ptr<HttpRequest> request;  // never touched by the worker
    HttpClient::Callback callback;
    std::string url;
    HttpRequestOptions options;
    HttpResponse result;
    CURL* easy = nullptr;
    // libcurl keeps pointers to this buffer, to the Job and to its options, so a Job stays at one
    // heap address and only its unique_ptr moves between queues.
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::thread worker;
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<Job>> incoming;   // guarded by mutex
    std::vector<std::unique_ptr<Job>> finished;  // guarded by mutex
    std::atomic<bool> stop{false};
    std::atomic<bool> aborting{false};
    int inFlight = 0;  // main thread only

    // Collects the body as it arrives, after decompression. With a cap of 65536 and 60000 bytes
    // held, a chunk of 8192 would make 68192, so it is refused whole. The flag tells Finish why
    // the transfer broke, since libcurl reports just a write error.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        Job* job = static_cast<Job*>(user);
        const size_t n = size * count;
        if (job->result.body.size() + n > job->options.maxBodyBytes) {
            job->tooLarge = true;
            return 0;  // aborts the transfer
        }
        job->result.body.append(data, n);
        return n;
    }

    // A nonzero answer makes libcurl abort the transfer, which Finish turns into Cancelled.
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Impl*>(user)->aborting.load() ? 1 : 0;
    }

    // Runs on the worker, with the mutex held by Run. Options are set before the handle joins the
    // multi handle; the next perform begins the transfer.
    void Start(Job& job) {
        job.easy = curl_easy_init();
        CURL* e = job.easy;
        curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for timeouts, which is not workable with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, job.options.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, job.options.maxRedirects)));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(job.options.connectTimeoutSeconds));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(job.options.timeoutSeconds));
        // Stops early when the server announces a size over the cap. Write still has to count,
        // since the size may be unknown or grow on decompression.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "SmallCity/1.0");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::Progress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
        curl_multi_add_handle(multi, e);
    }

    // The order of the tests matters: tooLarge comes first because the code alone would look like
    // a connection error. The HTTP status counts only after a complete transfer, so a 302 with
    // redirects turned off is a Success.
    static void Finish(Job& job, CURLcode code) {
        HttpResponse& r = job.result;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.status);
        // The buffer holds the more detailed text, but libcurl does not fill it for each failure.
        const std::string text = job.errorText[0] ? job.errorText : curl_easy_strerror(code);
        if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = HttpOutcome::BodyTooLarge;
            r.error = "body larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.outcome = HttpOutcome::Timeout;
            r.error = text;
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.outcome = HttpOutcome::Cancelled;
            r.error = "cancelled";
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
            r.outcome = HttpOutcome::InvalidUrl;
            r.error = text;
        } else if (code != CURLE_OK) {
            r.outcome = HttpOutcome::ConnectionError;
            r.error = text;
        } else if (r.status >= 400) {
            r.outcome = HttpOutcome::HttpError;
            r.error = "HTTP " + std::to_string(r.status);
        } else {
            r.outcome = HttpOutcome::Success;
        }
        // A partial body from a broken transfer is dropped; an error page from the server is kept.
        if (r.outcome != HttpOutcome::Success && r.outcome != HttpOutcome::HttpError) r.body.clear();
    }

    void Run() {
        std::vector<std::unique_ptr<Job>> active;
        while (!stop.load()) {
            {
                std::lock_guard lock(mutex);
                while (!incoming.empty()) {
                    active.push_back(std::move(incoming.front()));
                    incoming.pop_front();
                    Start(*active.back());
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const std::unique_ptr<Job>& j) { return j->easy == msg->easy_handle; });
                if (it == active.end()) continue;
                // The message and the handle's details are read before the handle is removed,
                // because neither can be relied on afterwards.
                Finish(**it, msg->data.result);
                curl_multi_remove_handle(multi, (*it)->easy);
                curl_easy_cleanup((*it)->easy);
                (*it)->easy = nullptr;
                std::lock_guard lock(mutex);
                finished.push_back(std::move(*it));
                active.erase(it);
            }
            // Sleeps until a socket is ready, a wakeup comes from Get or the destructor, or 100 ms
            // pass.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // Jobs cut off by the stop go to finished still Pending; the destructor marks them
        // Cancelled.
        std::lock_guard lock(mutex);
        for (auto& job : active) {
            curl_multi_remove_handle(multi, job->easy);
            curl_easy_cleanup(job->easy);
            job->easy = nullptr;
            finished.push_back(std::move(job));
        }
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {
    GlobalInit();
    impl->multi = curl_multi_init();
    // The thread starts last, since Run uses the multi handle at once.
    impl->worker = std::thread([this] { impl->Run(); });
}

// The flags are set before the wakeup so that the worker sees them when it leaves its poll. The
// multi handle is freed only after the join, and from then on the queues need no lock.
HttpClient::~HttpClient() {
    impl->aborting = true;
    impl->stop = true;
    curl_multi_wakeup(impl->multi);
    if (impl->worker.joinable()) impl->worker.join();
    curl_multi_cleanup(impl->multi);
    // Whoever still holds a request sees it end; no callback runs, its owner may be gone.
    auto settle = [](Job& job) {
        job.request->response = std::move(job.result);
        if (job.request->response.outcome == HttpOutcome::Pending) {
            job.request->response.outcome = HttpOutcome::Cancelled;
            job.request->response.error = "cancelled";
        }
    };
    for (auto& job : impl->finished) settle(*job);
    for (auto& job : impl->incoming) settle(*job);
}

HttpClient& HttpClient::Of(World& world) { return world.GetOrAddSystem<HttpClient>(); }

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpRequestOptions& options,
                                             Callback onDone) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    auto job = std::make_unique<Job>();
    job->request = request;
    job->callback = std::move(onDone);
    job->url = url;
    job->options = options;
    // Raises zero or negative timeouts to one millisecond.
    job->options.connectTimeoutSeconds = std::max(0.001f, options.connectTimeoutSeconds);
    job->options.timeoutSeconds = std::max(0.001f, options.timeoutSeconds);
    ++impl->inFlight;
    std::lock_guard lock(impl->mutex);
    if (!HasWebScheme(url)) {
        // Answered like any other failure: on the main thread, at the end of the frame.
        job->result.outcome = HttpOutcome::InvalidUrl;
        job->result.error = "not an http or https address: '" + url + "'";
        impl->finished.push_back(std::move(job));
        return request;
    }
    impl->incoming.push_back(std::move(job));
    // Without this a new request could wait out the rest of the worker's 100 ms poll.
    curl_multi_wakeup(impl->multi);
    return request;
}

void HttpClient::Deliver() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(impl->mutex);
        // Taking the whole batch lets callbacks run without the mutex; one that calls Get would
        // otherwise lock it twice. What such a call adds waits for a later Deliver.
        done.swap(impl->finished);
    }
    for (auto& job : done) {
        // Lowered before the callback, which therefore no longer sees its own request counted.
        --impl->inFlight;
        job->request->response = std::move(job->result);
        if (job->callback) job->callback(job->request->response);
    }
}

int HttpClient::InFlight() const { return impl->inFlight; }

}  // namespace Engine
