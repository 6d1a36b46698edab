/*
 * Tests the command-line access to the preference store by calling it as a function and comparing
 * its exit code and its two output streams. The expected codes are 0 for success, 1 when get does
 * not find the key, 2 for a call that is not understood and 3 for a data folder that cannot be
 * read. State passes between runs only through the data folder, so the order of the commands
 * matters.
 */
#include "engine/platform/PreferenceTool.h"

#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// Each run gets its own pair of streams, so the output of one command cannot mix with that of
// another.
ToolRun Tool(const std::string& dataDir, std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = Engine::RunPreferenceTool(args, dataDir, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(PreferenceTool, SetGetDumpDelete) {
    TestSupport::TempDir dir;
    const std::string data = dir.File("data");
    // The steps share one folder and build on each other, so they cannot be reordered. Refused
    // values include "12x" for its trailing text, 4294967296 because it is beyond the int range,
    // and 1e99 because it is beyond the float range. A leading "prefs" is skipped, so both
    // spellings of a command work.
    struct Step {
        std::vector<std::string> args;
        int code;
        std::string out;
    } const steps[] = {
        {{"dump"}, 0, ""},  // no store yet: empty, and none is created
        {{"get", "score"}, 1, ""},
        {{"set", "SaveRoot>playerSave|Param:score", "int", "1200"}, 0, ""},
        {{"set", "SaveRoot>settingsSave|Param:screenSensitivyX", "float", "0.38"}, 0, ""},
        {{"set", "say \"hi\"|>", "string", "北京市\nline"}, 0, ""},
        {{"get", "SaveRoot>playerSave|Param:score"}, 0, "1200\n"},
        {{"get", "SaveRoot>settingsSave|Param:screenSensitivyX"}, 0, "0.38\n"},
        {{"get", "say \"hi\"|>"}, 0, "北京市\nline\n"},
        {{"dump"},
         0,
         "int \"SaveRoot>playerSave|Param:score\" 1200\n"
         "float \"SaveRoot>settingsSave|Param:screenSensitivyX\" 0.38\n"
         "string \"say \\\"hi\\\"|>\" \"北京市\\nline\"\n"},
        {{"set", "k", "int", "12x"}, 2, ""},
        {{"set", "k", "int", "4294967296"}, 2, ""},
        {{"set", "k", "float", "nan"}, 2, ""},
        {{"set", "k", "float", "1e99"}, 2, ""},
        {{"set", "k", "double", "1"}, 2, ""},
        {{"set", "k", "int"}, 2, ""},
        {{"frobnicate"}, 2, ""},
        {{}, 2, ""},
        {{"prefs", "get", "SaveRoot>playerSave|Param:score"}, 0, "1200\n"},
        {{"set", "SaveRoot>playerSave|Param:score", "string", "now text"}, 0, ""},
        {{"delete", "SaveRoot>playerSave|Param:score"}, 0, ""},
        {{"get", "SaveRoot>playerSave|Param:score"}, 1, ""},
        {{"delete", "not-there"}, 0, ""},
    };
    for (const Step& s : steps) {
        std::string line;
        for (auto& a : s.args) line += a + " ";
        SCOPED_TRACE(line);
        ToolRun r = Tool(data, s.args);
        EXPECT_EQ(r.code, s.code) << r.err;
        EXPECT_EQ(r.out, s.out);
        // Failed steps must say something on the error stream, but the wording is left open.
        if (s.code != 0) {
            EXPECT_FALSE(r.err.empty());
        }
    }
    // Reads the value through the store itself: the text "0.38" has to become exactly the float
    // 0.38f.
    Engine::PreferenceStore store;
    store.OpenInDataDir(data);
    EXPECT_EQ(store.GetFloat("SaveRoot>settingsSave|Param:screenSensitivyX"), 0.38f);
}

TEST(PreferenceTool, ReadingAnEmptyDataDirCreatesNothing) {
    TestSupport::TempDir dir;
    const std::string data = dir.File("fresh");
    EXPECT_EQ(Tool(data, {"dump"}).code, 0);
    EXPECT_EQ(Tool(data, {"get", "x"}).code, 1);
    // The test never makes this folder, so finding it would mean that a read had created it.
    EXPECT_FALSE(std::filesystem::exists(data));
}

// A data folder that is there but cannot be read is not an empty store: reading it is an error, so a
// script never takes the player's data for gone.
TEST(PreferenceTool, AnUnreadableDataDirIsAnErrorNotAnEmptyStore) {
    TestSupport::TempDir dir;
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::string dataDir;
        bool needsPermissions;  // root reads a folder of mode 000 anyway
    };
    const std::string file = dir.File("a-file");
    TestSupport::WriteFile(file, "not a folder");
    const std::string loop = dir.File("loop");
    // The link names itself as its target, so resolving it fails with an error other than "not
    // found".
    fs::create_symlink(loop, loop);
    const std::string locked = dir.File("locked");
    fs::create_directories(locked);
    // Puts a real entry into the folder before its permissions are taken away, so an answer of
    // "empty" would be wrong.
    ASSERT_EQ(Tool(locked, {"set", "k", "int", "1"}).code, 0);
    fs::permissions(locked, fs::perms::none);
    const Case cases[] = {
        {"a file where the folder should be", file, false},
        {"a symbolic link to itself", loop, false},
        {"a folder of mode 000", locked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && geteuid() == 0) continue;
        for (const std::vector<std::string>& args : {std::vector<std::string>{"dump"}, {"get", "k"}}) {
            ToolRun r = Tool(c.dataDir, args);
            // Must differ from the 0 that dump gives for an empty store and the 1 that get gives
            // for a missing key.
            EXPECT_EQ(r.code, 3) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("cannot read the data folder"), std::string::npos) << r.err;
        }
    }
    // A folder of mode 000 cannot be listed, so its contents could not be deleted at the end
    // without this.
    fs::permissions(locked, fs::perms::owner_all);
}
