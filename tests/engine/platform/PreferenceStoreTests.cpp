/*
 * Tests a key-value store kept in an SQLite file, through its public calls and by looking at the
 * files it leaves. Setters change values in memory, Commit or the close writes them to the store
 * file, and a clean close also refreshes a copy at the same path plus ".bak". Most tests take a
 * fresh temporary folder, bring the store or its backup into some state, open it, and check the
 * open result, the values, the log and the neighbouring files. Inner blocks matter: the store's
 * destructor commits and closes, so the files reach their final state only after the block ends. A
 * LogCapture has to exist before the call whose messages it checks.
 */
#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceKind;
using Engine::PreferenceOpenResult;
using Engine::PreferenceStore;
using TestSupport::TempDir;

namespace {

// With a start position of 0, rfind can match only at the front of the name, so this is a prefix
// test. The directory gives the names in no fixed order, so callers rely on the count or on a
// single entry.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
}

// Reads a store file directly, as another program would: the number of entries and one integer
// (-1 when the file cannot be read or the key is missing).
int EntriesIn(const std::string& file) {
    // The file is opened read-only so that the check itself cannot create a missing file. n leaves
    // -1 only when the open, the prepare and the step all succeed, which keeps an unreadable file
    // apart from an empty table, whose count is 0.
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM preferences", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // Finalizing is harmless after a failed prepare, which leaves st null.
        sqlite3_finalize(st);
    }
    // SQLite can hand out a handle even when the open fails, so the close stands outside the if.
    sqlite3_close(db);
    return n;
}

// Returns -1 for a missing key as well as for an unreadable file, so it suits only keys whose
// expected value is not -1.
int IntIn(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    int v = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The condition on kind limits the lookup to integers: a key stored as a float or a string
        // gives -1, not a converted number.
        if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1 AND kind = 1", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return v;
}

// A store with the player's data and its backup, as a clean close leaves them.
constexpr const char* ScoreKey = "SaveRoot>playerSave|Param:score";

// Leaves 21 entries, the score of 500 and gun0 to gun19. The store closes when the function
// returns, and that close writes the backup the callers depend on. A failed ASSERT leaves only
// this helper, not the calling test.
void SaveThePlayersData(const std::string& path) {
    PreferenceStore s;
    ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened);
    s.SetInt(ScoreKey, 500);
    for (int i = 0; i < 20; ++i) s.SetString("gun" + std::to_string(i), "bought");
    ASSERT_EQ(s.Commit(), 21);
}

}  // namespace

// No file is opened, so this covers the store working from memory alone. The defaults differ from
// the stored values, so a read through the wrong kind has to show the default: GetInt on "f" must
// give -1, not 2.
TEST(PreferenceStore, KindsStayApart) {
    PreferenceStore s;
    s.SetInt("i", 7);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "text");
    struct Case {
        const char* key;
        int intRead;
        float floatRead;
        std::string stringRead;
        PreferenceKind kind;
    } const cases[] = {
        {"i", 7, -1.0f, "dflt", PreferenceKind::Int},
        {"f", -1, 2.5f, "dflt", PreferenceKind::Float},
        {"s", -1, -1.0f, "text", PreferenceKind::String},
        {"missing", -1, -1.0f, "dflt", PreferenceKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -1), c.intRead);
        EXPECT_EQ(s.GetFloat(c.key, -1.0f), c.floatRead);
        EXPECT_EQ(s.GetString(c.key, "dflt"), c.stringRead);
        EXPECT_EQ(s.KindOf(c.key), c.kind);
        EXPECT_EQ(s.HasKey(c.key), c.kind != PreferenceKind::None);
    }
    // A write of another kind replaces the value and its kind.
    s.SetFloat("i", 1.5f);
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetFloat("i"), 1.5f);
}

