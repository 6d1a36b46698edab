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
    int IndexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Probe : public Engine::Component {
public:
    Probe(Journal& j, std::string n) : journal(&j), name(std::move(n)) {}
    void OnCreate() override { journal->Add(name + ".create"); }
    void OnEnable() override { journal->Add(name + ".enable"); }
    void OnStart() override { journal->Add(name + ".start"); }
    void OnPhysicsStep() override { journal->Add(name + ".step"); }
    void OnFrame() override { journal->Add(name + ".frame"); }
    void OnLate() override { journal->Add(name + ".late"); }
    void OnDisable() override { journal->Add(name + ".disable"); }
    void OnDestroy() override { journal->Add(name + ".destroy"); }
    void OnMessage(std::string_view msg, const Engine::MessageValue& v) override {
        journal->Add(name + ".msg:" + std::string(msg) + "=" + std::to_string(Engine::MessageFloat(v)));
    }

    Journal* journal;
    std::string name;
};

}  // namespace TestUtil
