/*
 * Reads a variant by testing the wanted alternative first, then one numeric conversion where there
 * is one, and otherwise returns the caller's fallback.
 */
#include "engine/core/Message.h"

namespace Engine {

float MessageFloat(const MessageValue& v, float fallback) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return fallback;
}

int MessageInt(const MessageValue& v, int fallback) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Truncates toward zero, so 2.9f reads as 2 and -2.9f as -2.
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    return fallback;
}

bool MessageBool(const MessageValue& v, bool fallback) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    // A float is not converted: 1.0f gives the fallback.
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    return fallback;
}

std::string MessageString(const MessageValue& v, const std::string& fallback) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return fallback;
}

}  // namespace Engine
