/*
 * Normalises a kind's tags and flags, then turns the tag names into engine tags.
 */
#include "game/core/WhoIsItemDefinition.h"

namespace App {

WhoIsItemDefinition::WhoIsItemDefinition(std::string root, std::string childTag, bool colliderOnRoot)
    : rootTag(std::move(root)) {
    if (!childTag.empty()) childTags.push_back(std::move(childTag));
    hasChild = !childTags.empty();
    // Without child tags the root is the only possible match, so the flag is overridden: Lamp gets
    // true either way, while Gyroboard, with a child tag and false, stays false.
    hasColliderOnRoot = colliderOnRoot || !hasChild;
    DefineTags();
}

WhoIsItemDefinition::WhoIsItemDefinition(std::string root, std::vector<std::string> children, bool colliderOnRoot)
    : rootTag(std::move(root)), childTags(std::move(children)) {
    hasChild = !childTags.empty();
    hasColliderOnRoot = childTags.empty() ? true : colliderOnRoot;
    DefineTags();
}

// Must run after childTags is filled.
void WhoIsItemDefinition::DefineTags() {
    rootTagId = Engine::Tag::Define(rootTag);
    childTagIds.clear();
    for (const std::string& t : childTags) childTagIds.push_back(Engine::Tag::Define(t));
}

}  // namespace App
