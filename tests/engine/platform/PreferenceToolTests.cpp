#include "engine/platform/PreferenceTool.h"

#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun Tool(const std::string& dataDir, std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = Engine::RunPreferenceTool(args, dataDir, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(PreferenceTool, SetGetDumpDelete) {
    TestSupport::TempDir dir;
    const std::string data = dir.File("data");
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
        {{"dump"}, 0,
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
        if (s.code != 0) {
            EXPECT_FALSE(r.err.empty());
        }
    }
    Engine::PreferenceStore store;
    store.OpenInDataDir(data);
    EXPECT_EQ(store.GetFloat("SaveRoot>settingsSave|Param:screenSensitivyX"), 0.38f);
}

TEST(PreferenceTool, ReadingAnEmptyDataDirCreatesNothing) {
    TestSupport::TempDir dir;
    const std::string data = dir.File("fresh");
    EXPECT_EQ(Tool(data, {"dump"}).code, 0);
    EXPECT_EQ(Tool(data, {"get", "x"}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(data));
}
