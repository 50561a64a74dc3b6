// Heap strings: one block holding a length byte and that many bytes of UTF-8 text.
#include <algorithm>
#include <cstring>

#include <picklist/framework/objects/strings.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

PString NewStr(std::string_view S) {
    if (S.empty()) return nullptr;
    const size_t Length = FitBytes(S, MaxStrLen);
    if (Length == 0) return nullptr;
    PString P = new char[1 + Length];
    P[0] = static_cast<char>(Length);
    std::memcpy(P + 1, S.data(), Length);
    return P;
}

void DisposeStr(PString P) {
    delete[] P;
}

}  // namespace tui
