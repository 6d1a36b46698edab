/*
 * Checks how control bindings are parsed, edited, saved and restored. Load prefers the user's
 * saved file in the data folder and falls back to the shipped asset when that file is absent or
 * unreadable. The tests compare whole tables through ToJson and use LogCapture to see that bad
 * entries are reported.
 */
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Engine {
namespace {

// Clears leftovers of an earlier run on entry and deletes the folder again on exit. It does not
// create the folder, so a test that writes a file directly must do that first.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const char* name) : path(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(InputBindings, TheShippedAssetReadsWithoutErrorsAndNamesTheGameControls) {
    LogCapture log;
    InputBindings b;
    ASSERT_TRUE(b.LoadAsset());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const char* name : {"JumpButton", "VehicleButton", "AttackButton", "kick", "GrenadeButton", "RopeButton",
                             "FlyButton", "FlyUpButton", "FlyDownButton"})
        EXPECT_NE(b.FindButton(name), nullptr) << name;
    for (const char* name : {"HorizontalJoystick", "VerticalJoystick", "Horizontal", "Vertical"})
        EXPECT_NE(b.FindAxis(name), nullptr) << name;
}

TEST(InputBindings, InputNamesParseAndFormat) {
    struct Case {
        const char* text;
        bool ok;
    };
    // A name needs a known device prefix. The leading minus inverts an axis and is refused on a
    // key, which has no direction.
    for (const Case& c : {Case{"Key:Space", true}, Case{"Mouse:Left", true}, Case{"Mouse:X", true},
                          Case{"Pad:LeftTrigger", true}, Case{"-Pad:RightY", true}, Case{"-Key:A", false},
                          Case{"Key:Nope", false}, Case{"Space", false}, Case{"Joy:A", false}}) {
        auto r = ParseInputRef(c.text);
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        if (r) {
            // Formatting must give back the same text, minus sign included, because saved bindings
            // are read again by the same parser.
            EXPECT_EQ(FormatInputRef(*r), c.text);
        }
    }
}

TEST(InputBindings, BadEntriesAreLoggedWithTheirPathAndSkipped) {
    LogCapture log;
    InputBindings b;
    // One bad entry does not fail the parse. Of the three JumpButton inputs only Key:Space
    // survives; the unknown key at index 1 and the number at index 2 are each logged under their
    // own path.
    ASSERT_TRUE(b.ParseText(R"({"buttons": {"JumpButton": ["Key:Space", "Key:Bogus", 3]},
                                "axes": {"Horizontal": {"negative": ["Pad:LeftX"], "positive": ["Key:D"]},
                                         "Vertical": 5}})",
                            "b.json"));
    ASSERT_NE(b.FindButton("JumpButton"), nullptr);
    EXPECT_EQ(b.FindButton("JumpButton")->inputs.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "b.json: /buttons/JumpButton/1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "b.json: /buttons/JumpButton/2"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/axes/Horizontal/negative"));
    // Pad:LeftX is refused as a negative input, but the axis itself remains, while Vertical is
    // dropped whole because 5 is not an object.
    EXPECT_EQ(b.FindAxis("Horizontal")->negative.size(), 0u);
    EXPECT_EQ(b.FindAxis("Vertical"), nullptr);
    // A root that is not an object leaves nothing to read, so here the whole parse fails.
    EXPECT_FALSE(b.ParseText("[1, 2]", "array.json"));
}

TEST(InputBindings, ARebindPersistsInTheDataFolderAndWinsOverTheAsset) {
    TempDir dir("sc_bindings_test");
    InputBindings b;
    // The folder does not exist yet, so these bindings come from the asset.
    ASSERT_TRUE(b.Load(dir.path.string()));
    b.BindButton("JumpButton", InputRef::Of(Key::F));  // F was VehicleButton's
    EXPECT_TRUE(std::ranges::find(b.FindButton("VehicleButton")->inputs, InputRef::Of(Key::F)) ==
                b.FindButton("VehicleButton")->inputs.end())
        << "a key moved to another control leaves its old one";
    b.BindAxis("Horizontal", InputRef::Of(GamepadAxis::LeftX, true), 0);
    // An unset look button must survive saving, instead of turning back into the asset's default
    // on load.
    b.mouseLookButton.reset();
    ASSERT_TRUE(b.Save(dir.path.string()));

    InputBindings again;
    ASSERT_TRUE(again.Load(dir.path.string()));
    EXPECT_EQ(again.ToJson(), b.ToJson());
    EXPECT_FALSE(again.mouseLookButton.has_value());

    // Resetting both deletes the saved file and restores the bindings in memory.
    ASSERT_TRUE(again.ResetToDefaults(dir.path.string()));
    EXPECT_FALSE(std::filesystem::exists(InputBindings::UserFilePath(dir.path.string())));
    InputBindings defaults;
    ASSERT_TRUE(defaults.LoadAsset());
    EXPECT_EQ(again.ToJson(), defaults.ToJson());
}

TEST(InputBindings, ACorruptSavedFileFallsBackToTheAsset) {
    TempDir dir("sc_bindings_corrupt");
    std::filesystem::create_directories(dir.path);
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before Load runs.
    std::ofstream(InputBindings::UserFilePath(dir.path.string())) << "{\"buttons\": {";
    LogCapture log;
    InputBindings b;
    // Load still succeeds: a broken user file costs the player's changes, not the controls, and is
    // reported as a warning.
    ASSERT_TRUE(b.Load(dir.path.string()));
    EXPECT_NE(b.FindButton("JumpButton"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "using the defaults"));
}

}  // namespace
}  // namespace Engine
