#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <variant>

namespace Engine {

namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// Stored kinds; never renumber (files written by older builds must stay readable).
constexpr int KindInt = 1;
constexpr int KindFloat = 2;
constexpr int KindString = 3;
constexpr int SchemaVersion = 1;

PreferenceKind KindOfValue(const Value& v) {
    switch (v.index()) {
        case 0: return PreferenceKind::Int;
        case 1: return PreferenceKind::Float;
        default: return PreferenceKind::String;
    }
}

std::string SqliteMessage(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Only a file that is damaged, foreign or cannot be opened at all is moved aside. A file that is fine but
// busy (another process holds a lock) or cannot be written now (disk full, read-only, I/O error) is left
// alone, and the store stays in memory for this run.
bool IsBrokenFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:     // a foreign schema ("no such column")
        case SQLITE_CANTOPEN:  // not a file, or not readable
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH: return true;
        default: return false;
    }
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }
    void Reset() {
        if (stmt) sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    int Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    }
    sqlite3_stmt* get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that answers one text row (pragmas).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

struct OpenOutcome {
    enum Kind { Ok, Bad, Unusable } kind = Ok;
    std::string reason;
};

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Size in bytes, or -1 when the path is missing or not a regular file.
long long RegularFileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return -1;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

// Changes in key order; an empty optional is a deletion.
struct Batch {
    std::map<std::string, std::optional<Value>, std::less<>> changes;
    bool clear = false;  // delete-all, applied before the changes

    int Size() const { return static_cast<int>(changes.size()) + (clear ? 1 : 0); }
    bool Empty() const { return changes.empty() && !clear; }
    void Reset() {
        changes.clear();
        clear = false;
    }
    bool Deletes() const {
        if (clear) return true;
        for (const auto& [key, change] : changes)
            if (!change) return true;
        return false;
    }
    // Puts the changes of a later batch on top of this one.
    void Absorb(Batch&& newer) {
        if (newer.clear || Empty()) {
            changes.swap(newer.changes);
            clear = newer.clear;
        } else {
            changes.merge(newer.changes);  // moves the keys this batch lacks; the rest stay in newer
            for (auto& [key, change] : newer.changes) changes[key] = std::move(change);
        }
        newer.Reset();
    }
};

// What a backup file beside the store is good for.
enum class BackupState {
    Missing,
    Usable,      // passes the store's checks
    Damaged,     // not a store: may be replaced
    Unreadable,  // exists but cannot be checked now (permissions, locked, I/O error): left alone
};

bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // no preferences table, or a foreign one
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH: return true;
        default: return false;
    }
}

// Checks a backup the way the store itself is checked, and counts its entries.
BackupState InspectBackup(const std::string& bak, int* entries = nullptr) {
    if (entries) *entries = 0;
    std::error_code ec;
    const fs::file_status st = fs::status(bak, ec);
    if (ec || !fs::exists(st))
        return ec && ec != std::errc::no_such_file_or_directory ? BackupState::Unreadable : BackupState::Missing;
    if (!fs::is_regular_file(st)) return BackupState::Unreadable;
    sqlite3* b = nullptr;
    int rc = sqlite3_open_v2(bak.c_str(), &b, SQLITE_OPEN_READONLY, nullptr);
    std::string text;
    if (rc == SQLITE_OK) rc = QueryText(b, "PRAGMA integrity_check", text);
    if (rc == SQLITE_OK && text != "ok") rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(b, "SELECT key, kind, value FROM preferences LIMIT 1", -1, &s, nullptr);
        if (s) sqlite3_finalize(s);
    }
    if (rc == SQLITE_OK) {
        rc = QueryText(b, "SELECT count(*) FROM preferences", text);
        if (rc == SQLITE_OK && entries) *entries = std::atoi(text.c_str());
    }
    if (b) sqlite3_close_v2(b);
    if (rc == SQLITE_OK) return BackupState::Usable;
    // A zero-length backup reads as an empty database without the table: damaged, like any other.
    return IsDamage(rc) ? BackupState::Damaged : BackupState::Unreadable;
}

