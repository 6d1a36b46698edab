/*
 * Holds the snapshot data in memory and converts it to and from JSON. Loading runs from the
 * document root through the groups to their items, each reader returning false for a record that
 * must be dropped. Lookups are linear scans in which the first match wins. Saving builds the text
 * by hand in the layout the readers expect, so a change to a key or to the number order must be
 * made on both sides.
 */
#include "game/population/snap/SnapAsset.h"

#include <fmt/format.h>

#include <cmath>

namespace Hero::Respawning::Snap {

uint32_t TidHash(std::string_view tid) {
    uint32_t h = 2166136261u;
    // Bytes are taken as unsigned so that those from 0x80 up are not sign-extended before the XOR;
    // the product wraps modulo 2^32, as the hash requires.
    for (unsigned char c : tid) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

uint32_t SnapGroup::Hash() const {
    if (!hashed || hashedTid != tid) {
        hashedTid = tid;
        hash = TidHash(tid);
        hashed = true;
    }
    return hash;
}

int SnapAsset::SnapIndex(std::string_view name) const {
    // With a repeated name the lowest index is returned, so names ["A", "B", "A"] give 0 for "A".
    for (size_t i = 0; i < snapNames.size(); ++i)
        if (snapNames[i] == name) return static_cast<int>(i);
    return -1;
}

SnapGroup* SnapAsset::FindGroup(std::string_view tid, uint32_t hash) {
    for (SnapGroup& g : groups)
        if (g.Matches(tid, hash)) return &g;
    return nullptr;
}

namespace {

// Fills out only as far as the values are good, so after false its contents must not be used.
bool ReadFloats(const Engine::JsonValue& v, float* out, size_t count) {
    if (!v.IsArray() || v.Size() != count) {
        v.ReportError(fmt::format("expected an array of {} numbers", count));
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const Engine::JsonValue e = v[i];
        // Finiteness is tested on the float itself, the value that gets stored.
        if (!e.IsNumber() || !std::isfinite(e.Float())) {
            e.ReportError("expected a finite number");
            return false;
        }
        out[i] = e.Float();
    }
    return true;
}

bool ReadItem(const Engine::JsonValue& v, SnapItem& item) {
    if (!v.IsObject()) {
        v.ReportError("expected an object");
        return false;
    }
    if (!v["index"].Read(item.index)) return false;
    if (item.index < 0) {
        v["index"].ReportError("expected an index >= 0");
        return false;
    }
    float p[3], r[4];
    if (!ReadFloats(v["position"], p, 3) || !ReadFloats(v["rotation"], r, 4)) return false;
    item.position = Engine::Vec3(p[0], p[1], p[2]);
    // The file stores x, y, z, w while the constructor takes w first, hence r[3] in front.
    Engine::Quat q(r[3], r[0], r[1], r[2]);
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(length > 1e-6f)) {
        v["rotation"].ReportError("expected a rotation (a quaternion of non-zero length)");
        return false;
    }
    // Scaling to unit length lets the file hold any non-zero multiple: [0, 0, 0, 2] has length 2
    // and becomes w = 1, the identity.
    item.rotation = Engine::Quat(q.w / length, q.x / length, q.y / length, q.z / length);
    return true;
}

bool ReadGroup(const Engine::JsonValue& v, SnapGroup& group) {
    if (!v.IsObject()) {
        v.ReportError("expected an object");
        return false;
    }
    // A group without a readable tid is dropped whole, since nothing could look it up; a bad item
    // below costs only that item.
    if (!v["tid"].Read(group.tid)) return false;
    Engine::ReadRecords(v["snaps"], group.snaps, ReadItem);
    return true;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    // Unsigned again, so UTF-8 bytes from 0x80 up pass through unchanged instead of comparing as
    // below 0x20.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) out += fmt::format("\\u{:04x}", c);
                else out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::shared_ptr<SnapAsset> SnapAsset::FromJson(const Engine::JsonValue& root) {
    auto asset = std::make_shared<SnapAsset>();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return asset;
    }
    Engine::ReadRecords(root["snapNames"], asset->snapNames,
                        [](const Engine::JsonValue& v, std::string& name) { return v.Read(name); });
    Engine::ReadRecords(root["groups"], asset->groups, ReadGroup);
    return asset;
}

std::shared_ptr<SnapAsset> SnapAsset::Load(std::string_view relativePath) {
    Engine::JsonDocument doc = Engine::JsonDocument::LoadAsset(relativePath);
    if (!doc.Ok()) return nullptr;
    return FromJson(doc.Root());
}

std::string SnapAsset::ToJson() const {
    std::string out = "{\n  \"snapNames\": [";
    for (size_t i = 0; i < snapNames.size(); ++i) out += (i ? ", " : "") + Quoted(snapNames[i]);
    out += "],\n  \"groups\": [";
    for (size_t g = 0; g < groups.size(); ++g) {
        // Doubled braces are fmt's escape for a literal one; the comma goes before every group but
        // the first, so none trails.
        out += fmt::format("{}\n    {{\"tid\": {}, \"snaps\": [", g ? "," : "", Quoted(groups[g].tid));
        const auto& snaps = groups[g].snaps;
        for (size_t i = 0; i < snaps.size(); ++i) {
            const SnapItem& s = snaps[i];
            out +=
                fmt::format("{}\n      {{\"index\": {}, \"position\": [{}, {}, {}], \"rotation\": [{}, {}, {}, {}]}}",
                            i ? "," : "", s.index, s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y,
                            s.rotation.z, s.rotation.w);
        }
        // An empty list closes on the line it opened on, a filled one on a line of its own.
        out += snaps.empty() ? "]}" : "\n    ]}";
    }
    out += groups.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace Hero::Respawning::Snap
