#pragma once
// Scene service that hands out copies of any template and takes them back: one stack per template, the
// copy returned last is handed out first. Out of play a copy sits under the inactive holder
// "InactiveParent"; in play it has no parent. Copies are made when a stack runs dry and never destroyed
// by the pool. Every copy handed out is reset through its Resetor.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/core/TemplatePool.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace App::Spawn::Pooling {

class Poolable;

class SmartPooler : public TemplatePool {
public:
    void OnCreate() override { EnsureHolder(); }

    // A copy in play, placed where it was (the caller places it); nullptr when the template is unknown.
    Engine::GameObject* Pop(const Engine::TemplateRef& templateRef) override;
    // Through the copy's Poolable timer, so a copy handed out again before then is not taken from its new
    // user (each Pop restarts or clears the timer); a copy of another pool or none is destroyed.
    void PushAfter(Engine::GameObject& copy, float delaySeconds) override;
    Engine::GameObject* Pop(std::string_view templatePath) {
        return Pop(Engine::TemplateRef{std::string(templatePath)});
    }

    // Called by Poolable::Push. A copy already in its stack is not pushed twice.
    void PushCopy(Poolable& copy);

    size_t PooledCount(std::string_view templatePath) const;
    Engine::GameObject* InactiveParent() const { return inactiveParent.Get(); }

private:
    Engine::GameObject& EnsureHolder();

    // Keyed by template path (a template's identity); each stack holds copies out of play, top = back.
    std::map<std::string, std::vector<Engine::Handle<Poolable>>, std::less<>> pooledObjects;
    Engine::Handle<Engine::GameObject> inactiveParent;
};

}  // namespace App::Spawn::Pooling