// Temporary backup files are "<backup>.tmp-<pid>-<n>": one per writer, so that two processes (the game and
// a `prefs` command) never write the same one. Those left by a process that was killed are removed.
std::string TempBackupName(const std::string& bak) {
    static std::atomic<unsigned> counter{0};
    return bak + ".tmp-" + std::to_string(static_cast<long long>(getpid())) + "-" + std::to_string(++counter);
}

void RemoveOrphanedTempBackups(const std::string& bak) {
    const fs::path bakPath(bak);
    const std::string prefix = bakPath.filename().string() + ".tmp-";
    std::error_code ec;
    const fs::path dir = bakPath.has_parent_path() ? bakPath.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long long pid = std::atoll(name.c_str() + prefix.size());
        if (pid <= 0 || pid == getpid()) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // its writer still runs
        RemoveQuietly(it->path().string());
    }
}

}  // namespace

const char* PreferenceKindName(PreferenceKind kind) {
    switch (kind) {
        case PreferenceKind::Int: return "int";
        case PreferenceKind::Float: return "float";
        case PreferenceKind::String: return "string";
        case PreferenceKind::None: break;
    }
    return "none";
}

struct PreferenceStore::Impl {
    // Main thread only.
    ValueMap values;
    Batch pending;  // changes not yet handed to the writer
    std::string path;
    bool commitFailing = false;  // a write failure was logged; logged once until a commit succeeds again

    // The connection and its statements: the main thread's while no writer runs (Open, Close); while it
    // runs, they belong to the thread with a write in flight (inFlight > 0), the writer or Commit().
    sqlite3* db = nullptr;
    Statement begin, commit, rollback, upsert, remove, clear;
    std::thread writer;
    bool changedSinceBackup = false;  // the writer's while it runs; read by the main thread once joined

    // Shared with the writer thread, under `lock`.
    mutable std::mutex lock;
    std::condition_variable wake;  // the writer waits here for work
    std::condition_variable done;  // Commit() waits here for the writer's write to end
    Batch queued;                  // handed over, not yet taken by the writer
    int inFlight = 0;              // changes being written now (by either thread); the connection is in use
    std::uint64_t handedSerial = 0, writtenSerial = 0;  // hand-overs, counted; the last one in the file
    long long writtenChanges = 0;
    bool writeFailing = false;
    bool stopWriter = false;
    struct Note {
        LogLevel level;
        std::string text;
    };
    std::vector<Note> notes;  // the writer's messages, logged by the main thread

    void Put(std::string_view key, Value v) {
        auto it = values.find(key);
        if (it == values.end()) values.emplace(std::string(key), v);
        else it->second = v;
        auto p = pending.changes.find(key);
        if (p == pending.changes.end()) pending.changes.emplace(std::string(key), std::move(v));
        else p->second = std::move(v);
    }

