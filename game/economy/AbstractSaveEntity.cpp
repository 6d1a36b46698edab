/*
 * Moves the registered fields of a save node between memory and the preference store, then repeats
 * the work on its children, so one call on a root covers the tree beneath it. Derived constructors
 * set entityKey and fill the field and child tables; loading, saving, deleting and dumping then
 * walk those tables in registration order. Each store access builds its key with GetFullParamKey,
 * so entityKey has to be set before the first load or save. Fields and children are held as raw
 * pointers, and their owner must keep them alive.
 */
#include "game/economy/AbstractSaveEntity.h"

#include "game/economy/StringArrayCodec.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <type_traits>

namespace App::SaveSystem {

void AbstractSaveEntity::Load() {
    // The default LoadData also loads the children, so their OnLoad handlers run before this one
    // and a handler here sees the whole subtree filled in.
    LoadData();
    OnLoad.Invoke(*this);
}

void AbstractSaveEntity::Save(bool includeChildren) {
    // Without includeChildren the default SaveData neither writes the children nor fires their
    // OnSave; with it, their handlers run before this entity's.
    SaveData(includeChildren);
    OnSave.Invoke(*this);
}

// Keeps the address of value, so a save writes whatever the member holds at that moment. The
// default must have the same type as the member, because LoadData fetches it with std::get, which
// throws on a different alternative.
void AbstractSaveEntity::Field(std::string_view name, int& value, int defaultValue) {
    fields.push_back({std::string(name), &value, defaultValue});
}
void AbstractSaveEntity::Field(std::string_view name, float& value, float defaultValue) {
    fields.push_back({std::string(name), &value, defaultValue});
}
void AbstractSaveEntity::Field(std::string_view name, bool& value, bool defaultValue) {
    fields.push_back({std::string(name), &value, defaultValue});
}
// Strings and sets carry no default: the monostate is never read, and a missing param loads as an
// empty string or an empty set.
void AbstractSaveEntity::Field(std::string_view name, std::string& value) {
    fields.push_back({std::string(name), &value, std::monostate{}});
}
void AbstractSaveEntity::Field(std::string_view name, OrderedStringSet& value) {
    fields.push_back({std::string(name), &value, std::monostate{}});
}
void AbstractSaveEntity::Child(AbstractSaveEntity& child) { children.push_back(&child); }

void AbstractSaveEntity::LoadData() {
    for (const FieldEntry& f : fields) {
        // The lambda is instantiated once per pointer type in the variant. The last branch has no
        // type test and serves OrderedStringSet, so a new field type needs its own branch above
        // it.
        std::visit(
            [&](auto* v) {
                using T = std::remove_pointer_t<decltype(v)>;
                // Asks the store directly because GetInt takes no default and would turn a missing
                // param into 0.
                if constexpr (std::is_same_v<T, int>)
                    *v = store->GetInt(GetFullParamKey(f.name), std::get<int>(f.defaultValue));
                else if constexpr (std::is_same_v<T, float>) *v = GetFloat(f.name, std::get<float>(f.defaultValue));
                else if constexpr (std::is_same_v<T, bool>) *v = GetBool(f.name, std::get<bool>(f.defaultValue));
                else if constexpr (std::is_same_v<T, std::string>) *v = GetString(f.name);
                else *v = GetStringHashSet(f.name);
            },
            f.value);
    }
    // Calls Load rather than LoadData so that each child announces its own OnLoad.
    for (AbstractSaveEntity* c : children) c->Load();
}

void AbstractSaveEntity::SaveData(bool includeChildren) {
    for (const FieldEntry& f : fields) {
        std::visit(
            [&](auto* v) {
                using T = std::remove_pointer_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) SaveParam(f.name, std::string_view(*v));
                else SaveParam(f.name, *v);
            },
            f.value);
    }
    if (!includeChildren) return;
    // Passes true, so including children means the entire subtree, not just one level.
    for (AbstractSaveEntity* c : children) c->Save(true);
}

