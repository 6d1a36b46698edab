#pragma once
// A fixed pool of items placed under the pool object at design time. At creation every item is taken out
// of play (parented under the inactive holder "PooledItems"); Pop hands out a random one (unparented),
// Push takes one back. Pools never grow and never destroy anything. An item destroyed by someone else is
// dropped when it is met.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

namespace App::Spawn::Pooling {

template <class T>
class Pooler : public Engine::Component {
public:
    void OnCreate() override {
        EnsureHolder();
        std::vector<T*> found;
        Owner().GetComponentsInChildren(found, false);
        for (T* item : found) {
            if (!OwningItem(item)) allItems.emplace_back(item);
            Push(item);
        }
    }

    // A random item out of play, now in play; nullptr when none is left.
    virtual T* Pop() {
        Prune();
        if (pooledItems.empty()) return nullptr;
        const int index = GetRandom().Range(0, static_cast<int>(pooledItems.size()));
        T* item = pooledItems[static_cast<size_t>(index)].Get();
        pooledItems.erase(pooledItems.begin() + index);
        item->Owner().SetParent(nullptr);
        return item;
    }

    // A second push of an item already out of play changes nothing.
    void Push(T* item) {
        if (!item) return;
        Engine::GameObject& holder = EnsureHolder();
        if (!Contains(pooledItems, item)) pooledItems.emplace_back(item);
        item->Owner().SetParent(&holder);
    }

    bool OwningItem(const T* item) const { return item && Contains(allItems, item); }
    bool IsEmpty() {
        Prune();
        return pooledItems.empty();
    }
    size_t PooledCount() {
        Prune();
        return pooledItems.size();
    }
    size_t ItemCount() const { return allItems.size(); }
    Engine::GameObject* ParentForUnused() const { return parentForUnused.Get(); }

protected:
    std::vector<Engine::Handle<T>> allItems;     // every item of this pool, in play or not
    std::vector<Engine::Handle<T>> pooledItems;  // out of play, in the order pushed
    Engine::Handle<Engine::GameObject> parentForUnused;

private:
    static bool Contains(const std::vector<Engine::Handle<T>>& v, const T* item) {
        return std::any_of(v.begin(), v.end(), [&](const Engine::Handle<T>& h) { return h.Get() == item; });
    }
    void Prune() {
        std::erase_if(pooledItems, [](const Engine::Handle<T>& h) { return h.Get() == nullptr; });
    }
    Engine::GameObject& EnsureHolder() {
        if (Engine::GameObject* h = parentForUnused.Get()) return *h;
        Engine::GameObject& holder = GetWorld().CreateObject("PooledItems", &Owner());
        holder.SetActive(false);
        parentForUnused.Set(&holder);
        return holder;
    }
};

}  // namespace App::Spawn::Pooling