TEST(PreferenceStore, WritesAreBufferedUntilCommitAndReadAtOnce) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    PreferenceStore a;
    ASSERT_EQ(a.Open(path), PreferenceOpenResult::Opened);
    a.SetInt("score", 10);
    a.SetInt("score", 20);  // the same key twice is one change
    a.SetString("name", "x");
    EXPECT_EQ(a.GetInt("score"), 20);
    // Three setter calls touched two keys, so two changes are pending.
    EXPECT_EQ(a.PendingChanges(), 2);
    {
        PreferenceStore b;  // another reader sees nothing before the commit
        ASSERT_EQ(b.Open(path), PreferenceOpenResult::Opened);
        EXPECT_FALSE(b.HasKey("score"));
    }
    // Commit returns the number of changes it wrote and empties the buffer, so the next commit has
    // nothing to do and returns 0.
    EXPECT_EQ(a.Commit(), 2);
    EXPECT_EQ(a.PendingChanges(), 0);
    EXPECT_EQ(a.Commit(), 0);
    // The first store is still open here, so this one sees what Commit wrote and not something
    // that a close added.
    PreferenceStore c;
    ASSERT_EQ(c.Open(path), PreferenceOpenResult::Opened);
    EXPECT_EQ(c.GetInt("score"), 20);
    EXPECT_EQ(c.GetString("name"), "x");
}

TEST(PreferenceStore, ValuesAndKeysRoundTripUnchanged) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    // The explicit length keeps the zero byte and the "b" after it. Built from the literal alone,
    // the string would end after "a", and the test would not notice a store that cuts keys or
    // values at a zero byte.
    const std::string nul("a\0b", 3);
    struct Entry {
        std::string key;
        int kind;  // 0 int, 1 float, 2 string
        int i;
        float f;
        std::string s;
    };
    // Only the field that belongs to an entry's kind is written and compared; the others are
    // fillers. The list covers the ends of the int range, extreme floats, quotes and SQL text,
    // non-ASCII text, and an empty key.
    const std::vector<Entry> entries = {
        {"SaveRoot>playerSave|Param:score", 0, 1234, 0, ""},
        {"SaveRoot>playerSave>Gun@Pistol|Param:ammoReserve", 0, std::numeric_limits<int>::min(), 0, ""},
        {"max", 0, std::numeric_limits<int>::max(), 0, ""},
        {"SaveRoot>settingsSave|Param:screenSensitivyX", 1, 0, 0.38f, ""},
        {"tiny", 1, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"big", 1, 0, -std::numeric_limits<float>::max(), ""},
        {"inf", 1, 0, std::numeric_limits<float>::infinity(), ""},
        {"quote's \"double\" -- ; DROP TABLE preferences;", 2, 0, 0, "it's \"quoted\"; DELETE FROM preferences"},
        {"北京市|上海市>设置", 2, 0, 0, "不存在安卓对象 ✓ é"},
        {"SaveRoot>playerSave|Param:buyedClothes", 2, 0, 0, "AwEC|ABC"},
        {"empty", 2, 0, 0, ""},
        {nul, 2, 0, 0, nul},
        {"", 0, 5, 0, ""},
    };
    {
        PreferenceStore s;
        ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened);
        for (const Entry& e : entries) {
            if (e.kind == 0) s.SetInt(e.key, e.i);
            else if (e.kind == 1) s.SetFloat(e.key, e.f);
            else s.SetString(e.key, e.s);
        }
        // This holds because the keys are all different. A key listed twice would count as one
        // change and fail here.
        EXPECT_EQ(s.Commit(), static_cast<int>(entries.size()));
    }
    PreferenceStore r;
    ASSERT_EQ(r.Open(path), PreferenceOpenResult::Opened);
    EXPECT_EQ(r.Keys().size(), entries.size());
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.key);
        if (e.kind == 0) {
            EXPECT_EQ(r.KindOf(e.key), PreferenceKind::Int);
            // The default of 99 is not the value of any int entry, so a missing key cannot pass as
            // a match.
            EXPECT_EQ(r.GetInt(e.key, 99), e.i);
        } else if (e.kind == 1) {
            EXPECT_EQ(r.KindOf(e.key), PreferenceKind::Float);
            EXPECT_EQ(r.GetFloat(e.key, 99.0f), e.f);  // bit-exact
        } else {
            EXPECT_EQ(r.KindOf(e.key), PreferenceKind::String);
            EXPECT_EQ(r.GetString(e.key, "missing"), e.s);
        }
    }
}

