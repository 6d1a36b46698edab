/*
 * Turns engine callbacks into text lines such as "a.create", so that a test can check which ones
 * ran, how often and in what order. Each Probe override appends its name plus a suffix to the
 * Journal it points at, and probes that share one journal leave a single order across objects.
 */
#pragma once
// A component that records its lifecycle calls into a shared journal.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace TestUtil {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s ? 1 : 0;
        return n;
    }
    // Gives the first match or -1. As -1 sorts before any real index, an order check should also
    // make sure that both lines exist.
    int IndexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Probe : public Engine::Component {
public:
    Probe(Journal& j, std::string n) : journal(&j), name(std::move(n)) {}
    void OnCreate() override { journal->Add(Key(".create")); }
    void OnEnable() override { journal->Add(Key(".enable")); }
    void OnStart() override { journal->Add(Key(".start")); }
    void OnPhysicsStep() override { journal->Add(Key(".step")); }
    void OnFrame() override { journal->Add(Key(".frame")); }
    void OnLate() override { journal->Add(Key(".late")); }
    void OnDisable() override { journal->Add(Key(".disable")); }
    void OnDestroy() override { journal->Add(Key(".destroy")); }
    void OnMessage(std::string_view msg, const Engine::MessageValue& v) override {
        // Message "hit" on probe "a" gives "a.msg:hit=" followed by the number as std::to_string
        // prints it.
        std::string line = Key(".msg:");
        line += msg;
        line += '=';
        line += std::to_string(Engine::MessageFloat(v));
        journal->Add(line);
    }

    // Not owned. It must outlive the probe, because OnDestroy still writes to it.
    Journal* journal;
    std::string name;

private:
    // Appends in place: GCC 12 warns falsely (-Wrestrict) about operator+ on strings at -O3.
    std::string Key(const char* suffix) const {
        std::string k = name;
        k += suffix;
        return k;
    }
};

}  // namespace TestUtil
