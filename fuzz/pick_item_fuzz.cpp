// Fuzz target: pick items read from arbitrary bytes until the stream fails or ends; every item
// read in full must write back as the very bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <picklist/picklist/pick_item.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    tui::TMemoryStream S(std::vector<uint8_t>(Data, Data + Size));
    tui::TPickCollection C(0, 5);
    while (S.Status == tui::stOk && S.GetPos() < S.GetSize()) {
        size_t Start = S.GetPos();
        void* Item = C.GetItem(S);
        if (S.Status == tui::stOk) {
            tui::TMemoryStream Out;
            C.PutItem(Out, Item);
            size_t Length = S.GetPos() - Start;
            if (Out.GetSize() != Length ||
                std::memcmp(Out.GetBytes().data(), Data + Start, Length)) {
                __builtin_trap();
            }
        }
        C.FreeItem(Item);
    }
    return 0;
}