TEST(PreferenceStore, DeleteAndDeleteAllArePersisted) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    {
        PreferenceStore s;
        s.Open(path);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetInt("c", 3);
        s.Commit();
        s.DeleteKey("a");
        s.DeleteKey("never-there");
        // Only the delete of "a" is pending, since a delete of a key that is not there makes no
        // change.
        EXPECT_EQ(s.PendingChanges(), 1);
        s.Commit();
    }
    {
        PreferenceStore s;
        s.Open(path);
        // The comparison includes the order, so Keys has to give "b" before "c".
        EXPECT_EQ(s.Keys(), (std::vector<std::string>{"b", "c"}));
        // The clear must reach the file before the write that follows it. Applied the other way
        // round, it would remove "after" as well.
        s.DeleteAll();
        s.SetInt("after", 4);  // written after the clear in the same commit
        EXPECT_FALSE(s.HasKey("b"));
        s.Commit();
    }
    PreferenceStore s;
    s.Open(path);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"after"}));
}

TEST(PreferenceStore, ChangesMadeBeforeOpenAreKeptOnTopOfTheFile) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    {
        PreferenceStore s;
        s.Open(path);
        s.SetInt("stored", 1);
        s.SetInt("overridden", 1);
        s.SetInt("deleted", 1);
    }
    PreferenceStore s;
    // Set before the open, this 2 has to win over the 1 in the file, while "stored" is loaded
    // beside it.
    s.SetInt("overridden", 2);
    s.DeleteKey("deleted");    // not in memory yet: nothing to delete
    EXPECT_EQ(s.Commit(), 0);  // in memory: stays buffered
    ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened);
    EXPECT_EQ(s.GetInt("stored"), 1);
    EXPECT_EQ(s.GetInt("overridden"), 2);
    EXPECT_TRUE(s.HasKey("deleted"));
    // Only "overridden" is pending. The early delete found no key in memory and left no change
    // behind, so "deleted" came back with the file.
    EXPECT_EQ(s.Commit(), 1);
}

