#pragma once
// One entity kind for classification: the tag its root object bears, the tags of child colliders that
// belong to it, and whether a collider on the root itself counts. Kinds are compared by identity.
#include "engine/core/Tag.h"

#include <string>
#include <vector>

namespace App {

class WhoIsItemDefinition {
public:
    // An empty child tag means none. hasColliderOnRoot = flag, or true when there is no child tag.
    WhoIsItemDefinition(std::string rootTag, std::string childTag, bool colliderOnRoot);
    // hasColliderOnRoot = true when childTags is empty, else the flag.
    WhoIsItemDefinition(std::string rootTag, std::vector<std::string> childTags, bool colliderOnRoot);
    WhoIsItemDefinition(const WhoIsItemDefinition&) = delete;
    WhoIsItemDefinition& operator=(const WhoIsItemDefinition&) = delete;

    std::string rootTag;
    std::vector<std::string> childTags;
    bool hasChild = false;
    bool hasColliderOnRoot = true;

    // The same tags as engine tags, defined at construction so resolving compares small ids only.
    Engine::Tag rootTagId;
    std::vector<Engine::Tag> childTagIds;

private:
    void DefineTags();
};

using WhoIsMask = std::vector<const WhoIsItemDefinition*>;

}  // namespace App