    void CloseDb() {
        begin.Reset();
        commit.Reset();
        rollback.Reset();
        upsert.Reset();
        remove.Reset();
        clear.Reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opens the file, checks it and reads every row into `loaded`. On anything but Ok the connection is
    // closed again.
    OpenOutcome TryOpen(const std::string& file, ValueMap& loaded) {
        OpenOutcome out;
        auto fail = [&](int rc, const char* what) {
            out.kind = IsBrokenFile(rc) ? OpenOutcome::Bad : OpenOutcome::Unusable;
            out.reason = std::string(what) + ": " + SqliteMessage(db, rc);
            CloseDb();
            return out;
        };
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "open");
        sqlite3_extended_result_codes(db, 1);
        // Writes run on the writer thread, and Commit() waits for them at pause and exit: a store that stays
        // busy longer keeps its changes for the next try.
        sqlite3_busy_timeout(db, 100);

        std::string text;
        rc = QueryText(db, "PRAGMA journal_mode=WAL", text);
        if (rc != SQLITE_OK) return fail(rc, "journal mode");
        if (text != "wal") {
            out.kind = OpenOutcome::Unusable;
            out.reason = "the file refuses write-ahead logging (journal mode '" + text + "')";
            CloseDb();
            return out;
        }
        // In WAL mode NORMAL keeps every committed transaction across a killed process and the file
        // consistent across a power cut (which may lose the last few commits).
        rc = Exec(db, "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, "synchronous");
        rc = QueryText(db, "PRAGMA integrity_check", text);
        if (rc != SQLITE_OK) return fail(rc, "integrity check");
        if (text != "ok") {
            out.kind = OpenOutcome::Bad;
            out.reason = "integrity check: " + text;
            CloseDb();
            return out;
        }
        // A file we may write that still reads as read-only (known once its header is read) has a damaged
        // write-version byte: every commit would fail, so it counts as broken. One we may not write cannot
        // be used now.
        if (sqlite3_db_readonly(db, "main") == 1) {
            std::error_code permError;
            const fs::perms perms = fs::status(file, permError).permissions();
            out.kind = !permError && (perms & fs::perms::owner_write) != fs::perms::none ? OpenOutcome::Bad
                                                                                         : OpenOutcome::Unusable;
            out.reason = "the file opens read-only";
            CloseDb();
            return out;
        }
        rc = Exec(db,
                  "CREATE TABLE IF NOT EXISTS preferences("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        if (rc != SQLITE_OK) return fail(rc, "create table");
        rc = QueryText(db, "PRAGMA user_version", text);
        if (rc != SQLITE_OK) return fail(rc, "schema version");
        const int version = std::atoi(text.c_str());
        if (version == 0) {
            rc = Exec(db, "PRAGMA user_version=1");
            if (rc != SQLITE_OK) return fail(rc, "schema version");
        } else if (version > SchemaVersion) {
            Log::Warning("Preference store '{}' was written by a newer version (schema {}); reading what it can.", file,
                         version);
        }

        Statement select;
        rc = select.Prepare(db, "SELECT key, kind, value FROM preferences");
        if (rc != SQLITE_OK) return fail(rc, "read");
        int skipped = 0;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const int klen = sqlite3_column_bytes(s, 0);
            if (!k) {
                ++skipped;
                continue;
            }
            std::string key(k, static_cast<size_t>(klen));
            const int kind = sqlite3_column_int(s, 1);
            const int type = sqlite3_column_type(s, 2);
            if (kind == KindInt && type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    ++skipped;
                    continue;
                }
                loaded[std::move(key)] = static_cast<int>(v);
            } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                // Only 32-bit floats are stored: a finite value beyond their range is damage, like an
                // out-of-range integer (infinities themselves round-trip).
                const double d = sqlite3_column_double(s, 2);
                if (std::isfinite(d) && std::abs(d) > std::numeric_limits<float>::max()) {
                    ++skipped;
                    continue;
                }
                loaded[std::move(key)] = static_cast<float>(d);
            } else if (kind == KindString && type == SQLITE_TEXT) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                loaded[std::move(key)] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            } else {
                ++skipped;
            }
        }
        if (rc != SQLITE_DONE) {
            select.Reset();
            return fail(rc, "read");
        }
        select.Reset();
        if (skipped > 0)
            Log::Warning("Preference store '{}': skipped {} entries of an unknown kind or out of range.", file,
                         skipped);

        struct {
            Statement* stmt;
            const char* sql;
        } const statements[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&upsert, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)"},
            {&remove, "DELETE FROM preferences WHERE key = ?1"},
            {&clear, "DELETE FROM preferences"},
        };
        for (auto& st : statements) {
            rc = st.stmt->Prepare(db, st.sql);
            if (rc != SQLITE_OK) return fail(rc, "prepare");
        }
        path = file;
        return out;
    }

    // Keeps a verified copy of the open store beside it; the copy is what a broken file is replaced by.
    // A store with fewer entries than the backup replaces it only right after the player deleted entries
    // (`afterDeletion`); otherwise entries went missing some other way and the richer backup is kept.
    // Runs where the connection is owned: the main thread at open and close, the writer after a deletion.
    // Returns a warning to log, or nothing.
    std::optional<std::string> WriteBackup(bool afterDeletion) {
        changedSinceBackup = false;
        const std::string bak = path + ".bak";
        int backupEntries = 0;
        const BackupState state = InspectBackup(bak, &backupEntries);
        if (state == BackupState::Unreadable)
            return fmt::format("The preference backup '{}' cannot be read now; it is left as it is.", bak);
        if (state == BackupState::Usable && !afterDeletion) {
            std::string count;
            if (QueryText(db, "SELECT count(*) FROM preferences", count) != SQLITE_OK ||
                std::atoi(count.c_str()) < backupEntries)
                return std::nullopt;
        }
        const std::string tmp = TempBackupName(bak);
        sqlite3* dest = nullptr;
        int rc = sqlite3_open_v2(tmp.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // No syncing: a backup torn by a crash fails its check and is simply not used.
        if (rc == SQLITE_OK) rc = Exec(dest, "PRAGMA synchronous=OFF");
        if (rc == SQLITE_OK) {
            sqlite3_backup* b = sqlite3_backup_init(dest, "main", db, "main");
            if (b) {
                rc = sqlite3_backup_step(b, -1);
                sqlite3_backup_finish(b);
                rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            } else {
                rc = sqlite3_errcode(dest);
            }
        }
        // The copy keeps a rollback journal, so that reading it (checks, restores) makes no side files.
        std::string mode;
        if (rc == SQLITE_OK) rc = QueryText(dest, "PRAGMA journal_mode=DELETE", mode);
        if (dest) sqlite3_close_v2(dest);
        std::error_code ec;
        if (rc == SQLITE_OK) fs::rename(tmp, bak, ec);
        if (rc != SQLITE_OK || ec) {
            RemoveQuietly(tmp);
            return fmt::format("Could not write the preference backup '{}' ({}).", bak,
                               rc != SQLITE_OK ? sqlite3_errstr(rc) : ec.message());
        }
        return std::nullopt;
    }

    // Renames the store and its log files to "<file>.corrupt-<seconds>"; returns the new name or "" when
    // the file could not be moved.
    static std::string MoveAside(const std::string& file) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const long long secs = std::chrono::duration_cast<std::chrono::seconds>(now).count();
        std::string target = file + ".corrupt-" + std::to_string(secs);
        for (int n = 1; Exists(target); ++n)
            target = file + ".corrupt-" + std::to_string(secs) + "-" + std::to_string(n);
        std::error_code ec;
        fs::rename(file, target, ec);
        if (ec) return {};
        for (const char* suffix : {"-wal", "-shm"}) {
            if (!Exists(file + suffix)) continue;
            std::error_code ec2;
            fs::rename(file + suffix, target + suffix, ec2);
            if (ec2) RemoveQuietly(file + suffix);
        }
        return target;
    }

    // Writes one batch in one transaction, on the thread that holds the connection (see inFlight).
    bool WriteBatch(const Batch& batch, std::string& error) {
        auto step = [&](Statement& st) {
            int rc = sqlite3_step(st.get());
            sqlite3_reset(st.get());
            return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
        };
        const char* stage = "begin";
        int rc = step(begin);
        if (rc == SQLITE_OK && batch.clear) {
            stage = "delete all";
            rc = step(clear);
        }
        for (auto it = batch.changes.begin(); rc == SQLITE_OK && it != batch.changes.end(); ++it) {
            const std::string& key = it->first;
            if (!it->second) {
                stage = "delete";
                sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                rc = step(remove);
                sqlite3_clear_bindings(remove.get());
                continue;
            }
            stage = "write";
            sqlite3_stmt* s = upsert.get();
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            const Value& v = *it->second;
            if (auto* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(s, 2, KindInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(s, 2, KindFloat);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& str = std::get<std::string>(v);
                sqlite3_bind_int(s, 2, KindString);
                sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            }
            rc = step(upsert);
            sqlite3_clear_bindings(s);
        }
        if (rc == SQLITE_OK) {
            stage = "commit";
            rc = step(commit);
        }
        if (rc == SQLITE_OK) return true;
        error = std::string(stage) + " failed (" + sqlite3_errmsg(db) + ")";
        if (!sqlite3_get_autocommit(db)) step(rollback);
        return false;
    }

    // Takes everything queued and writes it as one batch, with `guard` released meanwhile. Called with the
    // lock held and nothing in flight, by the writer thread or by Commit() on the main thread. A failed
    // batch goes back in front of whatever was handed over meanwhile.
    void WriteQueued(std::unique_lock<std::mutex>& guard) {
        Batch batch;
        batch.Absorb(std::move(queued));
        const std::uint64_t serial = handedSerial;
        inFlight = batch.Size();
        guard.unlock();

        std::string error;
        const bool written = WriteBatch(batch, error);
        std::optional<std::string> backupWarning;
        if (written) {
            changedSinceBackup = true;
            // After a deletion the backup follows at once: a kill before the next clean close must not
            // leave a backup that brings the deleted entries back, or that no later backup replaces.
            if (batch.Deletes()) backupWarning = WriteBackup(true);
        }
        const int size = batch.Size();
        if (written) batch.Reset();  // freed before the lock is taken again

        guard.lock();
        inFlight = 0;
        if (written) {
            writtenSerial = serial;
            writtenChanges += size;
            if (writeFailing)
                notes.push_back({LogLevel::Info, fmt::format("Preference store '{}': commits work again.", path)});
            writeFailing = false;
        } else {
            if (!writeFailing)
                notes.push_back({LogLevel::Error, fmt::format("Preference store '{}': {}; keeping {} changes for the "
                                                              "next commit.",
                                                              path, error, size + queued.Size())});
            writeFailing = true;
            batch.Absorb(std::move(queued));
            queued.Absorb(std::move(batch));
        }
        if (backupWarning) notes.push_back({LogLevel::Warning, std::move(*backupWarning)});
    }

    // The writer thread: writes what the main thread hands over, a batch at a time. After a failure it
    // waits RetryInterval (or the next Commit(), which writes on its own thread) before trying again.
    static constexpr auto RetryInterval = std::chrono::milliseconds(250);

    void WriterLoop() {
        std::unique_lock guard(lock);
        for (;;) {
            auto ready = [&] { return stopWriter || (inFlight == 0 && !queued.Empty() && !writeFailing); };
            if (writeFailing) wake.wait_for(guard, RetryInterval, ready);
            else wake.wait(guard, ready);
            if (stopWriter) return;
            if (inFlight > 0 || queued.Empty()) continue;
            WriteQueued(guard);
            done.notify_all();
        }
    }

    void StartWriter() {
        {
            std::lock_guard guard(lock);
            queued.Reset();
            inFlight = 0;
            handedSerial = writtenSerial = 0;
            writtenChanges = 0;
            writeFailing = stopWriter = false;
        }
        writer = std::thread([this] { WriterLoop(); });
    }

    // Joins the writer; what it could not write goes back under the main thread's buffered changes.
    void StopWriter() {
        if (!writer.joinable()) return;
        {
            std::lock_guard guard(lock);
            stopWriter = true;
        }
        wake.notify_one();
        writer.join();
        Batch rest;
        rest.Absorb(std::move(queued));
        rest.Absorb(std::move(pending));
        pending.Absorb(std::move(rest));
    }

    // Logs what the writer had to say. Main thread.
    void LogNotes() {
        std::vector<Note> taken;
        {
            std::lock_guard guard(lock);
            taken.swap(notes);
        }
        for (Note& n : taken) {
            if (n.level == LogLevel::Error) {
                if (commitFailing) continue;  // once until a commit succeeds again
                commitFailing = true;
            } else if (n.level == LogLevel::Info) {
                commitFailing = false;
            }
            Log::Write(n.level, n.text);
        }
    }
};