TEST(PreferenceStore, NanIsStoredAsZero) {
    LogCapture log;
    PreferenceStore s;
    s.SetFloat("f", std::nanf(""));
    // The default is 5, so reading 0 shows that the key was stored as zero and not dropped.
    EXPECT_EQ(s.GetFloat("f", 5.0f), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NaN"));
}

// ---- broken files ----

struct BrokenFile {
    // Used as the ending of the generated test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    // Puts the damaged file or folder at path. It may leave a backup next to it, which the test
    // removes.
    void (*make)(const std::string& path);
};

void Garbage(const std::string& path) { TestSupport::WriteFile(path, std::string(5000, 'x')); }

// 500 values of 100 bytes make at least 50,000 bytes, so halving the file cuts off data that the
// table needs. The inner block closes the store first, so that the entries are in the main file
// and not still in the write-ahead log.
void Truncated(const std::string& path) {
    {
        PreferenceStore s;
        s.Open(path);
        for (int i = 0; i < 500; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
        s.Commit();
    }
    std::string bytes = TestSupport::ReadFile(path);
    TestSupport::WriteFile(path, bytes.substr(0, bytes.size() / 2));
}

// Overwrites the first 100 bytes, which is the length of the SQLite file header, and leaves
// everything after them as it was.
void HeaderSmashed(const std::string& path) {
    {
        PreferenceStore s;
        s.Open(path);
        s.SetInt("k", 1);
    }
    std::string bytes = TestSupport::ReadFile(path);
    for (size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    TestSupport::WriteFile(path, bytes);
}

// A valid SQLite file whose table has the right name but none of the columns key, kind and value.
// SQLite opens it without complaint, so the store has to notice the wrong layout by itself.
void ForeignTable(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE preferences(x INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The subfolder keeps the folder from being empty, so a plain remove of path would fail.
void IsADirectory(const std::string& path) { std::filesystem::create_directories(path + "/inside"); }

class BrokenStore : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenStore, IsMovedAsideAndTheGameStartsWithAReadableStore) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    GetParam().make(path);
    // Some of the makers close a real store first, which writes a backup. With it in place the
    // open would restore the data instead of starting empty. Where there is no backup, the remove
    // does nothing.
    std::filesystem::remove(path + ".bak");
    LogCapture log;
    PreferenceStore s;
    EXPECT_EQ(s.Open(path), PreferenceOpenResult::StartedEmpty);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to"));
    EXPECT_EQ(FilesStartingWith(dir.Path(), "p.sqlite.corrupt-").size(), 1u);
    EXPECT_TRUE(s.Keys().empty());
    // The replacement store has to be usable at once, so a value is written, committed and read
    // back through a second store.
    s.SetInt("fresh", 3);
    EXPECT_EQ(s.Commit(), 1);
    s.Close();
    PreferenceStore again;
    // The next start must find an ordinary store and not go through the recovery again.
    EXPECT_EQ(again.Open(path), PreferenceOpenResult::Opened);
    EXPECT_EQ(again.GetInt("fresh"), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenStore,
                         ::testing::Values(BrokenFile{"Garbage", Garbage}, BrokenFile{"Truncated", Truncated},
                                           BrokenFile{"HeaderSmashed", HeaderSmashed},
                                           BrokenFile{"ForeignTable", ForeignTable},
                                           BrokenFile{"IsADirectory", IsADirectory}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PreferenceStore, BrokenStoreIsReplacedByTheLastGoodBackup) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    {
        PreferenceStore s;
        s.Open(path);
        s.SetInt("SaveRoot>playerSave|Param:score", 500);
    }  // a clean close refreshes the backup
    // Held in a variable because the moved-aside file is compared with it byte for byte at the
    // end.
    const std::string bad(4096, '\x7f');
    TestSupport::WriteFile(path, bad);
    LogCapture log;
    PreferenceStore s;
    EXPECT_EQ(s.Open(path), PreferenceOpenResult::RestoredFromBackup);
    EXPECT_EQ(s.GetInt("SaveRoot>playerSave|Param:score"), 500);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "restored the last good backup"));
    auto aside = FilesStartingWith(dir.Path(), "p.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TestSupport::ReadFile(dir.File(aside[0])), bad);  // kept for inspection, unchanged
}

// Stores that lost the player's data: each is moved aside (kept, unchanged) and the backup restored; the
// backup itself still holds the data afterwards, and the session's writes join it at the clean close.
TEST(PreferenceStore, StoreThatLostItsDataIsRestoredFromTheBackupWhichIsKept) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
        const char* kept;  // what the moved-aside file holds; nullptr for a folder
    } const cases[] = {
        {"zero-length file", [](const std::string& p) { TestSupport::WriteFile(p, ""); }, ""},
        {"zero-length file and log",
         [](const std::string& p) {
             TestSupport::WriteFile(p, "");
             TestSupport::WriteFile(p + "-wal", "");
         },
         ""},
        {"unreadable bytes", [](const std::string& p) { TestSupport::WriteFile(p, "not a store, 0123456789"); },
         "not a store, 0123456789"},
        {"a folder in its place",
         [](const std::string& p) {
             // The file has to go first, since a folder cannot be created where a regular file
             // stands.
             std::filesystem::remove(p);
             std::filesystem::create_directories(p + "/x");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("p.sqlite");
        SaveThePlayersData(path);
        // Confirms the starting point: without a backup that holds the score, there would be
        // nothing to restore in any of the cases.
        ASSERT_EQ(IntIn(path + ".bak", ScoreKey), 500);
        c.damage(path);
        LogCapture log;
        {
            PreferenceStore s;
            EXPECT_EQ(s.Open(path), PreferenceOpenResult::RestoredFromBackup);
            EXPECT_EQ(s.GetInt(ScoreKey), 500);
            // The score and the 20 gun entries.
            EXPECT_EQ(s.Keys().size(), 21u);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "restored the last good backup"));
            std::vector<std::string> aside = FilesStartingWith(dir.Path(), "p.sqlite.corrupt-");
            // Files that belong to the write-ahead log can share the prefix of the moved-aside
            // store. They are dropped from the list so that the count covers the store itself.
            std::erase_if(aside, [](const std::string& f) { return f.ends_with("-wal") || f.ends_with("-shm"); });
            ASSERT_EQ(aside.size(), 1u);
            if (c.kept) {
                EXPECT_EQ(TestSupport::ReadFile(dir.File(aside[0])), c.kept);  // kept for inspection, unchanged
            }
            // Read while the restored store is still open, which shows that the restore copied the
            // backup and did not use it up.
            EXPECT_EQ(IntIn(path + ".bak", ScoreKey), 500);
            s.SetInt("afterwards", 1);
        }
        // The 21 restored entries plus "afterwards", which had no explicit commit: the close at
        // the end of the block wrote it to the store and then to the backup.
        EXPECT_EQ(EntriesIn(path + ".bak"), 22);
        EXPECT_EQ(IntIn(path + ".bak", "afterwards"), 1);
    }
}

// A zero-length file with no backup is simply a new store: nothing was lost, nothing is moved aside.
TEST(PreferenceStore, ZeroLengthFileWithoutABackupIsANewStore) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    // The same damage as the zero-length case above but with no backup beside it, and that alone
    // turns the expected result from RestoredFromBackup into Opened.
    TestSupport::WriteFile(path, "");
    LogCapture log;
    PreferenceStore s;
    EXPECT_EQ(s.Open(path), PreferenceOpenResult::Opened);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "p.sqlite.corrupt-").empty());
}

