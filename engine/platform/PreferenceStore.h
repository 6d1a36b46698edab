#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and strings kept apart under exact string
// keys. Reads come from memory and see every write at once; writes are buffered until a commit.
// Two ways to commit:
//   CommitInBackground()  once per frame: hands the buffered changes to the store's writer thread and
//                         returns at once; it never waits for the disk nor for the writer (when the writer
//                         holds the hand-over lock, the changes go with the next frame's hand-over).
//                         About 30 us for the 47 keys of a full save, writes included (bench/platform).
//   Commit()              at pause, scene change and exit, and in tools: writes everything buffered or
//                         handed over and waits until it is in the file.
// Until Open() is called the store lives only in memory and both keep the changes buffered.
//
// On disk it is one SQLite file in write-ahead-log mode; the writer thread writes each batch in one
// transaction. A process killed at any moment keeps every batch the writer finished (PendingChanges() reads
// 0 once all handed changes are in), loses the ones it had not, and never leaves a file that fails to open.
// A failed write (disk full, file locked by another process) keeps the batch for a retry: the next
// Commit(), or the writer's own retry four times a second.
//
// A file that is corrupt, unreadable or empty (zero bytes while a backup holds data) when opened is moved
// aside (kept for inspection, "<file>.corrupt-<unix seconds>"), logged, and replaced by the last good
// backup ("<file>.bak", written at every successful open and clean close, and right after a commit that
// deletes entries) or by an empty store. A backup is never replaced by a store with fewer entries except
// right after such a deletion, and a backup that exists but cannot be read now is left alone. Every
// process writes its backup through its own temporary file, so the game and a `prefs` command can run
// at once.
// Call from one thread (the main thread); the writer thread is the store's own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class PreferenceKind { None, Int, Float, String };

const char* PreferenceKindName(PreferenceKind kind);  // "none", "int", "float", "string"

// What Open() found.
enum class PreferenceOpenResult {
    Opened,              // the file was read (or created empty)
    RestoredFromBackup,  // the file was bad; it was moved aside and the backup taken instead
    StartedEmpty,        // the file was bad and no usable backup existed; it was moved aside
    Failed,              // no file could be used; the store stays in memory (logged)
};

class PreferenceStore {
public:
    PreferenceStore();
    ~PreferenceStore();  // commits and closes
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The process-wide store the game uses.
    static PreferenceStore& Instance();

    // The file name of the store inside a data directory.
    static constexpr const char* FileName = "preferences.sqlite";
    static std::string PathInDataDir(const std::string& dataDir);

    // Opens (or creates) the store file and loads every value into memory, replacing what the store
    // held. Changes buffered before the call are applied on top and written by the next Commit().
    // Closes a file opened earlier first.
    PreferenceOpenResult Open(const std::string& path);
    // Creates the data directory if needed and opens the store file in it.
    PreferenceOpenResult OpenInDataDir(const std::string& dataDir);
    // Commits, then closes the file; the values stay in memory.
    void Close();
    bool IsOpen() const;
    const std::string& Path() const;  // empty while in memory

    int GetInt(std::string_view key, int fallback = 0) const;           // fallback when missing or not an int
    float GetFloat(std::string_view key, float fallback = 0.0f) const;  // fallback when missing or not a float
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    PreferenceKind KindOf(std::string_view key) const;  // None when missing
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Keys in byte order, for dumps.
    std::vector<std::string> Keys() const;

    // Writes every buffered change, and every change handed to the writer and not yet written, in one
    // transaction and waits for it; a no-op in memory or with nothing outstanding. Returns the number of
    // changes written. When the write fails (disk full, file locked by another process) the changes stay
    // pending for the next commit and 0 is returned; the failure is logged once until a commit succeeds
    // again.
    int Commit();
    // Hands the buffered changes to the writer thread without waiting; returns the number handed (0 in
    // memory, or when the writer holds the hand-over lock: they stay buffered for the next call). A write
    // failure is logged by a later call.
    int CommitInBackground();
    // Changes not yet in the file: buffered, or handed to the writer and not yet written.
    int PendingChanges() const;

private:
    struct Impl;
    Impl* impl;
};

}  // namespace Engine
