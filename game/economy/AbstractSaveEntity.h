#pragma once
// A node of the save tree. Each entity has a hierarchical key ("{parent}>{name}") and stores each field as
// its own param of the preference store under "{entityKey}|Param:{name}". Keys and encodings are the
// stored format of earlier installs and never change.
//   int: the store's int; float: the store's float; bool: int 1/0, read as true when > 0; string: string;
//   string array / set: StringArrayCodec.
// Constructing an entity reads nothing; Load reads, Save writes (buffered by the store, committed by it).
#include "engine/core/Event.h"
#include "engine/platform/PreferenceStore.h"
#include "game/economy/OrderedStringSet.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace App::SaveSystem {

class AbstractSaveEntity {
public:
    using EntityEventHandler = std::function<void(AbstractSaveEntity&)>;

    explicit AbstractSaveEntity(Engine::PreferenceStore& store) : store(&store) {}
    virtual ~AbstractSaveEntity() = default;
    AbstractSaveEntity(const AbstractSaveEntity&) = delete;
    AbstractSaveEntity& operator=(const AbstractSaveEntity&) = delete;

    const std::string& EntityKey() const { return entityKey; }

    // LoadData, then OnLoad(this).
    void Load();
    // SaveData(includeChildren), then OnSave(this).
    void Save(bool includeChildren);

    // Removes every param of this entity and its children from the store; fields and events are untouched.
    virtual void Delete() = 0;
    // Writes the values to the log (information level).
    virtual void Dump() const = 0;

    // Handlers run in the order of attaching; keep the connection to stay attached.
    Engine::Event<AbstractSaveEntity&> OnLoad;
    Engine::Event<AbstractSaveEntity&> OnSave;

    Engine::PreferenceStore& Store() const { return *store; }

protected:
    virtual void SaveData(bool includeChildren) = 0;
    virtual void LoadData() = 0;

    void GenerateEntityKey(std::string_view parentKey, std::string_view key);
    std::string GetFullParamKey(std::string_view key) const;

    std::string GetString(std::string_view key) const;
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::vector<std::string> GetStringArray(std::string_view key) const;
    OrderedStringSet GetStringHashSet(std::string_view key) const;

    void SaveParam(std::string_view key, std::string_view value);
    void SaveParam(std::string_view key, const char* value) { SaveParam(key, std::string_view(value)); }
    void SaveParam(std::string_view key, int value);
    void SaveParam(std::string_view key, float value);
    void SaveParam(std::string_view key, bool value);
    // A bad entry logs an error and leaves the stored value as it was.
    void SaveParam(std::string_view key, const std::vector<std::string>& value);
    void SaveParam(std::string_view key, const OrderedStringSet& value);
    void DeleteParam(std::string_view key);

    std::string entityKey;

private:
    Engine::PreferenceStore* store;
};

}  // namespace App::SaveSystem
