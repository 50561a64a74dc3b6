// The screen writer against an outside terminal: random frames replayed in libvterm, whose grid
// must show each frame as meant, cell by cell, the last column included.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/terminal/internal/screen_writer.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {
namespace {

using TFrame = std::vector<TScreenCell>;

constexpr uint32_t Vga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The 256-colour palette beyond the 16 colours: the cube and the grey ramp, as 0xRRGGBB.
uint32_t PaletteColour(int Index) {
    if (Index >= 232) return uint32_t(8 + 10 * (Index - 232)) * 0x010101;
    const int Levels[] = {0, 95, 135, 175, 215, 255};
    const int I = Index - 16;
    return uint32_t(Levels[I / 36] << 16 | Levels[I / 6 % 6] << 8 | Levels[I % 6]);
}

// The classic colour whose VGA value is nearest to Rgb.
int NearestClassic(uint32_t Rgb) {
    const auto Distance = [Rgb](uint32_t Other) {
        int Sum = 0;
        for (int Shift : {16, 8, 0}) {
            const int D = int(Rgb >> Shift & 0xFF) - int(Other >> Shift & 0xFF);
            Sum += D * D;
        }
        return Sum;
    };
    return int(std::min_element(std::begin(Vga), std::end(Vga),
                                [&](uint32_t A, uint32_t B) { return Distance(A) < Distance(B); }) -
               std::begin(Vga));
}

std::vector<uint32_t> CodePoints(std::string_view Text) {
    std::vector<uint32_t> Out;
    while (!Text.empty()) {
        const TUtf8Char C = DecodeUtf8(Text);
        Out.push_back(C.Status == TUtf8Char::Ok ? uint32_t(C.Ch) : 0xFFFD);
        Text.remove_prefix(std::max<size_t>(C.Length, 1));
    }
    return Out;
}

// A libvterm screen set up as the terminal driver sets up a terminal: autowrap off.
class TVterm {
public:
    TVterm(int ACols, int ARows) : Cols(ACols), Rows(ARows), Vt(vterm_new(ARows, ACols)) {
        vterm_set_utf8(Vt.get(), 1);
        Screen = vterm_obtain_screen(Vt.get());
        vterm_screen_reset(Screen, 1);
        Write("\x1b[?7l");
    }

    void Write(std::string_view Bytes) { vterm_input_write(Vt.get(), Bytes.data(), Bytes.size()); }

    VTermScreenCell At(int X, int Y) const {
        VTermScreenCell Cell{};
        vterm_screen_get_cell(Screen, VTermPos{Y, X}, &Cell);
        return Cell;
    }

    VTermPos Cursor() const {
        VTermPos Pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(Vt.get()), &Pos);
        return Pos;
    }

    // The classic colour a cell's colour shows; -1 for the terminal's default, -2 for neither.
    // With PaletteOnly only entries 16-255 of the 256-colour palette count.
    static int Classic(const VTermColor& Colour, bool PaletteOnly) {
        if (VTERM_COLOR_IS_RGB(&Colour)) {
            if (PaletteOnly) return -2;
            const uint32_t Rgb =
                uint32_t(Colour.rgb.red << 16 | Colour.rgb.green << 8 | Colour.rgb.blue);
            const auto* Found = std::find(std::begin(Vga), std::end(Vga), Rgb);
            return Found == std::end(Vga) ? -2 : int(Found - std::begin(Vga));
        }
        if (VTERM_COLOR_IS_DEFAULT_FG(&Colour) || VTERM_COLOR_IS_DEFAULT_BG(&Colour)) return -1;
        const int Index = Colour.indexed.idx;
        if (Index >= 16) return NearestClassic(PaletteColour(Index));
        if (PaletteOnly) return -2;
        return (Index & 0xA) | (Index & 1) << 2 | (Index & 4) >> 2;
    }

    const int Cols, Rows;

private:
    struct TFree {
        void operator()(VTerm* V) const { vterm_free(V); }
    };
    std::unique_ptr<VTerm, TFree> Vt;
    VTermScreen* Screen = nullptr;
};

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

constexpr uint32_t RightHalf = 0xFFFFFFFF;  // libvterm's mark of a wide character's right half

bool IsBlank(uint32_t Ch) {
    return Ch == 0 || Ch == ' ';
}

// Checks what libvterm shows for the frame; Failures gets a line for each cell that differs.
class TFrameCheck {
public:
    TFrameCheck(const TVterm& AV, const TFrame& AFrame, bool APaletteOnly)
        : V(AV), Frame(AFrame), PaletteOnly(APaletteOnly) {}

