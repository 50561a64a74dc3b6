// The comparisons of TTextOrder: bytes, case folded, and with numbers.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <picklist/picklist/text_order.h>

namespace tui {

namespace {

char Fold(char C) {
    return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

int Sign(int X) {
    return (X > 0) - (X < 0);
}

int CompareBytes(std::string_view A, std::string_view B) {
    return Sign(A.compare(B));
}

uint64_t EightBytesAt(std::string_view S, size_t At) {
    uint64_t Bytes;
    std::memcpy(&Bytes, S.data() + At, sizeof(Bytes));
    return Bytes;
}

// Bytes equal as they are are equal folded: the texts are compared folded only where their
// bytes differ, after skipping what they share eight bytes at a time.
int CompareFolded(std::string_view A, std::string_view B) {
    const size_t N = std::min(A.size(), B.size());
    for (size_t I = 0;; ++I) {
        while (I + 8 <= N && EightBytesAt(A, I) == EightBytesAt(B, I)) I += 8;
        while (I < N && A[I] == B[I]) ++I;
        if (I == N) break;
        const auto CA = uint8_t(Fold(A[I])), CB = uint8_t(Fold(B[I]));
        if (CA != CB) return CA < CB ? -1 : 1;
    }
    return Sign(int(A.size() > N) - int(B.size() > N));
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// The run of digits at the start of S.
std::string_view DigitsAt(std::string_view S) {
    return S.substr(0, size_t(std::find_if_not(S.begin(), S.end(), IsDigit) - S.begin()));
}

// Two runs of digits by the numbers they write; 0 when they write the same one.
int CompareNumbers(std::string_view A, std::string_view B) {
    const std::string_view NA = A.substr(std::min(A.find_first_not_of('0'), A.size()));
    const std::string_view NB = B.substr(std::min(B.find_first_not_of('0'), B.size()));
    if (NA.size() != NB.size()) return NA.size() < NB.size() ? -1 : 1;
    return CompareBytes(NA, NB);
}

// Folded, with numbers; Lengths breaks the ties of equal numbers by their written length.
int CompareNatural(std::string_view A, std::string_view B, int& Lengths) {
    while (!A.empty() && !B.empty()) {
        if (IsDigit(A[0]) && IsDigit(B[0])) {
            const std::string_view DA = DigitsAt(A), DB = DigitsAt(B);
            if (const int Order = CompareNumbers(DA, DB)) return Order;
            if (Lengths == 0) Lengths = Sign(int(DA.size()) - int(DB.size()));
            A.remove_prefix(DA.size());
            B.remove_prefix(DB.size());
            continue;
        }
        const auto CA = uint8_t(Fold(A[0])), CB = uint8_t(Fold(B[0]));
        if (CA != CB) return CA < CB ? -1 : 1;
        A.remove_prefix(1);
        B.remove_prefix(1);
    }
    return Sign(int(!A.empty()) - int(!B.empty()));
}

}  // namespace

int CompareTexts(std::string_view A, std::string_view B, TTextOrder Order) {
    if (Order == TTextOrder::Bytes) return CompareBytes(A, B);
    int Lengths = 0;
    const int Order1 =
        Order == TTextOrder::Natural ? CompareNatural(A, B, Lengths) : CompareFolded(A, B);
    if (Order1 != 0) return Order1;
    return Lengths != 0 ? Lengths : CompareBytes(A, B);
}

bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
    return Text.size() >= Prefix.size() &&
           std::equal(Prefix.begin(), Prefix.end(), Text.begin(),
                      [](char A, char B) { return Fold(A) == Fold(B); });
}

}  // namespace tui
