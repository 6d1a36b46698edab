/*
 * Keeps the fixed colour lists that kinds of people draw their skin and clothes from. Each
 * accessor builds its vector on the first call and returns a reference to that same vector
 * afterwards, so a caller may hold the reference or copy the list into a PersonDef. The colours
 * are RGBA with alpha 1. No list is empty, so Pick in PersonTemplate.cpp finds a colour here
 * instead of falling back to the body's own.
 */
#include "content/characters/PersonPalettes.h"

namespace Content::Characters {

const std::vector<Engine::Vec4>& SkinTones() {
    static const std::vector<Engine::Vec4> v = {{0.96f, 0.80f, 0.69f, 1.0f}, {0.90f, 0.72f, 0.58f, 1.0f},
                                                {0.86f, 0.67f, 0.52f, 1.0f}, {0.76f, 0.57f, 0.42f, 1.0f},
                                                {0.62f, 0.44f, 0.31f, 1.0f}, {0.45f, 0.31f, 0.22f, 1.0f},
                                                {0.33f, 0.22f, 0.16f, 1.0f}};
    return v;
}

// Pick takes its range from the list's size, so entries can be added or removed without a change
// elsewhere.
const std::vector<Engine::Vec4>& StreetShirts() {
    static const std::vector<Engine::Vec4> v = {
        {0.85f, 0.15f, 0.15f, 1.0f}, {0.95f, 0.55f, 0.10f, 1.0f}, {0.95f, 0.85f, 0.20f, 1.0f},
        {0.25f, 0.65f, 0.30f, 1.0f}, {0.15f, 0.55f, 0.65f, 1.0f}, {0.20f, 0.30f, 0.75f, 1.0f},
        {0.55f, 0.25f, 0.70f, 1.0f}, {0.90f, 0.45f, 0.65f, 1.0f}, {0.92f, 0.92f, 0.90f, 1.0f},
        {0.45f, 0.45f, 0.48f, 1.0f}, {0.55f, 0.40f, 0.25f, 1.0f}, {0.10f, 0.40f, 0.25f, 1.0f}};
    return v;
}

const std::vector<Engine::Vec4>& StreetTrousers() {
    static const std::vector<Engine::Vec4> v = {{0.15f, 0.20f, 0.40f, 1.0f}, {0.25f, 0.35f, 0.60f, 1.0f},
                                                {0.12f, 0.12f, 0.14f, 1.0f}, {0.45f, 0.40f, 0.30f, 1.0f},
                                                {0.70f, 0.62f, 0.45f, 1.0f}, {0.35f, 0.35f, 0.38f, 1.0f},
                                                {0.30f, 0.20f, 0.15f, 1.0f}, {0.55f, 0.15f, 0.20f, 1.0f}};
    return v;
}

const std::vector<Engine::Vec4>& StreetShoes() {
    static const std::vector<Engine::Vec4> v = {{0.10f, 0.08f, 0.06f, 1.0f},
                                                {0.90f, 0.90f, 0.90f, 1.0f},
                                                {0.35f, 0.20f, 0.10f, 1.0f},
                                                {0.20f, 0.20f, 0.25f, 1.0f}};
    return v;
}

}  // namespace Content::Characters
