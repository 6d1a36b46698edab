/*
 * Plays the device's part from a scenario: requests become timed texts in a pending list, and Pump
 * delivers those that are due. A request is answered at once or, for a video with a presenter,
 * when its card finishes; both ways run through Answer, Schedule and Text. The peer's clock moves
 * only in Pump, so delays count from the time of the latest pump and nothing is delivered in
 * between. With the scenario's activity off, sends are ignored and Pump throws away what is
 * waiting.
 */
#include "game/publisher/DesktopStorePeer.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace Kovra {

namespace {

constexpr float MaxDelaySeconds = 3600.0f;
constexpr int MaxCopies = 100;

bool IsBannerEvent(int event) { return event == 3; }
// Takes the full id, unlike its neighbours, because event 10 counts as native for 210 alone: 104
// and 304 pass by the first test, 310 does not pass.
bool IsNativeEvent(int id) { return id % 100 == 4 || id == 210; }
bool IsVideoEvent(int event) { return event == 5 || event == 8; }

// Fills a local reply and hands it over only at the end, so a rejected entry leaves the output
// untouched. Absent keys keep Reply's defaults: code 1, half a second, one copy.
bool ReadReply(const Engine::JsonValue& v, DesktopStorePeer::Reply& out) {
    if (!v.IsObject()) {
        v.ReportError("expected an object");
        return false;
    }
    DesktopStorePeer::Reply r;
    if (Engine::JsonValue id = v["id"]; id.Exists()) {
        if (!id.IsInteger()) {
            id.ReportError("expected an integer");
            return false;
        }
        r.id = id.Int64();
    }
    // Kept as JSON text rather than a number, so a peer file can also answer with a code of the
    // wrong type, such as a string.
    if (Engine::JsonValue code = v["code"]; code.Exists()) r.codeJson = code.Dump();
    // Comes after the code is read, so omitCode wins when both are given.
    if (v["omitCode"].Bool(false)) r.codeJson.clear();
    if (Engine::JsonValue raw = v["raw"]; raw.Exists()) {
        std::string text;
        if (!raw.Read(text)) return false;
        r.raw = std::move(text);
    }
    if (Engine::JsonValue delay = v["delay"]; delay.Exists()) {
        float d = 0.0f;
        if (!delay.Read(d)) return false;
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(d >= 0.0f && d <= MaxDelaySeconds)) {
            delay.ReportError(fmt::format("expected seconds from 0 to {}", MaxDelaySeconds));
            return false;
        }
        r.delay = d;
    }
    if (Engine::JsonValue copies = v["copies"]; copies.Exists()) {
        int c = 0;
        if (!copies.Read(c)) return false;
        // Zero is allowed: such a reply is read but never scheduled.
        if (c < 0 || c > MaxCopies) {
            copies.ReportError(fmt::format("expected a count from 0 to {}", MaxCopies));
            return false;
        }
        r.copies = c;
    }
    out = std::move(r);
    return true;
}

