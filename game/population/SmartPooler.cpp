/*
 * Keeps the copies of each template on a stack of handles and reuses them before building new
 * ones. Pop takes a copy out from under the inactive holder and resets it; Poolable::Push leads
 * back to PushCopy, which stacks it again. The inPool flag, shared with Poolable, says which side
 * a copy is on and must change together with its parent.
 */
#include "game/population/SmartPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Resetor.h"
#include "game/population/Poolable.h"

namespace App::Spawn::Pooling {

Engine::GameObject& SmartPooler::EnsureHolder() {
    if (Engine::GameObject* h = inactiveParent.Get()) return *h;
    Engine::GameObject& holder = GetWorld().CreateObject("InactiveParent", &Owner());
    holder.SetActive(false);
    inactiveParent.Set(&holder);
    return holder;
}

Engine::GameObject* SmartPooler::Pop(const Engine::TemplateRef& templateRef) {
    Engine::GameObject& holder = EnsureHolder();
    auto it = pooledObjects.find(templateRef.path);
    if (it == pooledObjects.end())
        it = pooledObjects.emplace(templateRef.path, std::vector<Engine::Handle<Poolable>>{}).first;
    auto& stack = it->second;

    Poolable* copy = nullptr;
    while (!stack.empty() && !copy) {
        Poolable* top = stack.back().Get();
        stack.pop_back();
        // A copy destroyed by someone else, or taken out of play some other way, is dropped.
        if (top && top->inPool && top->Owner().Parent() == &holder) copy = top;
    }
    if (!copy) {
        // Built under the inactive holder, so its creation calls run when it enters play below.
        Engine::GameObject* made = GetWorld().Instantiate(templateRef.path, &holder);
        // An unknown template leaves an empty stack behind in the map, which does no harm to later
        // calls.
        if (!made) return nullptr;
        copy = made->GetComponent<Poolable>();
        if (!copy) copy = &made->AddComponent<Poolable>();
        copy->Register(*this, templateRef.path, holder);
    }
    copy->inPool = false;
    Engine::GameObject& object = copy->Owner();
    object.SetParent(nullptr);
    if (App::Spawn::Resetor* r = copy->GetResetor()) r->ResetStates();
    return &object;
}

void SmartPooler::PushCopy(Poolable& copy) {
    if (copy.inPool) return;
    Engine::GameObject& holder = EnsureHolder();
    // Marked before the reparenting, so a second Push that arrives while the copy is being
    // switched off ends at the first test.
    copy.inPool = true;
    pooledObjects[copy.templateKey].emplace_back(&copy);
    copy.Owner().SetParent(&holder);
}

void SmartPooler::PushAfter(Engine::GameObject& object, float delaySeconds) {
    Poolable* copy = object.GetComponent<Poolable>();
    // A delay of zero or less still goes through Destroy for an object that is not this pool's
    // own.
    if (!copy || copy->poolables.Get() != this) {
        GetWorld().Destroy(&object, delaySeconds);
        return;
    }
    if (delaySeconds <= 0.0f) copy->Push();
    else copy->autoPushTimer.Run(delaySeconds);
}

size_t SmartPooler::PooledCount(std::string_view templatePath) const {
    auto it = pooledObjects.find(templatePath);
    if (it == pooledObjects.end()) return 0;
    size_t n = 0;
    // Handles of destroyed copies are skipped here; they leave the stack only when Pop reaches
    // them.
    for (const auto& h : it->second)
        if (Poolable* p = h.Get(); p && p->InPool()) ++n;
    return n;
}

}  // namespace App::Spawn::Pooling