// The members keep their values, so a Save after Delete writes them back, while a Load resets them
// to their defaults.
void AbstractSaveEntity::Delete() {
    for (const FieldEntry& f : fields) DeleteParam(f.name);
    for (AbstractSaveEntity* c : children) c->Delete();
}

void AbstractSaveEntity::Dump() const {
    std::string text = entityKey;
    bool first = true;
    for (const FieldEntry& f : fields) {
        text += first ? " " : ", ";
        first = false;
        std::visit(
            [&](auto* v) {
                using T = std::remove_pointer_t<decltype(v)>;
                if constexpr (std::is_same_v<T, OrderedStringSet>)
                    text += fmt::format("{}(Count): {}", f.name, v->Count());
                else text += fmt::format("{}: {}", f.name, *v);
            },
            f.value);
    }
    Engine::Log::Info("{}", text);
    for (const AbstractSaveEntity* c : children) c->Dump();
}

// With parent "P" and key "garage0" the result is "P>garage0", and its field "vehicleInside" is
// stored under "P>garage0|Param:vehicleInside". Children copy the parent's key when they are
// built, so changing it later does not rename them.
void AbstractSaveEntity::GenerateEntityKey(std::string_view parentKey, std::string_view key) {
    entityKey = fmt::format("{}>{}", parentKey, key);
}

std::string AbstractSaveEntity::GetFullParamKey(std::string_view key) const {
    return fmt::format("{}|Param:{}", entityKey, key);
}

std::string AbstractSaveEntity::GetString(std::string_view key) const {
    return store->GetString(GetFullParamKey(key), "");
}

int AbstractSaveEntity::GetInt(std::string_view key) const { return store->GetInt(GetFullParamKey(key), 0); }

float AbstractSaveEntity::GetFloat(std::string_view key, float defaultValue) const {
    return store->GetFloat(GetFullParamKey(key), defaultValue);
}

bool AbstractSaveEntity::GetBool(std::string_view key, bool defaultValue) const {
    return store->GetInt(GetFullParamKey(key), defaultValue ? 1 : 0) > 0;
}

std::vector<std::string> AbstractSaveEntity::GetStringArray(std::string_view key) const {
    const std::string full = GetFullParamKey(key);
    // Returns early so that a missing param does not hand the "" fallback to the decoder.
    if (!store->HasKey(full)) return {};
    return StringArrayCodec::Decode(store->GetString(full, ""), full);
}

OrderedStringSet AbstractSaveEntity::GetStringHashSet(std::string_view key) const {
    // Duplicates collapse to their first position: a stored a, b, a loads as a, b and is written
    // back with two entries.
    return OrderedStringSet(GetStringArray(key));
}

void AbstractSaveEntity::SaveParam(std::string_view key, std::string_view value) {
    store->SetString(GetFullParamKey(key), value);
}

void AbstractSaveEntity::SaveParam(std::string_view key, int value) { store->SetInt(GetFullParamKey(key), value); }

void AbstractSaveEntity::SaveParam(std::string_view key, float value) { store->SetFloat(GetFullParamKey(key), value); }

void AbstractSaveEntity::SaveParam(std::string_view key, bool value) {
    store->SetInt(GetFullParamKey(key), value ? 1 : 0);
}

void AbstractSaveEntity::SaveParam(std::string_view key, const std::vector<std::string>& value) {
    const std::string full = GetFullParamKey(key);
    if (auto text = StringArrayCodec::Encode(value, full)) store->SetString(full, *text);
}

void AbstractSaveEntity::SaveParam(std::string_view key, const OrderedStringSet& value) {
    SaveParam(key, value.Items());
}

void AbstractSaveEntity::DeleteParam(std::string_view key) { store->DeleteKey(GetFullParamKey(key)); }

}  // namespace App::SaveSystem
