// Fuzz target of the collection's Load: a pick collection, already holding items, loads
// arbitrary bytes. It keeps no more items than the stream announced, each of them whole (a
// payload exactly when its size is not 0); what it then stores loads again without an error
// and stores as the very same bytes; and when the whole announced count was read, the store
// repeats the bytes that were read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <picklist/picklist/pick_item.h>

namespace {

void Check(bool Condition) {
    if (!Condition) __builtin_trap();
}

int32_t AnnouncedCount(const uint8_t* Data, size_t Size) {
    if (Size < 4) return 0;
    return int32_t(uint32_t(Data[0]) | uint32_t(Data[1]) << 8 | uint32_t(Data[2]) << 16 |
                   uint32_t(Data[3]) << 24);
}

std::vector<uint8_t> Stored(tui::TCollection& C) {
    tui::TMemoryStream Out;
    C.Store(Out);
    Check(Out.Status == tui::stOk);
    return Out.GetBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    tui::TMemoryStream In(std::vector<uint8_t>(Data, Data + Size));
    tui::TPickCollection C(2, 5);
    C.Insert(tui::NewPickItem("old", "one"));
    C.Insert(tui::NewPickItem("older", ""));
    C.Load(In);
    const bool Whole = In.Status == tui::stOk;
    Check(C.Count >= 0 && C.Count <= C.Limit && C.Delta >= 0);
    Check(C.Count <= std::max(AnnouncedCount(Data, Size), 0));
    C.ForEach([](void* P) {
        const auto* Item = static_cast<tui::PPickItem>(P);
        Check(Item != nullptr && (Item->Data == nullptr) == (Item->DataSize == 0));
    });

    const std::vector<uint8_t> Bytes = Stored(C);
    if (Whole) {
        Check(Bytes.size() == In.GetPos() && std::memcmp(Bytes.data(), Data, Bytes.size()) == 0);
    }
    tui::TMemoryStream Again(Bytes);
    tui::TPickCollection D(0, 0);
    D.Load(Again);
    Check(Again.Status == tui::stOk && Again.GetPos() == Bytes.size());
    Check(D.Count == C.Count && Stored(D) == Bytes);
    return 0;
}