// One reply object or a list of them.
std::vector<DesktopStorePeer::Reply> ReadReplies(const Engine::JsonValue& v) {
    // Bad entries are left out and the others keep their order. If none is left the list is empty,
    // which under an id in the answers means no reply at all, not the default one.
    std::vector<DesktopStorePeer::Reply> out;
    if (v.IsArray()) {
        for (size_t i = 0; i < v.Size(); ++i) {
            DesktopStorePeer::Reply r;
            if (ReadReply(v[i], r)) out.push_back(std::move(r));
        }
    } else {
        DesktopStorePeer::Reply r;
        if (ReadReply(v, r)) out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

DesktopStorePeer::Scenario DesktopStorePeer::DefaultScenario() {
    Scenario s;
    s.info = R"({"mServertype": "public_server", "mChannel": 2, "mCompany": "Desktop store peer", "mQQ": "0"})";
    return s;
}

std::optional<DesktopStorePeer::Scenario> DesktopStorePeer::LoadScenario(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Engine::Log::Error("Store peer file '{}' does not exist.", path);
        return std::nullopt;
    }
    Engine::JsonDocument doc = Engine::JsonDocument::LoadFile(path, MaxFileBytes);
    if (!doc.Ok()) return std::nullopt;
    // Turned back into text so that files and in-memory scenarios pass through the same checks.
    return ParseScenario(doc.Root().Dump(), path);
}

std::optional<DesktopStorePeer::Scenario> DesktopStorePeer::ParseScenario(std::string_view text,
                                                                          const std::string& sourceName) {
    Engine::JsonDocument doc = Engine::JsonDocument::Parse(text, sourceName, MaxFileBytes);
    if (!doc.Ok()) return std::nullopt;
    Engine::JsonValue root = doc.Root();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return std::nullopt;
    }
    // Starts from the default, so a file that names only some keys keeps the built-in info and
    // answers for the rest.
    Scenario s = DefaultScenario();
    if (Engine::JsonValue v = root["activity"]; v.Exists()) v.Read(s.activity);
    if (Engine::JsonValue v = root["info"]; v.Exists()) {
        // An object is what a device answers; a string is answered as it is (to try broken infos).
        if (v.IsObject()) s.info = v.Dump();
        else if (v.IsString()) s.info = v.String();
        else v.ReportError("expected an object or a string");
    }
    if (Engine::JsonValue v = root["defaultAnswer"]; v.Exists()) s.defaultAnswer = ReadReplies(v);
    if (Engine::JsonValue v = root["answers"]; v.Exists()) {
        if (!v.IsObject()) {
            v.ReportError("expected an object keyed by message id");
        } else {
            for (const std::string& key : v.Keys()) {
                int64_t id = 0;
                auto [end, err] = std::from_chars(key.data(), key.data() + key.size(), id);
                // The whole key must be a number that fits: "205" is accepted, while "205x" stops
                // early and an empty or overflowing key sets the error. Only that entry is
                // skipped.
                if (err != std::errc() || end != key.data() + key.size()) {
                    v[key].ReportError("the key is not a message id");
                    continue;
                }
                s.answers[id] = ReadReplies(v[key]);
            }
        }
    }
    if (Engine::JsonValue v = root["unsolicited"]; v.Exists()) {
        if (!v.IsArray()) {
            v.ReportError("expected an array");
        } else {
            for (size_t i = 0; i < v.Size(); ++i) {
                Unsolicited u;
                Engine::JsonValue at = v[i]["at"];
                if (at.Exists()) {
                    if (!at.Read(u.at)) continue;
                    if (!(u.at >= 0.0f && u.at <= MaxDelaySeconds)) {
                        at.ReportError(fmt::format("expected seconds since start, 0 to {}", MaxDelaySeconds));
                        continue;
                    }
                }
                if (!ReadReply(v[i], u.reply)) continue;
                u.reply.delay = 0.0f;
                s.unsolicited.push_back(std::move(u));
            }
            // Pump walks this list with a single index and stops at the first entry not yet due,
            // so it must be ordered by time. The stable sort keeps file order for equal times.
            std::stable_sort(s.unsolicited.begin(), s.unsolicited.end(),
                             [](const Unsolicited& a, const Unsolicited& b) { return a.at < b.at; });
        }
    }
    return s;
}

DesktopStorePeer::DesktopStorePeer(Scenario s) : scenario(std::move(s)) {}

bool DesktopStorePeer::ExpectsResult(int id) {
    if (id < 100 || id > 599) return false;
    const int event = id % 100;
    return event == 1 || event == 2 || event == 5 || event == 7 || event == 8;
}

void DesktopStorePeer::SendMessage(int id, const std::optional<std::string>& json) {
    if (!scenario.activity) return;
    sent.push_back({id, json});
    // Drops the oldest entry, so the log holds the latest 256 sends.
    if (sent.size() > MaxSentLog) sent.pop_front();
    const int event = id >= 0 ? id % 100 : -1;
    const bool vendorId = id >= 100 && id <= 599;
    if (presenter && vendorId && (IsBannerEvent(event) || IsNativeEvent(id) || IsVideoEvent(event))) {
        // Whatever passed the condition above and is neither video nor banner is native, which is
        // how 210 with its event 10 gets its card.
        const CardKind kind = IsVideoEvent(event)    ? CardKind::Video
                              : IsBannerEvent(event) ? CardKind::Banner
                                                     : CardKind::Native;
        if (kind == CardKind::Video) {
            // A card can finish after the peer is destroyed. The token expires with the peer, and
            // the callback tests it before touching any member.
            std::weak_ptr<int> token = alive;
            presenter(Card{kind, id}, [this, token, id](bool watched) {
                if (token.expired()) return;
                // The clock is read when the card ends, so a reply's delay counts from then and
                // not from the request. An unwatched video overrides the code with 0.
                Answer(id, now, watched ? std::nullopt : std::optional<int>(0));
            });
            // The card's callback gives the answer; going on would answer the request twice.
            return;
        }
        // These cards are display only: the answer below is scheduled without waiting for them.
        presenter(Card{kind, id}, [](bool) {});
    }
    Answer(id, now, std::nullopt);
}

