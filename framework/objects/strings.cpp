// Heap strings: one block holding a length byte and that many code-page characters.
#include "framework/objects/strings.h"

#include <algorithm>
#include <cstring>

namespace tui {

PString NewStr(std::string_view S) {
    if (S.empty()) return nullptr;
    size_t Length = std::min(S.size(), MaxStrLen);
    PString P = new char[1 + Length];
    P[0] = static_cast<char>(Length);
    std::memcpy(P + 1, S.data(), Length);
    return P;
}

void DisposeStr(PString P) {
    delete[] P;
}

}  // namespace tui