// A store with fewer entries never replaces the backup that holds the player's data, at open or at close,
// unless the player deleted them; the backup then follows at once. A backup that cannot be read now is
// left alone.
TEST(PreferenceStore, BackupIsNeverReplacedByAnEmptierStoreUnlessThePlayerDeleted) {
    struct Case {
        const char* name;
        // Runs sessions on the saved store; returns the entries the backup must hold afterwards.
        int (*sessions)(const std::string& path);
    } const cases[] = {
        {"a valid store that holds nothing",
         [](const std::string& path) {
             // Only the main file is removed; the backup with its 21 entries stays. The table made
             // by hand has the columns the store expects, so the open accepts it as a sound store
             // without entries.
             std::filesystem::remove(path);
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             PreferenceStore s;
             EXPECT_EQ(s.Open(path), PreferenceOpenResult::Opened);
             EXPECT_TRUE(s.Keys().empty());
             // The store now has 1 entry against 21 in the backup, so the close that follows the
             // return must leave the backup alone.
             s.SetInt("new", 1);
             return 21;
         }},
        {"a damaged store while the backup is locked by another program, then a second start",
         [](const std::string& path) {
             TestSupport::WriteFile(path, std::string(8192, '\x5a'));
             sqlite3* other = nullptr;
             sqlite3_open((path + ".bak").c_str(), &other);
             // The open transaction keeps the store from reading the backup. Its delete matches no
             // row, and the later rollback leaves the backup's contents as they were.
             EXPECT_EQ(
                 sqlite3_exec(other, "BEGIN EXCLUSIVE; DELETE FROM preferences WHERE 0;", nullptr, nullptr, nullptr),
                 SQLITE_OK);
             {
                 LogCapture log;
                 PreferenceStore s;
                 // A backup that cannot be read at the moment cannot be restored, but it must not
                 // be taken for a broken one and overwritten either.
                 EXPECT_EQ(s.Open(path), PreferenceOpenResult::StartedEmpty);
                 EXPECT_TRUE(log.Contains(LogLevel::Warning, "it is kept as it is"));
                 sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);  // readable again before the close
                 sqlite3_close(other);
                 s.SetInt("new", 1);
                 EXPECT_EQ(s.Commit(), 1);
             }
             // The second start finds a sound store with the single entry "new" and adds another.
             // Two entries are still fewer than 21, so this close must not replace the backup.
             PreferenceStore s;
             EXPECT_EQ(s.Open(path), PreferenceOpenResult::Opened);
             s.SetInt("more", 2);
             return 21;
         }},
        {"delete-all by the player",
         [](const std::string& path) {
             PreferenceStore s;
             EXPECT_EQ(s.Open(path), PreferenceOpenResult::Opened);
             s.DeleteAll();
             // The clear counts as one change, however many keys it removes; here there were 21.
             EXPECT_EQ(s.Commit(), 1);
             // Followed at once, not at the clean close: a kill now must not bring the data back.
             EXPECT_EQ(EntriesIn(path + ".bak"), 0);
             return 0;
         }},
        {"one key deleted by the player",
         [](const std::string& path) {
             PreferenceStore s;
             EXPECT_EQ(s.Open(path), PreferenceOpenResult::Opened);
             s.DeleteKey("gun3");
             s.SetInt("new", 1);
             EXPECT_EQ(s.Commit(), 2);
             // 21 entries less "gun3" plus "new" is 21 again, so the count alone cannot tell a
             // refreshed backup from the old one. The lookup of "new" on the next line can.
             EXPECT_EQ(EntriesIn(path + ".bak"), 21);
             EXPECT_EQ(IntIn(path + ".bak", "new"), 1);
             // Not committed here, so the close has to write the delete and bring the backup from
             // 21 entries down to 20.
             s.DeleteKey("gun4");
             return 20;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("p.sqlite");
        SaveThePlayersData(path);
        // The stores that a case opens are closed by the time it returns, so the backup is read in
        // its final state.
        const int expected = c.sessions(path);
        EXPECT_EQ(EntriesIn(path + ".bak"), expected);
        // After the delete-all the score is rightly gone, so it is looked up only when entries
        // should remain.
        if (expected > 0) {
            EXPECT_EQ(IntIn(path + ".bak", ScoreKey), 500);
        }
    }
}

// The game and a `prefs` command at once: each opens, writes and closes the same store over and over,
// and so writes the backup over and over. No write may fail or leave a torn backup or a stray file.
TEST(PreferenceStore, TwoProcessesWritingTheStoreAtOnceKeepAGoodBackup) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    SaveThePlayersData(path);
    constexpr int Sessions = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        // No store is open in this test at the time of the fork. That matters because an SQLite
        // connection must not be carried from a parent into a child process.
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            LogCapture log;
            int failures = 0;
            for (int i = 0; i < Sessions; ++i) {
                // Made anew in each round, so every round also goes through a close and with it
                // the handling of the backup.
                PreferenceStore s;
                if (s.Open(path) != PreferenceOpenResult::Opened) ++failures;
                // Each key names its writer and its round, such as "writer0-7", so no write can
                // hide another and each lost one lowers the final count.
                s.SetInt("writer" + std::to_string(c) + "-" + std::to_string(i), i);
                if (s.Commit() != 1) ++failures;
            }
            // Leaves the child at once, so that it does not run on into the parent's checks or the
            // remaining tests. An exit status keeps only 8 bits, so the sum is capped at 100:
            // without that, 256 failures would read as 0.
            _exit(std::min(100, failures + log.Count(LogLevel::Warning) + log.Count(LogLevel::Error)));
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A writer killed by a signal has no exit status to read, so this has to be settled first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes, warnings or errors in a writer";
    }
    PreferenceStore s;
    ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened);
    // 21 saved entries and 40 from each of the two writers make 101.
    EXPECT_EQ(s.Keys().size(), 21u + 2u * Sessions);
    // Only a lower bound, because the test does not fix which writer refreshes the backup last or
    // how many of the other's entries it holds by then.
    EXPECT_GE(EntriesIn(path + ".bak"), 21);
    EXPECT_EQ(IntIn(path + ".bak", ScoreKey), 500);
    // The dot at the end picks files named after the backup, such as a leftover ".bak.tmp-" file,
    // and not the backup itself.
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "p.sqlite.bak.").empty());
}

