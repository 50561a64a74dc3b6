// Fuzz target of the input decoder: arbitrary bytes in arbitrary splits, with quiet gaps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <picklist/platform/terminal/internal/input_decoder.h>
#include <picklist/platform/terminal/key_text.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace {

using tui::TInputDecoder;
using tui::TInputRecord;
using tui::TMouseRecord;

using TRecords = std::vector<TInputRecord>;

constexpr uint8_t ModifierBits = tui::kbShift | tui::kbCtrlShift | tui::kbAltShift;

void Check(bool Condition) {
    if (!Condition) std::abort();
}

// A key's text is well-formed UTF-8 of text characters only. A printable character code
// (the code page has the character) comes with its glyph first, a control character code with
// no text; a key with neither code nor text is no key.
void CheckKeyText(const tui::TKeyRecord& Key) {
    std::string_view Text = Key.Text.View();
    Check(Text.size() <= tui::TKeyText::Capacity && tui::IsValidUtf8(Text));
    for (std::string_view Rest = Text; !Rest.empty();) {
        const tui::TUtf8Char C = tui::DecodeUtf8(Rest);
        Check(C.Status == tui::TUtf8Char::Ok && tui::IsTextChar(C.Ch));
        Rest.remove_prefix(C.Length);
    }
    const auto Char = static_cast<uint8_t>(Key.KeyCode & 0xFF);
    if (Char >= ' ' && Char != 0x7F) {
        Check(Text.starts_with(tui::Cp437GlyphUtf8(Char)));
    } else if (Char != 0) {
        Check(Text.empty());
    }
    Check(Key.KeyCode != 0 || !Text.empty());
}

void CheckSane(const TRecords& Records) {
    for (const TInputRecord& R : Records) {
        if (R.What == TInputRecord::Kind::Key) {
            CheckKeyText(R.Key);
            Check((R.Key.Shift & ~ModifierBits) == 0);
        } else {
            Check(R.What == TInputRecord::Kind::Mouse);
            const TMouseRecord& M = R.Mouse;
            Check(M.What <= TMouseRecord::WheelDown);
            Check(M.Button == 0 || M.Button == 1 || M.Button == 2 || M.Button == 4);
            Check(M.What != TMouseRecord::Press || M.Button != 0);
            Check(M.X >= 0 && M.X < 1000000 && M.Y >= 0 && M.Y < 1000000);
            Check((M.Shift & ~ModifierBits) == 0);
        }
    }
}

// Chunk lengths 1..16 from a small generator, so that one input covers many splits.
size_t NextLength(uint32_t& State) {
    State = State * 1103515245u + 12345u;
    return 1 + (State >> 16) % 16;
}

// Feeds Bytes to Decoder in chunks of NextLength; AfterChunk(Length) runs after each chunk.
template <class TAfterChunk>
void FeedInChunks(TInputDecoder& Decoder, std::string_view Bytes, uint32_t& State, TRecords& Out,
                  TAfterChunk AfterChunk) {
    for (size_t At = 0; At < Bytes.size();) {
        const size_t Length = NextLength(State);
        Decoder.Feed(Bytes.substr(At, Length), Out);
        At += Length;
        AfterChunk(Length);
    }
}

}  // namespace

// The first byte seeds the splits; the rest is the terminal's output.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data) + 1, Size - 1);

    TInputDecoder Whole;
    TRecords WholeOut;
    Whole.Feed(Bytes, WholeOut);
    Whole.Timeout(WholeOut);
    Check(!Whole.Pending());
    Check(WholeOut.size() <= Bytes.size() + 1);
    CheckSane(WholeOut);

    // Without quiet gaps any split gives the same records.
    uint32_t State = Data[0];
    TInputDecoder Split;
    TRecords SplitOut;
    FeedInChunks(Split, Bytes, State, SplitOut, [](size_t) {});
    Split.Timeout(SplitOut);
    Check(SplitOut == WholeOut);

    // Quiet gaps between chunks only have to give sane records.
    TInputDecoder Gaps;
    TRecords GapsOut;
    FeedInChunks(Gaps, Bytes, State, GapsOut, [&Gaps, &GapsOut](size_t Length) {
        if (Length % 3 != 0) return;
        Gaps.Timeout(GapsOut);
        Check(!Gaps.Pending());
    });
    Gaps.Timeout(GapsOut);
    CheckSane(GapsOut);
    return 0;
}
