// The console overlay's keys: the backquote toggles it and never reaches the game, every key is the
// console's while it is open, history walks back and forth, Backspace removes whole characters.
#include "engine/ui/ConsoleOverlay.h"

#include <gtest/gtest.h>

using Engine::ConsoleOverlay;
using Engine::Key;

TEST(ConsoleOverlay, BackquoteTogglesAndAnOpenConsoleSwallowsKeys) {
    ConsoleOverlay c;
    std::vector<bool> changes;
    c.onOpenChanged = [&](bool open) { changes.push_back(open); };
    EXPECT_FALSE(c.OnKeyDown(Key::W)) << "closed: the game gets its keys";
    EXPECT_TRUE(c.OnKeyDown(Key::Grave));
    EXPECT_TRUE(c.IsOpen());
    c.OnText("`");  // the character of the key that opened it
    EXPECT_EQ(c.Input(), "");
    EXPECT_TRUE(c.OnKeyDown(Key::W));
    EXPECT_TRUE(c.OnKeyDown(Key::Space));
    EXPECT_TRUE(c.OnKeyDown(Key::Escape));
    EXPECT_FALSE(c.IsOpen());
    c.OnText("ignored");
    EXPECT_EQ(c.Input(), "");
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(ConsoleOverlay, SubmitEchoesKeepsHistoryAndRecallsIt) {
    ConsoleOverlay c;
    std::vector<std::string> run;
    c.onSubmit = [&](const std::string& line) { run.push_back(line); };
    c.SetOpen(true);
    c.OnText("give money 5");
    c.OnKeyDown(Key::Enter);
    c.OnText("   ");
    c.OnKeyDown(Key::Enter);  // blank lines do nothing
    c.OnText("help");
    c.OnKeyDown(Key::Enter);
    EXPECT_EQ(run, (std::vector<std::string>{"give money 5", "help"}));
    ASSERT_EQ(c.Lines().size(), 2u);
    EXPECT_EQ(c.Lines()[0].text, "> give money 5");
    EXPECT_EQ(c.Lines()[0].kind, ConsoleOverlay::LineKind::Echo);

    c.OnKeyDown(Key::Up);
    EXPECT_EQ(c.Input(), "help");
    c.OnKeyDown(Key::Up);
    EXPECT_EQ(c.Input(), "give money 5");
    c.OnKeyDown(Key::Up);  // stays at the oldest
    EXPECT_EQ(c.Input(), "give money 5");
    c.OnKeyDown(Key::Down);
    EXPECT_EQ(c.Input(), "help");
    c.OnKeyDown(Key::Down);  // past the newest: a fresh line
    EXPECT_EQ(c.Input(), "");
}

TEST(ConsoleOverlay, BackspaceRemovesWholeCharactersAndLinesAreCapped) {
    ConsoleOverlay c;
    c.SetOpen(true);
    c.OnText("a\xE5\x8A\xA0");  // "a" and one Chinese character (3 bytes)
    c.OnKeyDown(Key::Backspace);
    EXPECT_EQ(c.Input(), "a");
    c.OnKeyDown(Key::Backspace);
    c.OnKeyDown(Key::Backspace);
    EXPECT_EQ(c.Input(), "");
    for (size_t i = 0; i < ConsoleOverlay::MaxLines + 5; ++i)
        c.AddLine(std::to_string(i), ConsoleOverlay::LineKind::Error);
    ASSERT_EQ(c.Lines().size(), ConsoleOverlay::MaxLines);
    EXPECT_EQ(c.Lines().front().text, "5");
}