// A temporary backup left by a killed process is removed; one that a running process writes is not.
TEST(PreferenceStore, TemporaryBackupsOfKilledProcessesAreRemoved) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    // This child exits at once and only supplies the id of a process that is no longer running.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    // Until it is waited for, an exited child remains as a zombie and its id still counts as
    // existing.
    waitpid(gone, nullptr, 0);
    const std::string orphan = path + ".bak.tmp-" + std::to_string(gone) + "-1";
    // The two names differ only in the process id, which is what marks one file as abandoned and
    // the other as in use. The parent of the test process serves as the running writer.
    const std::string running = path + ".bak.tmp-" + std::to_string(getppid()) + "-1";
    TestSupport::WriteFile(orphan, "half a backup");
    TestSupport::WriteFile(running, "being written");
    PreferenceStore s;
    ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened);
    EXPECT_FALSE(std::filesystem::exists(orphan));
    EXPECT_TRUE(std::filesystem::exists(running));
}

TEST(PreferenceStore, BrokenBackupIsNotUsed) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    TestSupport::WriteFile(path, std::string(3000, 'a'));
    // With the store and the backup both unreadable there is nothing to restore, so the result
    // must be the same as without a backup.
    TestSupport::WriteFile(path + ".bak", std::string(3000, 'b'));
    LogCapture log;
    PreferenceStore s;
    EXPECT_EQ(s.Open(path), PreferenceOpenResult::StartedEmpty);
    EXPECT_TRUE(s.IsOpen());
}

TEST(PreferenceStore, MissingFolderKeepsTheStoreInMemory) {
    TempDir dir;
    LogCapture log;
    PreferenceStore s;
    // Open does not create missing folders; OpenInDataDir does, as the next test shows.
    EXPECT_EQ(s.Open(dir.File("no/such/folder/p.sqlite")), PreferenceOpenResult::Failed);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "keeping preferences in memory"));
    // The object stays usable after the failed open, with values kept in memory.
    s.SetInt("a", 1);
    EXPECT_EQ(s.GetInt("a"), 1);
}

