#pragma once
// The answer of a classification: the entity's root object and the kind that matched. Copied by value and
// meant for the query that produced it (the root pointer is not kept across frames).
#include "game/core/WhoIsItemDefinition.h"

namespace Engine {
class GameObject;
}

namespace App {

struct WhoIsResult {
    Engine::GameObject* root = nullptr;  // nullptr in an empty (or skipped) result
    const WhoIsItemDefinition* definition = nullptr;
    bool skipped = false;  // the root had already been seen in this query

    bool IsEmpty() const { return root == nullptr; }
    // The matched kind is that very kind (identity).
    bool Compare(const WhoIsItemDefinition& kind) const { return definition == &kind; }
    bool Compare(const WhoIsMask& mask) const {
        if (!definition) return false;
        for (const WhoIsItemDefinition* k : mask)
            if (k == definition) return true;
        return false;
    }
};

}  // namespace App
