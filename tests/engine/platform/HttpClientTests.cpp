/*
 * Exercises the HTTP client against a small local server, then the deployment settings that supply
 * its addresses and limits, and the JSON reader used on response bodies. Requests finish through
 * world ticks, so the tests alternate short real sleeps, which give the network time, with calls
 * to Tick. Shutdown is the exception: destroying the client must finish its open requests without
 * a tick. The settings and JSON tests feed in broken input and expect defaults instead of
 * failures.
 */
#include "engine/platform/DeploymentSettings.h"
#include "engine/platform/HttpClient.h"

#include "TempDir.h"
#include "TinyHttpServer.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Engine::HttpClient;
using Engine::HttpOutcome;
using Engine::HttpRequestOptions;

namespace {

// Ticks the world until the request is done (real time passes between frames); returns the frames taken.
int TickUntilDone(Engine::World& world, const Engine::HttpRequest& req, double maxSeconds = 10.0) {
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    // Gives up silently after maxSeconds, so the caller must check IsDone afterwards. The steady
    // clock keeps the limit right even if the system time is changed.
    while (!req.IsDone() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(maxSeconds)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world.Tick(0.016f);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(HttpClient, AnswersEachCaseWithTheRightOutcome) {
    TestSupport::TinyHttpServer server;
    const int refused = TestSupport::ClosedPort();
    HttpRequestOptions quick;
    quick.connectTimeoutSeconds = 2.0f;
    quick.timeoutSeconds = 2.0f;  // /slow waits 5 s; the others need the margin on a loaded machine
    quick.maxBodyBytes = 1000;
    struct Case {
        const char* name;
        std::string url;
        HttpOutcome outcome;
        // Stays 0 when no HTTP status came in. The two over-the-cap cases keep 200, since the
        // status arrives before the body that breaks the limit.
        long status;
        std::string body;
    } const cases[] = {
        {"200", server.Url("/ok"), HttpOutcome::Success, 200, "hello"},
        {"404", server.Url("/missing"), HttpOutcome::HttpError, 404, "not here"},
        {"timeout", server.Url("/slow"), HttpOutcome::Timeout, 0, ""},
        {"over the cap (length known)", server.Url("/big"), HttpOutcome::BodyTooLarge, 200, ""},
        {"over the cap (streamed)", server.Url("/stream"), HttpOutcome::BodyTooLarge, 200, ""},
        {"refused", "http://127.0.0.1:" + std::to_string(refused) + "/ok", HttpOutcome::ConnectionError, 0, ""},
        {"redirect followed", server.Url("/redirect"), HttpOutcome::Success, 200, "hello"},
        {"not a web address", "file:///etc/passwd", HttpOutcome::InvalidUrl, 0, ""},
        {"tls to a plain peer", "https://127.0.0.1:" + std::to_string(server.Port()) + "/ok",
         HttpOutcome::ConnectionError, 0, ""},
        {"redirect-free scheme smuggling", "ftp://127.0.0.1/x", HttpOutcome::InvalidUrl, 0, ""},
    };
    Engine::World world;
    auto& client = HttpClient::Of(world);
    // All at once: the slow one must not hold the others up.
    std::vector<std::shared_ptr<Engine::HttpRequest>> reqs;
    // One counter per request, sized before the callbacks take a reference to it. Each callback
    // copies its index i, because the loop variable has changed by the time it runs.
    std::vector<int> callbacks(std::size(cases), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        reqs.push_back(
            client.Get(cases[i].url, quick, [&callbacks, i](const Engine::HttpResponse&) { ++callbacks[i]; }));
    // All ten count as in flight, even the two invalid addresses: they too are answered only in a
    // later tick.
    EXPECT_EQ(client.InFlight(), static_cast<int>(std::size(cases)));
    for (auto& r : reqs) EXPECT_FALSE(r->IsDone());  // never in the frame that asked
    // Each tick moves all requests on, so the total wait follows the slowest one, about the 2 s
    // timeout, and not the sum of them.
    for (auto& r : reqs) TickUntilDone(world, *r);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Engine::HttpResponse& r = reqs[i]->Response();
        ASSERT_TRUE(reqs[i]->IsDone());
        EXPECT_EQ(r.outcome, c.outcome) << Engine::HttpOutcomeName(r.outcome) << ": " << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error.empty(), c.outcome == HttpOutcome::Success) << r.error;
        // A 404 is a proper answer from the server and not a network error, while an invalid
        // address or an oversized body does count as one.
        EXPECT_EQ(r.IsNetworkError(), c.outcome != HttpOutcome::Success && c.outcome != HttpOutcome::HttpError);
        EXPECT_EQ(callbacks[i], 1);
    }
    // Index 1 is the 404 row, so the order of the table matters here.
    EXPECT_EQ(reqs[1]->Response().error, "HTTP 404");
    EXPECT_EQ(client.InFlight(), 0);
}

namespace {
// A routine fetching a switch file, as the game's entry does: waits for the request, reads the JSON.
struct SwitchFetcher : Engine::Component {
    std::string url;
    // The results are held by shared pointers, so the test's copies stay valid whatever happens to
    // the component.
    std::shared_ptr<uint64_t> startFrame = std::make_shared<uint64_t>(0);
    // 0 means the routine has not resumed yet; the test loop polls for a change.
    std::shared_ptr<uint64_t> seenFrame = std::make_shared<uint64_t>(0);
    std::shared_ptr<bool> netSwitch = std::make_shared<bool>(false);
    void OnStart() override { StartRoutine(Fetch()); }
    // Starts the request, notes the frame, and suspends until the request is done. The resume
    // frame is recorded before the outcome is looked at, so the test stops waiting even when the
    // fetch fails; the switch then keeps its false.
    Engine::Routine Fetch() {
        auto req = HttpClient::Of(GetWorld()).Get(url);
        *startFrame = GetTime().FrameCount();
        // A named wait: GCC 12 destroys a temporary holding captures twice inside co_await.
        Engine::WaitUntil untilDone{[req] { return req->IsDone(); }};
        co_await std::move(untilDone);
        *seenFrame = GetTime().FrameCount();
        if (req->Response().outcome != HttpOutcome::Success) co_return;
        Engine::JsonDocument doc = Engine::JsonDocument::Parse(req->Response().body, req->Url(), 65536, true);
        *netSwitch = doc.Root()["oppo"].Bool(false);
    }
};
}  // namespace

TEST(HttpClient, ARoutineObservesTheResultOnALaterFrame) {
    TestSupport::TinyHttpServer server;
    Engine::World world;
    auto& fetcher = world.CreateObject("entry").AddComponent<SwitchFetcher>();
    // Must be set before the first tick, because the routine reads it as soon as it starts.
    fetcher.url = server.Url("/json");
    auto start = fetcher.startFrame;
    auto seen = fetcher.seenFrame;
    auto flag = fetcher.netSwitch;
    // At least 1 ms passes per round, so the limit gives the request 2 s or more; success ends the
    // loop early.
    for (int i = 0; i < 2000 && *seen == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Tick(0.016f);
    }
    ASSERT_NE(*seen, 0u);
    // Strictly later: a routine never sees its answer in the frame that asked for it.
    EXPECT_GT(*seen, *start);
    EXPECT_TRUE(*flag);
}

TEST(HttpClient, ShuttingDownCancelsWhatIsInFlight) {
    TestSupport::TinyHttpServer server;
    std::shared_ptr<Engine::HttpRequest> req;
    int called = 0;
    {
        // This client stands alone, with no world to tick it, so only its destructor at the end of
        // the block can complete the request.
        HttpClient client;
        req = client.Get(server.Url("/slow"), {}, [&](const Engine::HttpResponse&) { ++called; });
        // Gives the request time to get under way; /slow answers after 5 s, so it cannot have
        // finished by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(req->IsDone());
    EXPECT_EQ(req->Response().outcome, HttpOutcome::Cancelled);
    // Cancelling by shutdown marks the request as done but skips the callback, so code that relies
    // on the callback alone hears nothing.
    EXPECT_EQ(called, 0);
}

TEST(DeploymentSettings, AddressesAndLimitsComeFromTheFile) {
    Engine::DeploymentSettings s;
    Engine::LogCapture log;
    // Good and bad entries share one document: loading still succeeds, and just the bad ones are
    // dropped.
    ASSERT_TRUE(s.LoadText(R"({
        "urls": {"switchFile": "https://cdn.example.test/switch.json", "locationService": "http://geo.example.test",
                 "bad": "file:///etc/passwd", "number": 5},
        "http": {"connectTimeoutSeconds": 3, "timeoutSeconds": 1e9, "maxBodyBytes": 2048}
    })",
                           "deployment.json"));
    EXPECT_EQ(s.Url("switchFile"), "https://cdn.example.test/switch.json");
    EXPECT_EQ(s.Url("locationService"), "http://geo.example.test");
    EXPECT_FALSE(s.HasUrl("bad"));
    EXPECT_FALSE(s.HasUrl("number"));
    // One error for the file: address and one for the number 5. Clamping the timeout from 1e9 to
    // 600 logs no error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_EQ(s.HttpOptions().connectTimeoutSeconds, 3.0f);
    EXPECT_EQ(s.HttpOptions().timeoutSeconds, 600.0f);  // clamped
    EXPECT_EQ(s.HttpOptions().maxBodyBytes, 2048u);
    // Drops the two load errors, so the next check sees only what the unknown name logs.
    log.Clear();
    // An unknown name gives an empty string and an error with its path in the file, so a caller
    // must be ready for an empty address.
    EXPECT_EQ(s.Url("nothing"), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "urls/nothing"));
}