TEST(PreferenceStore, OpenInDataDirCreatesTheFolder) {
    TempDir dir;
    const std::string data = dir.File("deep/data");
    PreferenceStore s;
    EXPECT_EQ(s.OpenInDataDir(data), PreferenceOpenResult::Opened);
    EXPECT_EQ(s.Path(), PreferenceStore::PathInDataDir(data));
    // Nothing was set or committed, so the open alone must have created the file.
    EXPECT_TRUE(std::filesystem::exists(s.Path()));
}

TEST(PreferenceStore, LockedStoreKeepsChangesForALaterCommit) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    PreferenceStore s;
    ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock without changing anything, so that commits from the store are refused
    // until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    // Commit returns 0 for a failed write as well as for an empty buffer. The count of pending
    // changes below tells the two apart.
    EXPECT_EQ(s.Commit(), 0);
    EXPECT_EQ(s.Commit(), 0);
    EXPECT_EQ(s.PendingChanges(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // logged once, not every frame
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No setter is called again: the two buffered changes are written as soon as the lock is gone.
    EXPECT_EQ(s.Commit(), 2);
    s.Close();
    PreferenceStore r;
    r.Open(path);
    EXPECT_EQ(r.GetInt("b"), 2);
}

TEST(PreferenceStore, BusyStoreAtStartIsLeftAloneAndKeptInMemory) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);  // an old-style journal, held exclusively
    sqlite3_exec(other,
                 "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                 "INSERT INTO preferences VALUES('kept', 1, 5);",
                 nullptr, nullptr, nullptr);
    // The row "x" is inserted but never committed, so it must be missing after the rollback, while
    // "kept" was stored before the transaction began.
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO preferences VALUES('x', 1, 1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture log;
        PreferenceStore s;
        // A busy file is not a broken one. Moving it aside would take it away from the program
        // that is using it, so the open gives up and leaves the file where it is.
        EXPECT_EQ(s.Open(path), PreferenceOpenResult::Failed);
        EXPECT_FALSE(s.IsOpen());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be used now"));
        EXPECT_TRUE(FilesStartingWith(dir.Path(), "p.sqlite.corrupt-").empty());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PreferenceStore s;
    EXPECT_EQ(s.Open(path), PreferenceOpenResult::Opened);  // and converted to the write-ahead log
    EXPECT_EQ(s.GetInt("kept"), 5);
    EXPECT_FALSE(s.HasKey("x"));
}

TEST(PreferenceStore, FileUsesWriteAheadLog) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    PreferenceStore s;
    s.Open(path);
    s.SetInt("a", 1);
    s.Commit();
    // Checked while the store is open, because SQLite normally deletes the log when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(path + "-wal"));
}

TEST(PreferenceStore, StoredValuesBeyondTheirKindAreSkippedOnLoad) {
    TempDir dir;
    const std::string path = dir.File("p.sqlite");
    {
        PreferenceStore s;
        ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened);
        s.SetFloat("ok", 2.5f);
        s.SetFloat("inf", std::numeric_limits<float>::infinity());
        s.Commit();
        s.Close();
    }
    // Written by something else: a double no 32-bit float can hold, an integer no int can hold.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Kind 2 marks a float and kind 1 an int. 1e300 is far above the largest float, about 3.4e38,
    // and 4294967296 is 2 to the power of 32, which would become 0 if it were cut to 32 bits.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES('huge', 2, 1e300);"
                           "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES('wide', 1, 4294967296);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LogCapture log;
    PreferenceStore s;
    s.Open(path);
    EXPECT_FLOAT_EQ(s.GetFloat("ok"), 2.5f);
    EXPECT_EQ(s.GetFloat("inf"), std::numeric_limits<float>::infinity()) << "infinity itself round-trips";
    // The row must be skipped as a whole, not loaded as infinity, so the key is absent and a read
    // gives the default.
    EXPECT_FALSE(s.HasKey("huge"));
    EXPECT_FLOAT_EQ(s.GetFloat("huge", 7.0f), 7.0f);
    EXPECT_FALSE(s.HasKey("wide"));
}