    std::string Failures() {
        for (int Y = 0; Y < V.Rows; ++Y) {
            for (int X = 0; X < V.Cols; X += CheckUnit(X, Y)) {
            }
        }
        return Out;
    }

private:
    const TScreenCell& Meant(int X, int Y) const { return Frame[size_t(Y) * V.Cols + X]; }

    // Checks the character at X and returns its columns.
    int CheckUnit(int X, int Y) {
        const TScreenCell& Cell = Meant(X, Y);
        const bool Whole = Cell.IsWide() && X + 1 < V.Cols && Meant(X + 1, Y).IsTail();
        if (Cell.IsComplex() && (Whole || !Cell.IsWide())) {
            CheckDisputed(X, Y, Whole ? 2 : 1);
            return Whole ? 2 : 1;
        }
        // Halves without their other half show as blanks.
        const std::vector<uint32_t> Text = Cell.IsTail() || (Cell.IsWide() && !Whole)
                                               ? std::vector<uint32_t>{' '}
                                               : CodePoints(Cell.Text());
        const VTermScreenCell Shown = V.At(X, Y);
        std::vector<uint32_t> Chars;
        for (int I = 0; I < VTERM_MAX_CHARS_PER_CELL && Shown.chars[I] != 0; ++I) {
            Chars.push_back(Shown.chars[I]);
        }
        if (Chars.empty()) Chars.push_back(' ');
        if (Chars != Text) Fail(X, Y, "shows other text");
        if (Shown.width != (Whole ? 2 : 1)) Fail(X, Y, "has another width");
        CheckColours(X, Y, Cell.Attr);
        if (Whole) CheckColours(X + 1, Y, Cell.Attr);
        return Whole ? 2 : 1;
    }

    // The cluster's first cell shows its first code points (or a stand-in); each other cell
    // that it takes shows a part of it or a blank, never what was there before.
    void CheckDisputed(int X, int Y, int Width) {
        const TScreenCell& Cell = Meant(X, Y);
        const std::vector<uint32_t> Text = CodePoints(Cell.Text());
        const VTermScreenCell First = V.At(X, Y);
        const bool StandIn = First.chars[0] == 0xFFFD && First.chars[1] == 0;
        for (int I = 0; I < VTERM_MAX_CHARS_PER_CELL && First.chars[I] != 0 && !StandIn; ++I) {
            if (size_t(I) >= Text.size() || First.chars[I] != Text[size_t(I)]) {
                Fail(X, Y, "does not show the cluster");
                break;
            }
        }
        CheckColours(X, Y, Cell.Attr);
        for (int I = 1; I < Width; ++I) {
            const uint32_t Ch = V.At(X + I, Y).chars[0];
            const bool Part = Ch == RightHalf || IsBlank(Ch) ||
                              std::find(Text.begin(), Text.end(), Ch) != Text.end();
            if (!Part) Fail(X + I, Y, "is a stale cell beside a disputed cluster");
            CheckColours(X + I, Y, Cell.Attr);
        }
    }

    // The right half of a wide character that libvterm shows has its left half's colours.
    void CheckColours(int X, int Y, uint8_t Attr) {
        const VTermScreenCell Shown = V.At(X, Y);
        if (Shown.chars[0] == RightHalf) return;
        const int Fg = TVterm::Classic(Shown.fg, PaletteOnly);
        const int Bg = TVterm::Classic(Shown.bg, PaletteOnly);
        if (Fg != (Attr & 0x0F) || Bg != (Attr >> 4 & 0x0F)) {
            Fail(X, Y, "has colours " + std::to_string(Fg) + " on " + std::to_string(Bg));
        }
    }

    void Fail(int X, int Y, const std::string& What) {
        const VTermScreenCell Shown = V.At(X, Y);
        std::string Chars;
        for (int I = 0; I < VTERM_MAX_CHARS_PER_CELL && Shown.chars[I] != 0; ++I) {
            AppendUtf8(Chars, Shown.chars[I] == RightHalf ? '>' : Shown.chars[I]);
        }
        Out += "cell " + std::to_string(X) + "," + std::to_string(Y) + " " + What + ": \"" + Chars +
               "\" for \"" + std::string(Meant(X, Y).Text()) + "\" in " +
               std::to_string(Meant(X, Y).Attr) + "\n";
    }

    const TVterm& V;
    const TFrame& Frame;
    const bool PaletteOnly;
    std::string Out;
};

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
                const std::string Failures =
                    TFrameCheck(V, New, Kind.Options.Palette256).Failures();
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