TEST(DeploymentSettings, BadOrMissingFilesLeaveEverythingUnset) {
    TestSupport::TempDir dir;
    Engine::LogCapture log;
    Engine::DeploymentSettings s;
    struct Case {
        const char* name;
        std::string content;  // empty: no file
    } const cases[] = {
        {"missing", ""}, {"not json", "{urls: nope"}, {"array", "[1,2]"}, {"urls not object", R"({"urls": 3})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".json");
        if (!c.content.empty()) TestSupport::WriteFile(path, c.content);
        // The same object is loaded again for each case, so a failed load must also leave nothing
        // behind for the next one.
        s.Load(path);
        EXPECT_FALSE(s.HasUrl("switchFile"));
        EXPECT_EQ(s.HttpOptions().maxBodyBytes, HttpRequestOptions{}.maxBodyBytes);
    }
    const std::string good = dir.File("deployment.json");
    TestSupport::WriteFile(good, R"({"urls": {"switchFile": "https://a.test/s"}})");
    // Takes the directory and finds deployment.json in it; the failed loads before do not stop a
    // good file from working.
    EXPECT_TRUE(s.LoadDefault(dir.Path()));
    EXPECT_EQ(s.Url("switchFile"), "https://a.test/s");
}

TEST(JsonBodies, HostileTextNeverThrowsAndReadsDefaults) {
    Engine::LogCapture log;
    // Two of these look almost right: "true" in quotes is a string and not a boolean, and text
    // after the closing brace makes the whole document invalid, so its true is not used.
    const std::string bodies[] = {"",
                                  "{",
                                  "[[[[[[[[[[",
                                  "\xff\xfe",
                                  "{\"oppo\": \"true\"}",
                                  "null",
                                  "1e999999",
                                  std::string(1000, '['),
                                  "{\"oppo\": true} trailing"};
    for (const std::string& b : bodies) {
        Engine::JsonDocument doc = Engine::JsonDocument::Parse(b, "body", 4096, true);
        // Looking up a key must work even when the root is null or nothing could be parsed, and
        // then yield the given default.
        EXPECT_FALSE(doc.Root()["oppo"].Bool(false)) << b.substr(0, 20);
    }
}
