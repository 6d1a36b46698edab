/*
 * Builds an animator controller from JSON, with names resolved to array indexes, and answers name
 * and hash lookups on it. LoadAsset goes through a cache to LoadFile, which, like Parse, builds a
 * document and hands its root to FromJson. There a Loader reads parameters, then clips, then
 * layers, because layers refer to both by name. Within a layer, machines and states are collected
 * before transitions are read, so a transition can point to a state further down. Reading goes on
 * past most problems so that one run can report several, and FromJson returns null if errors were
 * logged.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/animation/ClipPoseLibrary.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Engine {

namespace {

// 4u << 20 is 4,194,304 bytes (4 MiB). Parse and LoadFile pass it to the JSON reader, while a
// caller of FromJson brings a document that is already parsed.
constexpr size_t MaxControllerBytes = 4u << 20;

// Keeps a machine's JSON next to its slot in the layer, so that default states can be worked out
// after the whole tree has been collected.
struct MachineSource {
    JsonValue value;
    std::string path;  // full path of the machine
    int index = -1;    // into LayerDef::machines
};

// Keeps a state's JSON for the second pass of ReadLayer. Entry i here belongs to
// LayerDef::states[i], so the two lists must grow together.
struct StateSource {
    JsonValue value;
    int machine = -1;  // index into LayerDef::machines
};

class Loader {
public:
    // The loader holds a reference and fills the caller's controller in place, so the controller
    // must outlive it.
    explicit Loader(AnimatorController& c) : ctl(c) {}

    void Run(const JsonValue& root) {
        if (!root.IsObject()) {
            root.ReportError("expected an object");
            return;
        }
        // The order matters from here on: motions look up clips and parameters by name, so both
        // lists must be complete before the first layer is read.
        ctl.name = root["name"].String("");
        ReadParameters(root["parameters"]);
        ReadClips(root["clips"]);
        const JsonValue layers = root["layers"];
        if (!layers.IsArray() || layers.Size() == 0) {
            layers.ReportError("expected a non-empty array of layers");
            return;
        }
        for (size_t i = 0; i < layers.Size(); ++i) ReadLayer(layers[i]);
    }

private:
    AnimatorController& ctl;

    // Makes parameter types, condition modes and interruption sources case-insensitive. The cast
    // to unsigned char is needed because std::tolower is undefined for negative values, which a
    // plain char may hold.
    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // Leaves out untouched on failure, so a caller's default survives only if the caller ignores
    // the result; the callers here drop the key instead.
    static bool ReadVec3(const JsonValue& v, Vec3& out) {
        if (!v.IsArray() || v.Size() != 3 || !v[0].IsNumber() || !v[1].IsNumber() || !v[2].IsNumber()) {
            v.ReportError("expected an array of three numbers");
            return false;
        }
        out = Vec3(v[0].Float(), v[1].Float(), v[2].Float());
        return true;
    }

    static bool ReadTime(const JsonValue& v, float& out) {
        if (!v.Read(out)) return false;
        // Written as a negated range test so that NaN fails too: every comparison with NaN is
        // false, and the negation turns that into an error.
        if (!(out >= 0.0f && out <= 1.0f)) {
            v.ReportError("normalised time must be within [0, 1]");
            return false;
        }
        return true;
    }

    // A rejected entry is not added, so later references to its name are reported as unknown as
    // well. The position in ctl.parameters is the index that conditions, blends and states store.
    void ReadParameters(const JsonValue& list) {
        if (!list.Exists()) return;
        if (!list.IsArray()) {
            list.ReportError("expected an array");
            return;
        }
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonValue p = list[i];
            AnimatorParameterDef def;
            if (!p["name"].Read(def.name)) continue;
            // Names must be unique because FindParameter returns the first match, which would
            // leave a second entry of the same name out of reach by name.
            if (ctl.FindParameter(def.name) >= 0) {
                p["name"].ReportError("duplicate parameter \"" + def.name + "\"");
                continue;
            }
            // The hash has to be stored here, since the FindParameter overload that takes an int
            // compares against this field and does not hash names itself.
            def.hash = AnimatorHash(def.name);
            std::string type;
            if (!p["type"].Read(type)) continue;
            type = Lower(type);
            const JsonValue d = p["default"];
            if (type == "float") {
                def.type = AnimatorParameterType::Float;
                def.defaultFloat = d.Float(0.0f);
            } else if (type == "int") {
                def.type = AnimatorParameterType::Int;
                def.defaultInt = d.Int(0);
            } else if (type == "bool") {
                def.type = AnimatorParameterType::Bool;
                def.defaultBool = d.Bool(false);
            } else if (type == "trigger") {
                // A trigger takes no default, so a "default" key on one is not read.
                def.type = AnimatorParameterType::Trigger;
            } else {
                p["type"].ReportError("unknown parameter type \"" + type + "\" (float, int, bool or trigger)");
                continue;
            }
            ctl.parameters.push_back(std::move(def));
        }
    }

    // Finds the bone's track or appends an empty one. The reference points into clip.tracks and
    // can dangle once another track is appended, so callers fetch it again for each key.
    BoneTrack& TrackFor(AnimationClip& clip, const std::string& bone) {
        for (BoneTrack& t : clip.tracks)
            if (t.bone == bone) return t;
        clip.tracks.push_back(BoneTrack{bone, {}, {}});
        return clip.tracks.back();
    }

    // Handles both key lists of a clip: rotations given as Euler angles when positions is false,
    // translations when it is true. inlineBones remembers which bones this list has already
    // touched, so the caller passes a fresh vector for each kind.
    void ReadKeys(const JsonValue& keys, AnimationClip& clip, bool positions, std::vector<std::string>& inlineBones) {
        if (!keys.Exists()) return;
        if (!keys.IsArray()) {
            keys.ReportError("expected an array of keys");
            return;
        }
        for (size_t i = 0; i < keys.Size(); ++i) {
            const JsonValue k = keys[i];
            float t = 0.0f;
            if (!ReadTime(k["time"], t)) continue;
            const JsonValue bones = k["bones"];
            if (!bones.IsObject()) {
                bones.ReportError("expected an object of bone values");
                continue;
            }
            // A bad value for one bone drops only that bone's entry; the other bones of the same
            // key are still read.
            for (const std::string& bone : bones.Keys()) {
                Vec3 v;
                if (!ReadVec3(bones[bone], v)) continue;
                // Inline keys replace a library pose's track for the same bone.
                if (std::find(inlineBones.begin(), inlineBones.end(), bone) == inlineBones.end()) {
                    inlineBones.push_back(bone);
                    // Clearing happens only on the first inline key of a bone and only for the
                    // kind being read. If a pose gives "Hip" two rotations and one position, a
                    // first inline rotation at time 0 removes the two rotations and keeps the
                    // position, and a second one at time 1 is added to the first.
                    BoneTrack& old = TrackFor(clip, bone);
                    (positions ? old.positions.clear() : old.rotations.clear());
                }
                BoneTrack& tr = TrackFor(clip, bone);
                if (positions) tr.positions.push_back({t, v});
                else tr.rotations.push_back({t, EulerToQuat(v)});
            }
        }
    }

    // Each clip is built in a local and appended only at the end, so an entry with a bad name or
    // length leaves nothing behind in ctl.clips.
    void ReadClips(const JsonValue& list) {
        if (!list.Exists()) return;
        if (!list.IsArray()) {
            list.ReportError("expected an array");
            return;
        }
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonValue c = list[i];
            AnimationClip clip;
            if (!c["name"].Read(clip.name)) continue;
            if (ctl.FindClip(clip.name) >= 0) {
                c["name"].ReportError("duplicate clip \"" + clip.name + "\"");
                continue;
            }
            if (!c["length"].Read(clip.length)) continue;
            // The negated comparison rejects zero, negative lengths and NaN, and the isfinite test
            // rejects infinity.
            if (!(clip.length > 0.0f) || !std::isfinite(clip.length)) {
                c["length"].ReportError("clip length must be a positive number of seconds");
                continue;
            }
            clip.loop = c["loop"].Bool(false);
            if (c.Has("pose")) {
                std::string pose;
                if (c["pose"].Read(pose)) {
                    // The pose's tracks are copied into the clip, so the inline keys read below
                    // change this clip and not the library entry. The pose must be applied first,
                    // as those keys replace parts of it.
                    if (const auto* tracks = ClipPoseLibrary::Find(pose)) clip.tracks = *tracks;
                    else c["pose"].ReportError("unknown pose \"" + pose + "\"");
                }
            }
            // Two separate lists, because replacing a bone's rotations must not count as having
            // replaced its positions. With one shared list, the library positions of a bone with
            // inline rotations would never be cleared.
            std::vector<std::string> rotBones, posBones;
            ReadKeys(c["keys"], clip, false, rotBones);
            ReadKeys(c["positions"], clip, true, posBones);
            const JsonValue rm = c["rootMotion"];
            if (rm.Exists()) {
                if (!rm.IsArray()) {
                    rm.ReportError("expected an array of root-motion keys");
                } else {
                    for (size_t k = 0; k < rm.Size(); ++k) {
                        RootMotionKey key;
                        if (!ReadTime(rm[k]["time"], key.time)) continue;
                        // Velocity is optional and keeps the key's initial value when absent, but
                        // a malformed one drops the whole key.
                        if (rm[k].Has("velocity") && !ReadVec3(rm[k]["velocity"], key.velocity)) continue;
                        key.turn = rm[k]["turn"].Float(0.0f);
                        clip.rootMotion.push_back(key);
                    }
                }
            }
            const JsonValue ev = c["events"];
            if (ev.Exists()) {
                if (!ev.IsArray()) {
                    ev.ReportError("expected an array of events");
                } else {
                    for (size_t k = 0; k < ev.Size(); ++k) {
                        AnimationEvent e;
                        if (!ev[k]["function"].Read(e.functionName)) continue;
                        if (e.functionName.empty()) {
                            ev[k]["function"].ReportError("event function name is empty");
                            continue;
                        }
                        if (!ReadTime(ev[k]["time"], e.time)) continue;
                        const JsonValue v = ev[k]["value"];
                        // The integer test comes before the general number test so that 3 is
                        // stored as an int and 0.5 as a float. A missing or null value leaves the
                        // event's initial value in place.
                        if (v.IsBool()) e.value = v.Bool();
                        else if (v.IsInteger()) e.value = v.Int();
                        else if (v.IsNumber()) e.value = v.Float();
                        else if (v.IsString()) e.value = v.String();
                        else if (v.Exists() && !v.IsNull())
                            v.ReportError("event value must be a number, string or bool");
                        clip.events.push_back(std::move(e));
                    }
                }
            }
            // Runs after tracks, root motion and events have all been added; anything appended
            // later would miss it.
            clip.Finalize();
            ctl.clips.push_back(std::move(clip));
        }
    }

    // Returns an index into ctl.parameters, or -1. With numericOnly set, bool and trigger
    // parameters are refused, which blends and speed parameters need because they work with a
    // number.
    int ReadParameterRef(const JsonValue& v, bool numericOnly) {
        std::string p;
        if (!v.Read(p)) return -1;
        const int idx = ctl.FindParameter(p);
        if (idx < 0) {
            v.ReportError("unknown parameter \"" + p + "\"");
            return -1;
        }
        const auto t = ctl.parameters[static_cast<size_t>(idx)].type;
        if (numericOnly && t != AnimatorParameterType::Float && t != AnimatorParameterType::Int) {
            v.ReportError("parameter \"" + p + "\" must be a float or an int");
            return -1;
        }
        return idx;
    }

    // Turns a motion description into nodes in ctl.motions and returns the index of the top one,
    // or -1 on error. Blend trees are read by recursion, so a child may itself be a blend.
    int ReadMotion(const JsonValue& v) {
        MotionNode node;
        // No motion is valid and still gets a node of its own, so a blend child without a motion
        // has an index to refer to.
        if (!v.Exists() || v.IsNull()) {
            node.kind = MotionNode::Kind::Empty;
        } else if (v.IsString()) {
            const std::string clipName = v.String();
            node.kind = MotionNode::Kind::Clip;
            node.clip = ctl.FindClip(clipName);
            if (node.clip < 0) {
                v.ReportError("unknown clip \"" + clipName + "\"");
                return -1;
            }
        } else if (v.IsObject() && (v.Has("blend1D") || v.Has("blend2D"))) {
            // If both keys are present the 2D form wins and "blend1D" is not read.
            const bool twoD = v.Has("blend2D");
            node.kind = twoD ? MotionNode::Kind::Blend2D : MotionNode::Kind::Blend1D;
            if (twoD) {
                const JsonValue ps = v["blend2D"];
                if (!ps.IsArray() || ps.Size() != 2) {
                    ps.ReportError("expected the names of two parameters");
                    return -1;
                }
                // Both references are read before either is tested, so two wrong names give two
                // messages.
                node.parameterX = ReadParameterRef(ps[0], true);
                node.parameterY = ReadParameterRef(ps[1], true);
                if (node.parameterX < 0 || node.parameterY < 0) return -1;
            } else {
                node.parameterX = ReadParameterRef(v["blend1D"], true);
                if (node.parameterX < 0) return -1;
            }
            const JsonValue ch = v["children"];
            if (!ch.IsArray() || ch.Size() == 0) {
                ch.ReportError("expected a non-empty array of children");
                return -1;
            }
            for (size_t i = 0; i < ch.Size(); ++i) {
                MotionNode::Child child;
                if (twoD) {
                    Vec3 p3;
                    const JsonValue pos = ch[i]["position"];
                    if (!pos.IsArray() || pos.Size() != 2 || !pos[0].IsNumber() || !pos[1].IsNumber()) {
                        pos.ReportError("expected an array of two numbers");
                        continue;
                    }
                    (void)p3;
                    child.position = Vec2(pos[0].Float(), pos[1].Float());
                } else if (!ch[i]["threshold"].Read(child.threshold)) {
                    continue;
                }
                // The recursive call may grow ctl.motions, which is why the node under
                // construction is a local and children are kept as indexes, not pointers.
                child.motion = ReadMotion(ch[i]["motion"]);
                if (child.motion < 0) continue;
                node.children.push_back(child);
            }
            // Counts the children that were accepted, not the entries in the list.
            if (twoD && node.children.size() > 16) {
                ch.ReportError("a 2D blend takes at most 16 children");
                return -1;
            }
            // Thresholds may be written in any order: 1, 0, 0.5 becomes 0, 0.5, 1. The stable sort
            // keeps children with equal thresholds in file order. 2D children have no threshold
            // and stay as listed.
            if (!twoD)
                std::stable_sort(
                    node.children.begin(), node.children.end(),
                    [](const MotionNode::Child& a, const MotionNode::Child& b) { return a.threshold < b.threshold; });
        } else {
            v.ReportError("expected a clip name or a blend tree (blend1D / blend2D)");
            return -1;
        }
        // Children are appended before their parent, so a child's index is lower than its
        // parent's. In an empty list, a blend of two clips stores the clips at 0 and 1 and returns
        // 2.
        ctl.motions.push_back(std::move(node));
        return static_cast<int>(ctl.motions.size()) - 1;
    }

    // First pass over a layer: walks the machine tree depth first and records paths and hashes
    // only. Motions and transitions wait until every state has its index.
    void CollectMachine(LayerDef& layer, const JsonValue& m, const std::string& path,
                        std::vector<MachineSource>& machines, std::vector<StateSource>& states) {
        StateMachineDef def;
        def.fullPath = path;
        def.fullPathHash = AnimatorHash(path);
        layer.machines.push_back(def);
        // The index is taken at once and passed on by value, since the recursion below appends
        // more machines and could move this one. A parent therefore has a lower index than its
        // descendants.
        const int mIndex = static_cast<int>(layer.machines.size()) - 1;
        machines.push_back({m, path, mIndex});
        const JsonValue list = m["states"];
        if (list.Exists() && !list.IsArray()) list.ReportError("expected an array of states");
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonValue s = list[i];
            StateDef st;
            if (!s["name"].Read(st.name)) continue;
            // The dot separates path parts. If it were allowed, a state "A.B" in machine "Base"
            // and a state "B" in machine "Base.A" would both have the path "Base.A.B".
            if (st.name.empty() || st.name.find('.') != std::string::npos) {
                s["name"].ReportError("state names are non-empty and contain no '.'");
                continue;
            }
            st.fullPath = path + "." + st.name;
            st.fullPathHash = AnimatorHash(st.fullPath);
            st.shortNameHash = AnimatorHash(st.name);
            for (const StateDef& other : layer.states)
                if (other.fullPath == st.fullPath) {
                    s["name"].ReportError("duplicate state \"" + st.fullPath + "\"");
                    // The cleared name marks the state as rejected for the test after the loop.
                    // The comparison uses fullPath, which is already built, so it is not affected.
                    st.name.clear();
                }
            if (st.name.empty()) continue;
            // These two appends must stay paired; ReadLayer uses one index for both lists.
            layer.states.push_back(std::move(st));
            states.push_back({s, mIndex});
        }
        const JsonValue subs = m["machines"];
        if (subs.Exists() && !subs.IsArray()) subs.ReportError("expected an array of state machines");
        for (size_t i = 0; i < subs.Size(); ++i) {
            std::string sub;
            if (!subs[i]["name"].Read(sub)) continue;
            if (sub.empty() || sub.find('.') != std::string::npos) {
                subs[i]["name"].ReportError("state machine names are non-empty and contain no '.'");
                continue;
            }
            CollectMachine(layer, subs[i], path + "." + sub, machines, states);
        }
    }

    // A state or machine named by full path, by path relative to `machinePath`, or by a short name
    // unique in the layer. -1 (and *isMachine false) when nothing matches.
    int Resolve(const LayerDef& layer, const std::string& machinePath, const std::string& name, int depth = 0) {
        if (depth > 16) return -1;
        // For the name "Combat.Slash" used in machine "Base.Combat" of layer "Base", the
        // candidates are "Combat.Slash", "Base.Combat.Combat.Slash" and "Base.Combat.Slash", and
        // the last one matches. The order sets the priority: full path, then relative to the
        // machine, then relative to the layer.
        const std::string candidates[] = {name, machinePath + "." + name, layer.name + "." + name};
        for (const std::string& c : candidates)
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].fullPath == c) return static_cast<int>(i);
        // Machines are tried only when no state has any of the candidate paths. Naming a machine
        // means entering its default state, so that must already be set, or the result is -1.
        for (const std::string& c : candidates)
            for (const StateMachineDef& m : layer.machines)
                if (m.fullPath == c) return m.defaultState;
        int found = -1;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) {
                // A short name shared by two states gives -2 instead of an arbitrary pick, so that
                // ResolveReported can ask for the full path.
                if (found >= 0) return -2;  // ambiguous
                found = static_cast<int>(i);
            }
        return found;
    }

    // Adds error reporting to Resolve and folds its two failure codes into -1, so callers need
    // only test for a negative result.
    int ResolveReported(const LayerDef& layer, const std::string& machinePath, const JsonValue& v) {
        std::string name;
        if (!v.Read(name)) return -1;
        // "Exit" is tested before any lookup and leads to the default state of the whole layer,
        // not to that of the enclosing machine. Transitions are read after that default has been
        // set.
        if (name == "Exit") return layer.defaultState;
        const int r = Resolve(layer, machinePath, name);
        if (r == -2) v.ReportError("state name \"" + name + "\" is ambiguous; use its full path");
        else if (r < 0) v.ReportError("unknown state or state machine \"" + name + "\"");
        return r < 0 ? -1 : r;
    }

    // A missing value is a valid None. The ok flag is needed because an unknown word returns None
    // as well.
    static InterruptionSource ParseInterruption(const JsonValue& v, bool& ok) {
        ok = true;
        if (!v.Exists()) return InterruptionSource::None;
        const std::string s = Lower(v.String(""));
        if (s == "none") return InterruptionSource::None;
        if (s == "source") return InterruptionSource::Source;
        if (s == "destination") return InterruptionSource::Destination;
        if (s == "sourcethendestination") return InterruptionSource::SourceThenDestination;
        if (s == "destinationthensource") return InterruptionSource::DestinationThenSource;
        v.ReportError(
            "unknown interruption source (none, source, destination, sourceThenDestination, "
            "destinationThenSource)");
        ok = false;
        return InterruptionSource::None;
    }

    // Fills out and returns true only if the parameter exists and the mode suits its type; the
    // caller drops the whole transition otherwise.
    bool ReadCondition(const JsonValue& c, TransitionCondition& out) {
        out.parameter = ReadParameterRef(c["parameter"], false);
        if (out.parameter < 0) return false;
        const auto type = ctl.parameters[static_cast<size_t>(out.parameter)].type;
        std::string mode;
        if (!c["mode"].Read(mode)) return false;
        mode = Lower(mode);
        if (mode == "if") out.mode = ConditionMode::If;
        else if (mode == "ifnot") out.mode = ConditionMode::IfNot;
        else if (mode == "greater") out.mode = ConditionMode::Greater;
        else if (mode == "less") out.mode = ConditionMode::Less;
        else if (mode == "equals") out.mode = ConditionMode::Equals;
        else if (mode == "notequal") out.mode = ConditionMode::NotEqual;
        else {
            c["mode"].ReportError("unknown condition mode \"" + mode +
                                  "\" (if, ifNot, greater, less, equals, notEqual)");
            return false;
        }
        const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool flagMode = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot;
        // Flags (bool, trigger) take only if and ifNot, and numbers take only the comparisons, so
        // the two booleans must agree. A bool with "greater" gives true against false and is
        // refused. Two further cases are excluded: ifNot on a trigger, and exact equality on a
        // float. An int with "equals" passes.
        if (flag != flagMode || (type == AnimatorParameterType::Trigger && out.mode == ConditionMode::IfNot) ||
            (type == AnimatorParameterType::Float &&
             (out.mode == ConditionMode::Equals || out.mode == ConditionMode::NotEqual))) {
            c["mode"].ReportError("mode \"" + mode + "\" does not apply to parameter \"" +
                                  ctl.parameters[static_cast<size_t>(out.parameter)].name + "\"");
            return false;
        }
        // The threshold is required for numbers and not read for flags.
        if (!flag && !c["threshold"].Read(out.threshold)) return false;
        return true;
    }

    // Names are resolved relative to machinePath. Needs every state of the layer collected and the
    // machines' defaults set; accepted transitions keep their file order.
    void ReadTransitions(const LayerDef& layer, const std::string& machinePath, const JsonValue& list,
                         std::vector<TransitionDef>& out) {
        if (!list.Exists()) return;
        if (!list.IsArray()) {
            list.ReportError("expected an array of transitions");
            return;
        }
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonValue t = list[i];
            TransitionDef def;
            def.destination = ResolveReported(layer, machinePath, t["to"]);
            if (def.destination < 0) continue;
            // From here problems clear this flag instead of leaving the loop, so all faults of one
            // transition are reported before it is dropped.
            bool ok = true;
            const JsonValue conds = t["conditions"];
            if (conds.Exists() && !conds.IsArray()) {
                conds.ReportError("expected an array of conditions");
                ok = false;
            }
            for (size_t c = 0; c < conds.Size(); ++c) {
                TransitionCondition cond;
                if (ReadCondition(conds[c], cond)) def.conditions.push_back(cond);
                else ok = false;
            }
            if (t.Has("exitTime")) {
                def.hasExitTime = true;
                // Read stands on the left of && so that it runs even if ok is already false;
                // swapped, an earlier problem would skip the read.
                ok = t["exitTime"].Read(def.exitTime) && ok;
                if (!(def.exitTime >= 0.0f)) {
                    t["exitTime"].ReportError("exit time must be >= 0");
                    ok = false;
                }
            }
            def.fixedDuration = t["fixedDuration"].Bool(false);
            def.duration = t["duration"].Float(def.duration);
            // Unlike the exit time above, which may be any number from 0 up, the duration must
            // also be finite.
            if (!(def.duration >= 0.0f) || !std::isfinite(def.duration)) {
                t["duration"].ReportError("duration must be >= 0");
                ok = false;
            }
            def.offset = t["offset"].Float(0.0f);
            if (!(def.offset >= 0.0f && def.offset <= 1.0f)) {
                t["offset"].ReportError("offset is a normalised time within [0, 1]");
                ok = false;
            }
            bool interruptionOk = true;
            def.interruption = ParseInterruption(t["interruption"], interruptionOk);
            def.canTransitionToSelf = t["canTransitionToSelf"].Bool(true);
            // A transition with neither would have nothing to wait for. The check is skipped after
            // an earlier error, because a rejected condition also leaves the list empty and would
            // cause a second, misleading message.
            if (!def.hasExitTime && def.conditions.empty() && ok) {
                t.ReportError("a transition needs an exit time or at least one condition");
                ok = false;
            }
            if (ok && interruptionOk) out.push_back(std::move(def));
        }
    }

    // Assembles the layer in a local and appends it last, so FindLayer sees only finished layers.
    // States are handled in two passes: CollectMachine assigns indexes, then the loop further down
    // fills in the details that refer to them.
    void ReadLayer(const JsonValue& l) {
        LayerDef layer;
        if (!l["name"].Read(layer.name)) return;
        if (layer.name.empty() || layer.name.find('.') != std::string::npos || ctl.FindLayer(layer.name) >= 0) {
            l["name"].ReportError("layer names are unique, non-empty and contain no '.'");
            return;
        }
        // The first layer gets full weight and its "weight" key is not read. Later layers default
        // to 0 and are clamped, so 1.5 becomes 1.
        layer.defaultWeight = ctl.layers.empty() ? 1.0f : Clamp01(l["weight"].Float(0.0f));
        layer.ikPass = l["ikPass"].Bool(false);
        const JsonValue mask = l["mask"];
        if (mask.Exists() && !mask.IsArray()) mask.ReportError("expected an array of bone names");
        for (size_t i = 0; i < mask.Size(); ++i) {
            std::string bone;
            if (mask[i].Read(bone)) layer.mask.push_back(bone);
        }

        std::vector<MachineSource> machines;
        std::vector<StateSource> states;
        // The layer itself acts as the root machine: its JSON holds the states and sub-machines,
        // and its name is the first part of each path.
        CollectMachine(layer, l, layer.name, machines, states);
        if (layer.states.empty()) {
            l["states"].ReportError("a layer needs at least one state");
            return;
        }
        // Default states, innermost machines first so that a machine may name a sub-machine.
        for (auto it = machines.rbegin(); it != machines.rend(); ++it) {
            // Descendants have higher indexes than their parents, so walking the list backwards
            // settles them first.
            StateMachineDef& m = layer.machines[static_cast<size_t>(it->index)];
            const JsonValue d = it->value["defaultState"];
            // Without an explicit default, the first state listed directly in this machine is
            // used. States of sub-machines do not count, so a machine that holds only sub-machines
            // has to name its default.
            if (!d.Exists()) {
                for (size_t s = 0; s < states.size(); ++s)
                    if (states[s].machine == it->index) {
                        m.defaultState = static_cast<int>(s);
                        break;
                    }
                if (m.defaultState < 0) it->value.ReportError("state machine \"" + m.fullPath + "\" has no state");
                continue;
            }
            m.defaultState = ResolveReported(layer, m.fullPath, d);
        }
        // Entry 0 is the layer's own machine, because CollectMachine adds a machine before it goes
        // into its children.
        layer.defaultState = layer.machines[0].defaultState;
        if (layer.defaultState < 0) return;

        for (size_t s = 0; s < states.size(); ++s) {
            // This reference, and the machinePath one below, stay valid because no state or
            // machine is added after CollectMachine.
            StateDef& st = layer.states[s];
            const JsonValue v = states[s].value;
            const std::string& machinePath = layer.machines[static_cast<size_t>(states[s].machine)].fullPath;
            st.tag = v["tag"].String("");
            st.tagHash = AnimatorHash(st.tag);
            st.speed = v["speed"].Float(1.0f);
            if (!std::isfinite(st.speed)) {
                v["speed"].ReportError("speed must be a finite number");
                st.speed = 1.0f;
            }
            // An unknown or non-numeric parameter has been reported by then and leaves -1, the
            // same value the mirror code below uses for no parameter.
            if (v.Has("speedParameter")) st.speedParameter = ReadParameterRef(v["speedParameter"], true);
            st.mirror = v["mirror"].Bool(false);
            if (v.Has("mirrorParameter")) {
                // Any type is accepted at this point, because the numeric filter is the wrong one
                // here; the test for a bool follows.
                st.mirrorParameter = ReadParameterRef(v["mirrorParameter"], false);
                if (st.mirrorParameter >= 0 &&
                    ctl.parameters[static_cast<size_t>(st.mirrorParameter)].type != AnimatorParameterType::Bool) {
                    v["mirrorParameter"].ReportError("mirror parameter must be a bool");
                    st.mirrorParameter = -1;
                }
            }
            if (v.Has("motion")) st.motion = ReadMotion(v["motion"]);
            ReadTransitions(layer, machinePath, v["transitions"], st.transitions);
            const JsonValue b = v["behaviours"];
            if (b.Exists() && !b.IsArray()) b.ReportError("expected an array of behaviour names");
            for (size_t i = 0; i < b.Size(); ++i) {
                std::string name;
                if (b[i].Read(name)) st.behaviours.push_back(name);
            }
        }
        // Any-state transitions are read from the layer only, not from sub-machines, so their
        // relative names start at the layer's root.
        ReadTransitions(layer, layer.name, l["anyState"], layer.anyStateTransitions);
        ctl.layers.push_back(std::move(layer));
    }
};

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation. std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

}  // namespace

// Returns null if the error count moved during the run, so a partly filled controller never
// reaches the caller.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const JsonValue& root) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->source = root.File();
    // The log's counter runs across loads, so only the difference counts: 5 before and 7 after
    // means two problems here.
    const int errorsBefore = Log::ErrorCount();
    Loader(*ctl).Run(root);
    if (Log::ErrorCount() != errorsBefore) {
        Log::Error("{}: animator controller not loaded ({} problem(s))", ctl->source, Log::ErrorCount() - errorsBefore);
        return nullptr;
    }
    return ctl;
}

// Text that fails to parse returns null here, before a controller is created. sourceName is handed
// to the document along with the text.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string sourceName) {
    JsonDocument doc = JsonDocument::Parse(text, std::move(sourceName), MaxControllerBytes);
    if (!doc.Ok()) return nullptr;
    return FromJson(doc.Root());
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    JsonDocument doc = JsonDocument::LoadFile(path, MaxControllerBytes);
    if (!doc.Ok()) return nullptr;
    return FromJson(doc.Root());
}

// Repeated requests for one path share a single controller. The key is the relative path exactly
// as given, so two spellings of the same file are loaded and stored separately.
std::shared_ptr<const AnimatorController> AnimatorController::LoadAsset(std::string_view relative) {
    auto& cache = Cache();
    if (auto it = cache.find(relative); it != cache.end()) return it->second;
    auto loaded = LoadFile(AssetPath(relative));
    // Only successful loads are stored, so a file that failed is read again on the next request
    // and can succeed once it has been corrected.
    if (loaded) cache.emplace(std::string(relative), loaded);
    return loaded;
}

// Drops only the cache's own references. Controllers still held elsewhere live on, and the next
// LoadAsset reads the file afresh, so old and new copies can exist side by side.
void AnimatorController::ClearAssetCache() { Cache().clear(); }

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Compares the hashes stored at load time, which spares callers with a ready hash the string
// comparison.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view n) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == n) return static_cast<int>(i);
    return -1;
}

// Accepts the hash of either a full path or a short name and returns an index within that layer.
// An invalid layer number gives -1.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash) return static_cast<int>(i);
    // Short names are a fallback after all full paths. If two machines both have a state "Run",
    // the one collected first is returned; the full path picks a specific one.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view pathOrName) const {
    return FindState(layer, AnimatorHash(pathOrName));
}

// Returns the state's index within its layer and writes the layer to layerOut, which may be null
// and is left untouched when nothing matches.
int AnimatorController::FindStateAnyLayer(int hash, int* layerOut) const {
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        const auto& states = layers[static_cast<size_t>(l)].states;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].fullPathHash == hash) {
                if (layerOut) *layerOut = l;
                return static_cast<int>(i);
            }
    }
    // Runs only after full paths have failed in every layer, so a full path in layer 2 wins over a
    // short name in layer 0. FindState checks full paths again, but by now only short names can
    // match.
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        const int s = FindState(l, hash);
        if (s >= 0) {
            if (layerOut) *layerOut = l;
            return s;
        }
    }
    return -1;
}

}  // namespace Engine
