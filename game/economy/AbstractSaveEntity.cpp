#include "game/economy/AbstractSaveEntity.h"

#include "game/economy/StringArrayCodec.h"

#include <fmt/format.h>

namespace App::SaveSystem {

void AbstractSaveEntity::Load() {
    LoadData();
    OnLoad.Invoke(*this);
}

void AbstractSaveEntity::Save(bool includeChildren) {
    SaveData(includeChildren);
    OnSave.Invoke(*this);
}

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
    if (!store->HasKey(full)) return {};
    return StringArrayCodec::Decode(store->GetString(full, ""), full);
}

OrderedStringSet AbstractSaveEntity::GetStringHashSet(std::string_view key) const {
    return OrderedStringSet(GetStringArray(key));
}

void AbstractSaveEntity::SaveParam(std::string_view key, std::string_view value) {
    store->SetString(GetFullParamKey(key), value);
}

void AbstractSaveEntity::SaveParam(std::string_view key, int value) { store->SetInt(GetFullParamKey(key), value); }

void AbstractSaveEntity::SaveParam(std::string_view key, float value) {
    store->SetFloat(GetFullParamKey(key), value);
}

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
