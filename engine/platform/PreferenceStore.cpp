#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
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
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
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
    ValueMap values;
    // Buffered changes in key order; an empty optional is a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool pendingClear = false;

    sqlite3* db = nullptr;
    std::string path;
    Statement begin, commit, rollback, upsert, remove, clear;
    bool commitFailing = false;  // logged once until a commit succeeds again
    bool changedSinceBackup = false;

    void Put(std::string_view key, Value v) {
        auto it = values.find(key);
        if (it == values.end()) values.emplace(std::string(key), v);
        else it->second = v;
        auto p = pending.find(key);
        if (p == pending.end()) pending.emplace(std::string(key), std::move(v));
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
        // Short: a commit runs inside a frame. A busy store keeps its changes buffered for the next frame.
        sqlite3_busy_timeout(db, 50);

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
        rc = Exec(db, "CREATE TABLE IF NOT EXISTS preferences("
                      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        if (rc != SQLITE_OK) return fail(rc, "create table");
        rc = QueryText(db, "PRAGMA user_version", text);
        if (rc != SQLITE_OK) return fail(rc, "schema version");
        const int version = std::atoi(text.c_str());
        if (version == 0) {
            rc = Exec(db, "PRAGMA user_version=1");
            if (rc != SQLITE_OK) return fail(rc, "schema version");
        } else if (version > SchemaVersion) {
            Log::Warning("Preference store '{}' was written by a newer version (schema {}); reading what it can.",
                         file, version);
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
            Log::Warning("Preference store '{}': skipped {} entries of an unknown kind or out of range.", file, skipped);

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
    void WriteBackup() {
        changedSinceBackup = false;
        const std::string bak = path + ".bak";
        const std::string tmp = bak + ".tmp";
        RemoveQuietly(tmp);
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
        if (dest) sqlite3_close_v2(dest);
        std::error_code ec;
        if (rc == SQLITE_OK) fs::rename(tmp, bak, ec);
        if (rc != SQLITE_OK || ec) {
            Log::Warning("Could not write the preference backup '{}' ({}).", bak,
                         rc != SQLITE_OK ? sqlite3_errstr(rc) : ec.message());
            RemoveQuietly(tmp);
        }
    }

    // Renames the store and its log files to "<file>.corrupt-<seconds>"; returns the new name or "" when
    // the file could not be moved.
    static std::string MoveAside(const std::string& file) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const long long secs = std::chrono::duration_cast<std::chrono::seconds>(now).count();
        std::string target = file + ".corrupt-" + std::to_string(secs);
        for (int n = 1; Exists(target); ++n) target = file + ".corrupt-" + std::to_string(secs) + "-" + std::to_string(n);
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

    // A backup is used only if it passes the same checks as the store itself.
    static bool BackupUsable(const std::string& bak) {
        if (!Exists(bak)) return false;
        sqlite3* b = nullptr;
        int rc = sqlite3_open_v2(bak.c_str(), &b, SQLITE_OPEN_READONLY, nullptr);
        std::string text;
        if (rc == SQLITE_OK) rc = QueryText(b, "PRAGMA integrity_check", text);
        if (rc == SQLITE_OK && text == "ok") {
            sqlite3_stmt* s = nullptr;
            rc = sqlite3_prepare_v2(b, "SELECT key, kind, value FROM preferences LIMIT 1", -1, &s, nullptr);
            if (s) sqlite3_finalize(s);
        }
        if (b) sqlite3_close_v2(b);
        return rc == SQLITE_OK && text == "ok";
    }
};

PreferenceStore::PreferenceStore() : impl(new Impl) {}

PreferenceStore::~PreferenceStore() {
    Close();
    delete impl;
}

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

std::string PreferenceStore::PathInDataDir(const std::string& dataDir) {
    return (fs::path(dataDir) / FileName).string();
}

PreferenceOpenResult PreferenceStore::Open(const std::string& path) {
    Close();
    ValueMap loaded;
    PreferenceOpenResult result = PreferenceOpenResult::Opened;
    OpenOutcome first = impl->TryOpen(path, loaded);
    if (first.kind == OpenOutcome::Unusable) {
        Log::Error("Preference store '{}' cannot be used now ({}); keeping preferences in memory.", path,
                   first.reason);
        return PreferenceOpenResult::Failed;
    }
    if (first.kind == OpenOutcome::Bad) {
        loaded.clear();
        const std::string aside = Exists(path) ? Impl::MoveAside(path) : std::string();
        if (aside.empty()) {
            Log::Error("Preference store '{}' cannot be used ({}) and cannot be moved aside; keeping preferences "
                       "in memory.", path, first.reason);
            return PreferenceOpenResult::Failed;
        }
        const std::string bak = path + ".bak";
        bool restored = false;
        if (Impl::BackupUsable(bak)) {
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
        if (!restored) {
            OpenOutcome fresh = impl->TryOpen(path, loaded);
            if (fresh.kind != OpenOutcome::Ok) {
                Log::Error("Preference store '{}' was unreadable ({}); moved it to '{}', but a new store cannot be "
                           "created ({}); keeping preferences in memory.", path, first.reason, aside, fresh.reason);
                return PreferenceOpenResult::Failed;
            }
        }
        Log::Error("Preference store '{}' was unreadable ({}); moved it to '{}' and {}.", path, first.reason, aside,
                   restored ? "restored the last good backup" : "started with an empty store");
        result = restored ? PreferenceOpenResult::RestoredFromBackup : PreferenceOpenResult::StartedEmpty;
    }
    impl->WriteBackup();

    if (impl->pendingClear) loaded.clear();
    for (auto& [key, change] : impl->pending) {
        if (change) loaded[key] = *change;
        else loaded.erase(key);
    }
    impl->values = std::move(loaded);
    impl->commitFailing = false;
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
    // A clean close refreshes the backup, so that it holds this session's state.
    if (impl->changedSinceBackup && impl->pending.empty() && !impl->pendingClear) impl->WriteBackup();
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
    auto p = impl->pending.find(key);
    if (p == impl->pending.end()) impl->pending.emplace(std::string(key), std::nullopt);
    else p->second.reset();
}

void PreferenceStore::DeleteAll() {
    impl->values.clear();
    impl->pending.clear();
    impl->pendingClear = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl->values.size());
    for (const auto& [k, v] : impl->values) keys.push_back(k);
    return keys;
}

int PreferenceStore::Commit() {
    Impl& m = *impl;
    // In memory the changes stay buffered, so that a later Open() writes them.
    if (!m.db) return 0;
    if (m.pending.empty() && !m.pendingClear) return 0;

    auto step = [&](Statement& st) {
        int rc = sqlite3_step(st.get());
        sqlite3_reset(st.get());
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    };
    const char* stage = "begin";
    int rc = step(m.begin);
    if (rc == SQLITE_OK && m.pendingClear) {
        stage = "delete all";
        rc = step(m.clear);
    }
    for (auto it = m.pending.begin(); rc == SQLITE_OK && it != m.pending.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            stage = "delete";
            sqlite3_bind_text(m.remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            rc = step(m.remove);
            sqlite3_clear_bindings(m.remove.get());
            continue;
        }
        stage = "write";
        sqlite3_stmt* s = m.upsert.get();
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
        rc = step(m.upsert);
        sqlite3_clear_bindings(s);
    }
    if (rc == SQLITE_OK) {
        stage = "commit";
        rc = step(m.commit);
    }
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(m.db)) step(m.rollback);
        if (!m.commitFailing)
            Log::Error("Preference store '{}': {} failed ({}); keeping {} changes for the next commit.", m.path, stage,
                       sqlite3_errmsg(m.db), m.pending.size() + (m.pendingClear ? 1 : 0));
        m.commitFailing = true;
        return 0;
    }
    const int written = static_cast<int>(m.pending.size()) + (m.pendingClear ? 1 : 0);
    m.pending.clear();
    m.pendingClear = false;
    m.changedSinceBackup = true;
    if (m.commitFailing) Log::Info("Preference store '{}': commits work again.", m.path);
    m.commitFailing = false;
    return written;
}

int PreferenceStore::PendingChanges() const {
    return static_cast<int>(impl->pending.size()) + (impl->pendingClear ? 1 : 0);
}

}  // namespace Engine