void DesktopStorePeer::Answer(int id, double from, std::optional<int> overrideCode) {
    const std::vector<Reply>* replies = nullptr;
    // An entry for the id wins even when its list is empty, which silences the request. The
    // default covers only ids that expect a result, so banner request 203 gets no answer unless
    // the scenario names it.
    if (auto it = scenario.answers.find(id); it != scenario.answers.end()) replies = &it->second;
    else if (ExpectsResult(id)) replies = &scenario.defaultAnswer;
    if (!replies) return;
    for (const Reply& r : *replies) {
        Reply reply = r;
        // The raw text has to go as well, because Text prefers it and would ignore the new code.
        // The reply's id, delay and copies still apply.
        if (overrideCode) {
            reply.raw.reset();
            reply.codeJson = std::to_string(*overrideCode);
        }
        // Copies share one due time and take rising order numbers, so they arrive back to back.
        for (int c = 0; c < reply.copies; ++c) Schedule(from + reply.delay, reply, id);
    }
}

std::string DesktopStorePeer::Text(const Reply& reply, int requestId) {
    if (reply.raw) return *reply.raw;
    const int64_t id = reply.id ? *reply.id : requestId;
    // Doubled braces are the format library's escape for single ones. Request 205 with the default
    // reply becomes {"iMsgId": 205, "iPararm1": 1}; with an empty code it is {"iMsgId": 205}.
    if (reply.codeJson.empty()) return fmt::format(R"({{"iMsgId": {}}})", id);
    return fmt::format(R"({{"iMsgId": {}, "iPararm1": {}}})", id, reply.codeJson);
}

void DesktopStorePeer::Schedule(double due, const Reply& reply, int requestId) {
    if (pending.size() >= MaxPending) {
        Engine::Log::Warning("Store peer: {} answers are already waiting; one more is not sent.", pending.size());
        return;
    }
    pending.push_back({due, nextOrder++, Text(reply, requestId)});
}

void DesktopStorePeer::Inject(int64_t id, int64_t code) {
    InjectText(fmt::format(R"({{"iMsgId": {}, "iPararm1": {}}})", id, code));
}

void DesktopStorePeer::InjectText(std::string text) {
    if (pending.size() >= MaxPending) {
        Engine::Log::Warning("Store peer: {} answers are already waiting; the injected one is not sent.",
                             pending.size());
        return;
    }
    // Due at the latest pump's time, so the next pump delivers it after texts with an earlier due
    // time.
    pending.push_back({now, nextOrder++, std::move(text)});
}

void DesktopStorePeer::Pump(double realSeconds) {
    now = realSeconds;
    // The first pump fixes the start, so unsolicited times do not depend on where the world's
    // clock stood.
    if (!started) {
        started = true;
        startedAt = now;
    }
    if (!scenario.activity) {
        pending.clear();
        return;
    }
    // With a start at 10, an entry at 2 goes out in the first pump at 12 or later. After a long
    // gap all overdue entries are taken in one pass.
    while (nextUnsolicited < scenario.unsolicited.size() &&
           startedAt + scenario.unsolicited[nextUnsolicited].at <= now) {
        const Unsolicited& u = scenario.unsolicited[nextUnsolicited++];
        // Scheduled before the due texts are collected, so they leave in this same pump. A reply
        // without its own id is sent with id 0.
        for (int c = 0; c < u.reply.copies; ++c) Schedule(now, u.reply, 0);
    }
    // Due texts leave the pending list before any is delivered, because a receiver may send or
    // inject and so change that list. What it adds waits for a later pump, even with no delay.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Order follows due time, not scheduling: a reply due at 1.5 goes before one due at 1.8 that
    // was scheduled earlier. The order number settles ties.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Pending& p : due) Deliver(p.text);
}

}  // namespace Kovra