PreferenceStore::PreferenceStore() : impl(new Impl) {}

PreferenceStore::~PreferenceStore() {
    Close();
    delete impl;
}

PreferenceStore& PreferenceStore::Instance() {
    // The log is set up before the store, so that it is torn down after the store's last commit at exit.
    static const int logFirst = Log::ErrorCount();
    static PreferenceStore store;
    (void)logFirst;
    return store;
}

std::string PreferenceStore::PathInDataDir(const std::string& dataDir) {
    return (fs::path(dataDir) / FileName).string();
}

PreferenceOpenResult PreferenceStore::Open(const std::string& path) {
    Close();
    ValueMap loaded;
    PreferenceOpenResult result = PreferenceOpenResult::Opened;
    const std::string bak = path + ".bak";
    RemoveOrphanedTempBackups(bak);

    // A zero-length file opens as a new, empty store; with a backup that holds entries it is a store that
    // lost its contents (unless its write-ahead log still holds them), and is treated as damaged.
    OpenOutcome first;
    int backupEntries = 0;
    if (RegularFileSize(path) == 0 && RegularFileSize(path + "-wal") <= 0 &&
        InspectBackup(bak, &backupEntries) == BackupState::Usable && backupEntries > 0) {
        first.kind = OpenOutcome::Bad;
        first.reason = "the file is empty";
    } else {
        first = impl->TryOpen(path, loaded);
    }
    if (first.kind == OpenOutcome::Unusable) {
        Log::Error("Preference store '{}' cannot be used now ({}); keeping preferences in memory.", path, first.reason);
        return PreferenceOpenResult::Failed;
    }
    if (first.kind == OpenOutcome::Bad) {
        loaded.clear();
        const std::string aside = Exists(path) ? Impl::MoveAside(path) : std::string();
        if (aside.empty()) {
            Log::Error(
                "Preference store '{}' cannot be used ({}) and cannot be moved aside; keeping preferences "
                "in memory.",
                path, first.reason);
            return PreferenceOpenResult::Failed;
        }
        bool restored = false;
        const BackupState backup = InspectBackup(bak);
        if (backup == BackupState::Usable) {
            std::error_code ec;
            fs::copy_file(bak, path, fs::copy_options::overwrite_existing, ec);
            if (!ec) {
                OpenOutcome again = impl->TryOpen(path, loaded);
                restored = again.kind == OpenOutcome::Ok;
                if (!restored) {
                    loaded.clear();
                    RemoveQuietly(path);
                }
            }
        }
        // A backup that could not be restored or read now is kept (the new store holds fewer entries).
        if (!restored && (backup == BackupState::Usable || backup == BackupState::Unreadable)) {
            Log::Warning("The preference backup '{}' could not be {}; it is kept as it is.", bak,
                         backup == BackupState::Usable ? "restored" : "read");
        }
        if (!restored) {
            OpenOutcome fresh = impl->TryOpen(path, loaded);
            if (fresh.kind != OpenOutcome::Ok) {
                Log::Error(
                    "Preference store '{}' was unreadable ({}); moved it to '{}', but a new store cannot be "
                    "created ({}); keeping preferences in memory.",
                    path, first.reason, aside, fresh.reason);
                return PreferenceOpenResult::Failed;
            }
        }
        Log::Error("Preference store '{}' was unreadable ({}); moved it to '{}' and {}.", path, first.reason, aside,
                   restored ? "restored the last good backup" : "started with an empty store");
        result = restored ? PreferenceOpenResult::RestoredFromBackup : PreferenceOpenResult::StartedEmpty;
    }
    if (auto warning = impl->WriteBackup(false)) Log::Warning("{}", *warning);

    if (impl->pending.clear) loaded.clear();
    for (auto& [key, change] : impl->pending.changes) {
        if (change) loaded[key] = *change;
        else loaded.erase(key);
    }
    impl->values = std::move(loaded);
    impl->commitFailing = false;
    impl->StartWriter();
    return result;
}

