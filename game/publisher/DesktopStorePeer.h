#pragma once
// A stand-in for the device's store SDKs on the desktop: a native bridge that answers like one. What it
// answers comes from a peer file (docs/store-peer.md), or from the built-in default: the vivo channel,
// and success (code 1), after 0.5 s, for every request that expects a result (events 1, 2, 5, 7 and 8 of
// every vendor). It can also send duplicates, malformed texts, out-of-range ids and unsolicited
// messages, and `Inject` sends a message now (the console's `peer send`).
//
// In the window a presenter shows a placeholder card for banner, native and video requests; a video is
// answered with its configured code only when the card ran to the end, and with 0 when it was closed or
// skipped. Without a presenter (headless) the peer answers without drawing.
//
// Times are real seconds of the world (Pump's clock), so paused games still get their answers.
#include "engine/platform/NativeBridge.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kovra {

class DesktopStorePeer final : public Engine::NativeBridge {
public:
    static constexpr size_t MaxFileBytes = 256 * 1024;
    static constexpr size_t MaxPending = 1024;  // scheduled texts; more are refused (logged)
    static constexpr size_t MaxSentLog = 256;   // sends remembered for Sent()

    // One text the peer sends back.
    struct Reply {
        std::optional<int64_t> id;       // the message id; none: the request's own id
        std::string codeJson = "1";      // "iPararm1" as JSON text; empty: the key is left out
        std::optional<std::string> raw;  // sent as it is instead of a JSON message
        float delay = 0.5f;              // seconds after the request (or after `at` for unsolicited ones)
        int copies = 1;                  // 2 or more: duplicates, sent back to back
    };
    struct Unsolicited {
        float at = 0.0f;  // seconds since the peer started
        Reply reply;
    };
    struct Scenario {
        bool activity = true;
        std::string info;  // getInfo() text
        // For requests expecting a result when `answers` names nothing for their id.
        std::vector<Reply> defaultAnswer{Reply{}};
        std::map<int64_t, std::vector<Reply>> answers;  // by request id; an empty list: never answered
        std::vector<Unsolicited> unsolicited;
    };
    enum class CardKind { Banner, Native, Video };
    struct Card {
        CardKind kind;
        int id;  // the request's message id
    };
    // Shows a card and calls `finished(true)` when a video ran to the end, `finished(false)` when it was
    // closed or skipped (banners and native cards: the answer is ignored).
    using Presenter = std::function<void(const Card& card, std::function<void(bool watched)> finished)>;

    static Scenario DefaultScenario();
    // nullopt when the file is missing, too long or not a JSON object; bad entries are logged and skipped.
    static std::optional<Scenario> LoadScenario(const std::string& path);
    static std::optional<Scenario> ParseScenario(std::string_view text, const std::string& sourceName);

    explicit DesktopStorePeer(Scenario scenario = DefaultScenario());

    bool HasActivity() const override { return scenario.activity; }
    void SendMessage(int id, const std::optional<std::string>& json) override;
    std::string GetInfo() override { return scenario.activity ? scenario.info : std::string(); }
    void Pump(double realSeconds) override;

    // Sends {"iMsgId": id, "iPararm1": code} at the next pump.
    void Inject(int64_t id, int64_t code);
    void InjectText(std::string text);

    void SetPresenter(Presenter p) { presenter = std::move(p); }

    struct SentMessage {
        int id;
        std::optional<std::string> json;
    };
    const std::deque<SentMessage>& Sent() const { return sent; }
    size_t PendingCount() const { return pending.size(); }
    const Scenario& GetScenario() const { return scenario; }

    // Whether a request of this id expects a result (events 1, 2, 5, 7, 8 of ids 100-599).
    static bool ExpectsResult(int id);

private:
    struct Pending {
        double due;
        uint64_t order;
        std::string text;
    };
    void Schedule(double due, const Reply& reply, int requestId);
    void Answer(int id, double from, std::optional<int> overrideCode);
    static std::string Text(const Reply& reply, int requestId);

    Scenario scenario;
    Presenter presenter;
    std::vector<Pending> pending;
    std::deque<SentMessage> sent;
    double now = 0.0;
    bool started = false;
    double startedAt = 0.0;
    size_t nextUnsolicited = 0;
    uint64_t nextOrder = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // cards outliving the peer answer nothing
};

}  // namespace Kovra
