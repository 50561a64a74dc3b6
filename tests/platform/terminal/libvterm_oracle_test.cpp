// The screen writer against an outside terminal: random frames replayed in libvterm, whose grid
// must show each frame as meant, cell by cell, the last column included.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/terminal/internal/screen_writer.h>

#include "tests/support/vterm_screen.h"

namespace tui {
namespace {

using TFrame = std::vector<TScreenCell>;
using test::TVterm;

const std::string Family = "👨\u200D👩\u200D👧";
const std::string Kiss =
    "👩🏻\u200D❤️\u200D💋\u200D👨🏼";  // longer than a cell's own bytes

// What the frames are made of: ASCII and other narrow characters, wide ones that every
// terminal agrees on, and characters whose width is disputed.
const std::string_view Narrow[] = {"a", "Z", " ", "é", "e\u0301", "░", "═", "\u0378", "\x01"};
const std::string_view Wide[] = {"日", "本", "한"};
const std::string_view Disputed[] = {
    "❤️", "☺️", "👍🏽", Family, "🇯🇵",         Kiss,   "1️⃣",
    "😀",      "\u3248", "\u4DC0",   "🫨", "\U00031350", "🥰",
};
constexpr uint8_t Attrs[] = {0x07, 0x17, 0x70, 0x1F, 0xE0, 0x4E, 0x71, 0x08, 0x3B};

// Changes a few runs of New: characters of every kind, wide ones whole or cut at a row's end.
void Scribble(TFrame& New, int Cols, std::mt19937& Random) {
    const auto Pick = [&Random](size_t N) { return Random() % N; };
    for (int Runs = int(Pick(5)); Runs >= 0; --Runs) {
        const uint8_t Attr = Attrs[Pick(std::size(Attrs))];
        size_t I = Pick(New.size());
        // Often at a row's end, where a cluster that runs on would wrap or overwrite.
        if (Pick(4) == 0) I = I - I % size_t(Cols) + size_t(Cols) - 2;
        for (size_t Len = 1 + Pick(8); Len > 0 && I < New.size(); --Len) {
            const size_t Kind = Pick(3);
            const std::string_view Text = Kind == 0   ? Narrow[Pick(std::size(Narrow))]
                                          : Kind == 1 ? Wide[Pick(std::size(Wide))]
                                                      : Disputed[Pick(std::size(Disputed))];
            New[I] = TScreenCell(Text, Attr);
            const bool Cut = (I + 1) % size_t(Cols) == 0 || Pick(8) == 0;
            if (New[I].IsWide() && I + 1 < New.size() && !Cut) New[++I].SetTail(Attr);
            ++I;
        }
    }
    // A wide character's right half overwritten leaves the left one without it, and so on.
    for (size_t I = 0; I + 1 < New.size(); ++I) {
        if (New[I + 1].IsTail() && !New[I].IsWide()) New[I + 1].SetBlank();
    }
}

TEST(ScreenWriterInLibvterm, RandomFramesShowAsMeant) {
    const struct {
        const char* Name;
        TScreenWriter::TOptions Options;
    } Kinds[] = {
        {"16 colours, erasing", {}},
        {"16 colours, blanks written", {.BackgroundErase = false}},
        {"24-bit colours", {.TrueColour = true}},
        {"256 colours", {.Palette256 = true}},
    };
    for (const auto& Kind : Kinds) {
        SCOPED_TRACE(Kind.Name);
        std::mt19937 Random(19);
        for (int Screen = 0; Screen < 12; ++Screen) {
            const int Cols = 4 + int(Random() % 40);
            const int Rows = 1 + int(Random() % 6);
            TVterm V(Cols, Rows);
            TScreenWriter W(Kind.Options);
            TFrame Old;
            // A screen full of letters, so that whatever is left unwritten shows.
            TFrame New;
            for (int I = 0; I < Cols * Rows; ++I) {
                New.emplace_back(std::string(1, char('A' + I % 26)), 0x07);
            }
            for (int Step = 0; Step < 60; ++Step) {
                SCOPED_TRACE(std::to_string(Cols) + "x" + std::to_string(Rows) + " frame " +
                             std::to_string(Step));
                Scribble(New, Cols, Random);
                std::string Out;
                W.Render(Old, New, Cols, Rows, Out);
                const int X = int(Random() % Cols), Y = int(Random() % Rows);
                W.PlaceCursor(X, Y, true, false, Out);
                V.Write(Out);
                const std::string Failures = test::FrameFailures(V, New, Kind.Options.Palette256);
                ASSERT_EQ(Failures, "");
                ASSERT_EQ(V.Cursor().col, X);
                ASSERT_EQ(V.Cursor().row, Y);
                Old = New;
            }
        }
    }
}

}  // namespace
}  // namespace tui