PreferenceOpenResult PreferenceStore::OpenInDataDir(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("Cannot create the data directory '{}' ({}); keeping preferences in memory.", dataDir, ec.message());
        return PreferenceOpenResult::Failed;
    }
    return Open(PathInDataDir(dataDir));
}

void PreferenceStore::Close() {
    if (!impl->db) return;
    Commit();
    impl->StopWriter();
    impl->LogNotes();
    // A clean close refreshes the backup, so that it holds this session's state.
    if (impl->changedSinceBackup && impl->pending.Empty())
        if (auto warning = impl->WriteBackup(false)) Log::Warning("{}", *warning);
    impl->CloseDb();
    impl->path.clear();
}

bool PreferenceStore::IsOpen() const { return impl->db != nullptr; }
const std::string& PreferenceStore::Path() const { return impl->path; }

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = impl->values.find(key);
    if (it != impl->values.end())
        if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) { impl->Put(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // NaN would read back as a missing value from SQLite; infinities are kept.
    if (std::isnan(value)) {
        Log::Warning("Preference '{}': NaN stored as 0.", key);
        value = 0.0f;
    }
    impl->Put(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { impl->Put(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const { return impl->values.find(key) != impl->values.end(); }

PreferenceKind PreferenceStore::KindOf(std::string_view key) const {
    auto it = impl->values.find(key);
    return it == impl->values.end() ? PreferenceKind::None : KindOfValue(it->second);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return;
    impl->values.erase(it);
    auto p = impl->pending.changes.find(key);
    if (p == impl->pending.changes.end()) impl->pending.changes.emplace(std::string(key), std::nullopt);
    else p->second.reset();
}

void PreferenceStore::DeleteAll() {
    impl->values.clear();
    impl->pending.changes.clear();
    impl->pending.clear = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl->values.size());
    for (const auto& [k, v] : impl->values) keys.push_back(k);
    return keys;
}

int PreferenceStore::CommitInBackground() {
    Impl& m = *impl;
    // In memory the changes stay buffered, so that a later Open() writes them.
    if (!m.writer.joinable()) return 0;
    m.LogNotes();
    if (m.pending.Empty()) return 0;
    const int handed = m.pending.Size();
    {
        // The writer holds the lock only to take a batch or to record a result, but it may be preempted
        // meanwhile: rather than wait, a frame that finds the lock taken leaves its changes buffered for
        // the next frame's hand-over (reads see them either way).
        std::unique_lock guard(m.lock, std::try_to_lock);
        if (!guard.owns_lock()) return 0;
        m.queued.Absorb(std::move(m.pending));
        ++m.handedSerial;
    }
    m.wake.notify_one();
    return handed;
}

int PreferenceStore::Commit() {
    Impl& m = *impl;
    if (!m.writer.joinable()) return 0;
    int written = 0;
    {
        std::unique_lock guard(m.lock);
        if (!m.pending.Empty()) {
            m.queued.Absorb(std::move(m.pending));
            ++m.handedSerial;
        }
        const std::uint64_t target = m.handedSerial;
        if (m.writtenSerial < target) {
            const long long before = m.writtenChanges;
            // The writer may be writing an earlier batch; what is left is written here, without waiting
            // for the writer thread to be scheduled.
            m.done.wait(guard, [&] { return m.inFlight == 0; });
            if (m.writtenSerial < target && !m.queued.Empty()) m.WriteQueued(guard);
            if (m.writtenSerial >= target) written = static_cast<int>(m.writtenChanges - before);
        }
    }
    m.wake.notify_one();  // a failed batch is back in the queue for the writer's retries
    m.LogNotes();
    return written;
}

int PreferenceStore::PendingChanges() const {
    std::lock_guard guard(impl->lock);
    return impl->pending.Size() + impl->queued.Size() + impl->inFlight;
}

}  // namespace Engine
