#pragma once
// Multicast events. Connect returns a Connection that detaches itself when destroyed (keep it as a field
// of the listener). A listener may disconnect itself, or others, while the event is being raised; a
// listener connected during a raise is first called on the next raise. The event may die before its
// connections.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> connected) : flag(std::move(connected)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            flag = std::move(o.flag);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (flag) *flag = false;
        flag.reset();
    }
    bool Connected() const { return flag && *flag; }

private:
    std::shared_ptr<bool> flag;
};

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    [[nodiscard]] Connection Connect(Fn fn) {
        auto flag = std::make_shared<bool>(true);
        slots.push_back({std::move(fn), flag});
        return Connection(flag);
    }

    void Invoke(Args... args) {
        ++depth;
        const size_t n = slots.size();
        for (size_t i = 0; i < n; ++i) {
            if (!*slots[i].connected) continue;
            Fn fn = slots[i].fn;  // the slot vector may grow while fn runs
            fn(args...);
        }
        --depth;
        if (depth == 0) std::erase_if(slots, [](const Slot& s) { return !*s.connected; });
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t ListenerCount() const {
        size_t c = 0;
        for (const Slot& s : slots) c += *s.connected ? 1 : 0;
        return c;
    }
    void Clear() {
        for (Slot& s : slots) *s.connected = false;
        if (depth == 0) slots.clear();
    }

private:
    struct Slot {
        Fn fn;
        std::shared_ptr<bool> connected;
    };
    std::vector<Slot> slots;
    int depth = 0;
};

}  // namespace Engine
