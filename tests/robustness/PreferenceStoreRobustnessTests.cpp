// The preference store opening a damaged file: whatever the bytes, Open answers, the store is usable
// afterwards (writes commit and read back after a reopen), and a refused file is moved aside for the last
// good backup or an empty store.
#include "Mutator.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string templ = (fs::temp_directory_path() / "sc-robust-prefs-XXXXXX").string();
        if (char* made = mkdtemp(templ.data())) path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

std::vector<uint8_t> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ClearFolder(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
}

// A store file with each kind of value and enough rows to span a few pages; its backup beside it.
struct Sample {
    std::vector<uint8_t> file, backup;
};

Sample MakeSample(const std::string& dir) {
    const std::string path = PreferenceStore::PathInDataDir(dir);
    {
        PreferenceStore s;
        EXPECT_EQ(s.Open(path), PreferenceOpenResult::Opened);
        s.SetInt("money", 1500);
        s.SetFloat("volume", 0.75f);
        s.SetString("name", "Gaß 中文 \xF0\x9F\x98\x80");
        for (int i = 0; i < 60; ++i)
            s.SetString("gun" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
        EXPECT_GT(s.Commit(), 0);
    }
    Sample out{ReadAll(path), ReadAll(path + ".bak")};
    ClearFolder(dir);
    return out;
}

}  // namespace

TEST(PreferenceStoreRobustness, DamagedFilesNeverLeaveTheStoreUnusable) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    const Sample sample = MakeSample(dir.path);
    ASSERT_GT(sample.file.size(), 4096u);
    ASSERT_FALSE(sample.backup.empty());
    const std::string path = PreferenceStore::PathInDataDir(dir.path);

    Robust::Mutator mutator(0x9E5F);
    LogCapture log;
    int opened = 0, restored = 0, empty = 0;
    const int cases = 300;
    for (int n = 0; n < cases; ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        ClearFolder(dir.path);
        std::vector<uint8_t> bytes = mutator.MutateBytes(sample.file, 3);
        // The first page holds the header and the schema: damage it more often than chance would.
        if (n % 3 == 0 && bytes.size() > 100) bytes[static_cast<size_t>(mutator.Below(100))] ^= 0x5A;
        WriteAll(path, bytes);
        const bool withBackup = n % 2 == 0;
        if (withBackup) WriteAll(path + ".bak", sample.backup);

        PreferenceOpenResult result = PreferenceOpenResult::Failed;
        {
            PreferenceStore store;
            ASSERT_NO_THROW(result = store.Open(path));
            // A writable folder always gives a store on disk.
            ASSERT_NE(result, PreferenceOpenResult::Failed) << log.Lines().back().text;
            ASSERT_TRUE(store.IsOpen());
            if (result == PreferenceOpenResult::Opened) ++opened;
            if (result == PreferenceOpenResult::RestoredFromBackup) {
                ++restored;
                EXPECT_TRUE(withBackup);
                EXPECT_EQ(store.GetInt("money"), 1500);
            }
            if (result == PreferenceOpenResult::StartedEmpty) {
                ++empty;
                EXPECT_TRUE(store.Keys().empty());
            }
            if (result != PreferenceOpenResult::Opened) {
                EXPECT_TRUE(log.Contains(LogLevel::Error, "was unreadable"));
            }
            // Reads of whatever survived answer a value of the asked kind or the fallback.
            for (const std::string& key : store.Keys()) {
                const PreferenceKind kind = store.KindOf(key);
                EXPECT_NE(kind, PreferenceKind::None);
                if (kind != PreferenceKind::Int) {
                    EXPECT_EQ(store.GetInt(key, -7), -7);
                }
            }
            store.SetInt("after", n);
            EXPECT_EQ(store.Commit(), 1);
        }
        PreferenceStore again;
        EXPECT_EQ(again.Open(path), PreferenceOpenResult::Opened);
        EXPECT_EQ(again.GetInt("after", -1), n);
        log.Clear();
    }
    // Each outcome is exercised.
    EXPECT_GT(opened, 0);
    EXPECT_GT(restored, 0);
    EXPECT_GT(empty, 0);
}

TEST(PreferenceStoreRobustness, NamedDamagedFiles) {
    TempFolder dir;
    const Sample sample = MakeSample(dir.path);
    const std::string path = PreferenceStore::PathInDataDir(dir.path);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(sample.file.begin(), sample.file.begin() + n); };
    auto withByte = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = sample.file;
        b[at] = v;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"one byte", {0x53}},
        {"header only", cut(100)},
        {"half a page", cut(2048)},
        {"cut after the first page", cut(4096)},
        {"text file", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"page size byte damaged", withByte(16, 0x03)},
        // Regression: a write-version byte above 2 makes the file open read-only; it was taken as opened
        // and every later commit failed, losing the player's changes. It is now treated as damaged.
        {"write version from the future", withByte(18, 0x09)},
        {"read version from the future", withByte(19, 0x09)},
        {"reserved space damaged", withByte(20, 0xFF)},
        {"page count damaged", withByte(31, 0xFF)},
        {"schema cookie damaged", withByte(43, 0x77)},
        {"text encoding damaged", withByte(59, 0x07)},
        {"all zeros", std::vector<uint8_t>(sample.file.size(), 0)},
        {"all ones", std::vector<uint8_t>(sample.file.size(), 0xFF)},
    };
    LogCapture log;
    for (const Case& c : cases) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? " with a backup" : ""));
            ClearFolder(dir.path);
            WriteAll(path, c.bytes);
            if (withBackup) WriteAll(path + ".bak", sample.backup);
            PreferenceStore store;
            PreferenceOpenResult result = PreferenceOpenResult::Failed;
            ASSERT_NO_THROW(result = store.Open(path));
            EXPECT_NE(result, PreferenceOpenResult::Failed) << (log.Lines().empty() ? "" : log.Lines().back().text);
            if (result == PreferenceOpenResult::RestoredFromBackup) {
                EXPECT_EQ(store.GetInt("money"), 1500);
            }
            store.SetString("after", "yes");
            EXPECT_EQ(store.Commit(), store.IsOpen() ? 1 : 0);
            log.Clear();
        }
    }
}
