#pragma once
// HTTP GET on a worker thread. A request's result is handed to the main thread at the end of a frame
// (phase 7), so a routine waiting on it sees it on a later frame:
//
//   auto req = Engine::HttpClient::Of(world).Get(url);
//   Engine::WaitUntil done{[req] { return req->IsDone(); }};
//   co_await std::move(done);  // named: GCC 12 destroys a capturing temporary twice inside co_await
//   if (req->Response().outcome != Engine::HttpOutcome::Success) Log::Error("{}", req->Response().error);
//
// Only http and https (also for redirects); TLS peers and host names are verified; connect and total
// timeouts and a body cap (counted after decompression) bound every request. Addresses come from the
// deployment settings (DeploymentSettings), never from the code.
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class World;

struct HttpRequestOptions {
    float connectTimeoutSeconds = 10.0f;  // > 0
    float timeoutSeconds = 30.0f;         // whole request, > 0
    size_t maxBodyBytes = 1u << 20;       // larger bodies fail with BodyTooLarge
    int maxRedirects = 5;                 // 0: redirects are not followed
};

enum class HttpOutcome {
    Pending,
    Success,          // status 2xx or 3xx
    HttpError,        // status 400 or above; body kept
    ConnectionError,  // refused, unreachable, name not found, TLS failure, broken transfer
    Timeout,
    BodyTooLarge,
    InvalidUrl,  // not an http or https address
    Cancelled,   // the client shut down first
};

const char* HttpOutcomeName(HttpOutcome outcome);

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Pending;
    long status = 0;    // HTTP status, 0 when none arrived
    std::string body;   // empty unless Success or HttpError
    std::string error;  // empty on Success; else the network error text or "HTTP <status>"
    bool IsNetworkError() const { return outcome != HttpOutcome::Success && outcome != HttpOutcome::HttpError; }
};

class HttpRequest {
public:
    bool IsDone() const { return response.outcome != HttpOutcome::Pending; }
    const HttpResponse& Response() const { return response; }
    const std::string& Url() const { return url; }

private:
    friend class HttpClient;
    std::string url;
    HttpResponse response;
};

class HttpClient : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Network;
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient() override;  // cancels what is in flight and joins the worker
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The world's client, added on first use.
    static HttpClient& Of(World& world);

    // Starts a GET. The callback (optional) runs on the main thread when the result is handed over.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpRequestOptions& options = {},
                                     Callback onDone = {});

    // Hands finished requests to the main thread; the frame loop does this at the end of every frame.
    void Deliver();
    void EndOfFrame() override { Deliver(); }
    int InFlight() const;  // started and not yet delivered

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
