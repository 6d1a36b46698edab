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
#include <variant>
#include <vector>

namespace App::SaveSystem {

class AbstractSaveEntity {
public:
    using EntityEventHandler = std::function<void(AbstractSaveEntity&)>;

    explicit AbstractSaveEntity(Engine::PreferenceStore& preferences) : store(&preferences) {}
    virtual ~AbstractSaveEntity() = default;
    AbstractSaveEntity(const AbstractSaveEntity&) = delete;
    AbstractSaveEntity& operator=(const AbstractSaveEntity&) = delete;

    const std::string& EntityKey() const { return entityKey; }

    // LoadData, then OnLoad(this).
    void Load();
    // SaveData(includeChildren), then OnSave(this).
    void Save(bool includeChildren);

    // Removes every param of this entity and its children from the store; fields and events are untouched.
    virtual void Delete();
    // Writes the values to the log (information level): "<key> name: value, ...", a set as "name(Count): n",
    // then the children.
    virtual void Dump() const;

    // Handlers run in the order of attaching; keep the connection to stay attached.
    Engine::Event<AbstractSaveEntity&> OnLoad;
    Engine::Event<AbstractSaveEntity&> OnSave;

    Engine::PreferenceStore& Store() const { return *store; }

protected:
    // Walk the field table, then (when asked) the children. Entities with fields outside the table
    // override them.
    virtual void SaveData(bool includeChildren);
    virtual void LoadData();

    // The field table: each stored field is named once, here, with the value it reads as when the store
    // has none. Register in the constructor, in the order the fields are stored; the entity owns the
    // referenced members (entities are neither copied nor moved).
    void Field(std::string_view name, int& value, int defaultValue = 0);
    void Field(std::string_view name, float& value, float defaultValue = 0.0f);
    void Field(std::string_view name, bool& value, bool defaultValue = false);
    void Field(std::string_view name, std::string& value);
    void Field(std::string_view name, OrderedStringSet& value);
    // A child entity, loaded, saved (with includeChildren), deleted and dumped after the fields.
    void Child(AbstractSaveEntity& child);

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
    struct FieldEntry {
        std::string name;
        std::variant<int*, float*, bool*, std::string*, OrderedStringSet*> value;
        std::variant<int, float, bool, std::monostate> defaultValue;
    };
    std::vector<FieldEntry> fields;
    std::vector<AbstractSaveEntity*> children;
    Engine::PreferenceStore* store;
};

}  // namespace App::SaveSystem
