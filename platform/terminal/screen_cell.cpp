// Screen cells: glyphs of code-page codes and display forms of grapheme clusters.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <picklist/platform/terminal/screen_cell.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// The glyph text of every code-page code, made once.
struct TGlyphTable {
    TGlyphTable() {
        for (int Code = 0; Code < 256; ++Code) {
            const std::string_view Glyph = Cp437GlyphUtf8(uint8_t(Code));
            TScreenCell& Cell = Cells[size_t(Code)];
            Cell.Bytes.fill(0);
            std::copy(Glyph.begin(), Glyph.end(), Cell.Bytes.begin());
            Cell.Size = uint8_t(Glyph.size());
        }
    }
    std::array<TScreenCell, 256> Cells;
};

// Built on the first call, which C++ makes thread-safe, so static objects in other files can draw
// before this file's own are initialised.
const TGlyphTable& Glyphs() {
    static const TGlyphTable Table;
    return Table;
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

// The display forms too long for a cell, each kept once. Readers take no lock: a form is
// complete before its index is handed out, and its chunk never moves.
class TLongForms {
public:
    static constexpr uint32_t ChunkSize = 1024;
    static constexpr uint32_t MaxChunks = 64;

    // The index of Text, stored when new; false when the store is full.
    bool Find(std::string_view Text, uint32_t& Index) {
        // Held over both the lookup and the insertion, so two threads that bring the same new text
        // get one index.
        const std::lock_guard<std::mutex> Hold(Lock);
        if (const auto Found = Indexes.find(Text); Found != Indexes.end()) {
            Index = Found->second;
            return true;
        }
        // Comes after the lookup: a full store (1024 * 64 = 65536 forms) still finds the forms it
        // has and refuses only new ones.
        if (Count == ChunkSize * MaxChunks) return false;
        std::atomic<std::string*>& Chunk = Chunks[Count / ChunkSize];
        // The first index of a chunk allocates it: at Count 1024, chunk 1 is made and the text
        // goes into its slot 0.
        if (Count % ChunkSize == 0) {
            Owned.push_back(std::make_unique<std::string[]>(ChunkSize));
            // Release pairs with the acquire load in At, so a reader that sees the pointer also
            // sees the chunk's strings constructed.
            Chunk.store(Owned.back().get(), std::memory_order_release);
        }
        Chunk.load(std::memory_order_relaxed)[Count % ChunkSize] = Text;
        Index = Count++;
        Indexes.emplace(Text, Index);
        return true;
    }

    // Index must come from Find, as nothing is checked here: 1030 is slot 6 of chunk 1. The view
    // stays valid because a stored string is not changed again.
    std::string_view At(uint32_t Index) const {
        return Chunks[Index / ChunkSize].load(std::memory_order_acquire)[Index % ChunkSize];
    }

private:
    // Transparent, so that find takes a string_view without building a std::string. The standard
    // gives equal hashes to a string and a view of the same text.
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view Text) const {
            return std::hash<std::string_view>{}(Text);
        }
    };
    std::mutex Lock;
    std::unordered_map<std::string, uint32_t, THash, std::equal_to<>> Indexes;
    // Growing this vector moves only the pointers, not the arrays they own; readers go through
    // Chunks and never touch it.
    std::vector<std::unique_ptr<std::string[]>> Owned;
    std::atomic<std::string*> Chunks[MaxChunks] = {};
    uint32_t Count = 0;
};

TLongForms& LongForms() {
    static TLongForms Store;
    return Store;
}

}  // namespace

TScreenCell::TScreenCell(std::string_view Text, uint8_t AAttr) : Attr(AAttr) {
    // Empty text leaves the default cell, a blank, in attribute AAttr.
    if (Text.empty()) return;
    const TGrapheme G = NextGrapheme(Text);
    SetCluster(Text.substr(0, G.Length), G.Width, G.Complex);
}

void TScreenCell::SetGlyph(uint8_t Code) {
    const TScreenCell& Glyph = Glyphs().Cells[Code];
    Bytes = Glyph.Bytes;
    Size = Glyph.Size;
    // Plain assignment also drops the Wide, Tail, Complex and Stored bits of the former content;
    // Attr stays.
    Kind = Narrow;
}

std::string_view TScreenCell::StoredText() const {
    uint32_t Index = 0;
    // Copied bytewise because Bytes is a char array without the alignment of a uint32_t.
    std::memcpy(&Index, Bytes.data(), sizeof Index);
    return LongForms().At(Index);
}

void TScreenCell::SetTail(uint8_t AAttr) {
    Bytes.fill(0);
    Size = 0;
    Kind = Tail;
    Attr = AAttr;
}

void TScreenCell::SetCluster(std::string_view Cluster, uint8_t Width, bool IsComplexCluster) {
    Bytes.fill(0);
    Kind = uint8_t((Width == 2 ? Wide : Narrow) | (IsComplexCluster ? Complex : 0));
    if (Cluster.size() == 1 && uint8_t(Cluster[0]) >= 0x20 && uint8_t(Cluster[0]) < 0x7F) {
        Bytes[0] = Cluster[0];
        Size = 1;
        return;
    }
    thread_local std::string Shown;  // reused, so drawing allocates nothing
    Shown.clear();
    AppendDisplayCluster(Cluster, Shown);
    uint32_t Index = 0;
    // The length test comes first, so only forms of 14 to 64 bytes reach the store and a longer
    // one takes no place in it.
    if (Shown.size() > MaxClusterBytes ||
        (Shown.size() > TextCapacity && !LongForms().Find(Shown, Index))) {
        // Three bytes, so it goes inline below. Kind keeps the width of the cluster, so a wide one
        // still matches the Tail beside it.
        Shown = Replacement;
    }
    if (Shown.size() > TextCapacity) {
        // The bytes after the index are zero from the fill above. With one index per form, the
        // default comparison then finds cells with equal long forms equal.
        std::memcpy(Bytes.data(), &Index, sizeof Index);
        Size = sizeof Index;
        Kind |= Stored;
    } else {
        std::copy(Shown.begin(), Shown.end(), Bytes.begin());
        Size = uint8_t(Shown.size());
    }
}

TScreenCell GlyphCell(uint8_t Code, uint8_t Attr) {
    TScreenCell Cell = Glyphs().Cells[Code];
    Cell.Attr = Attr;
    return Cell;
}

}  // namespace tui
