// picklist's sort of pick items by text on lists large enough to go in buckets: every order of
// texts that tie, short and long, on bytes of every value, as a stable sort gives.
#include "picker/text_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tui::picker {
namespace {

std::string Folded(std::string_view S) {
    std::string F(S);
    for (char& C : F) C = C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
    return F;
}

bool Before(const TPickItem* A, const TPickItem* B, TTextOrder Order) {
    const std::string_view X = StrView(A->Text), Y = StrView(B->Text);
    if (Order == TTextOrder::NoCase && Folded(X) != Folded(Y)) return Folded(X) < Folded(Y);
    return X < Y;
}

// Texts of Lead (a shared first byte, or none) and up to Length bytes drawn from Alphabet: few
// values, so that buckets and keys tie; letters of both cases, high bytes and the end of the
// text within the bytes that make the buckets and the keys.
std::vector<std::string> TextsOf(std::string_view Lead, std::string_view Alphabet, int Length) {
    std::mt19937 Random(5);
    std::vector<std::string> Texts(70000);
    for (std::string& T : Texts) {
        T = Lead;
        const int Size = std::uniform_int_distribution<int>(0, Length)(Random);
        for (int I = 0; I < Size; ++I) T += Alphabet[Random() % Alphabet.size()];
    }
    return Texts;
}

TEST(SortByText, LargeListsSortAsAStableSort) {
    const std::string High = "aB\x80\xFF";
    const std::vector<std::vector<std::string>> Lists = {
        std::vector<std::string>(70000, " same"), TextsOf(" ", High, 3),
        TextsOf(" ", High + "bA/", 20),           TextsOf("", High + " ", 16),
        TextsOf(" ", "@AZ[`az{\xC1\xDA", 20),  // the ends of the letters, above them in bit 7
    };
    for (const unsigned Workers : {1u, 4u}) {
        TWorkerPool Pool(Workers);
        for (size_t L = 0; L < Lists.size(); ++L) {
            for (const TTextOrder Order : {TTextOrder::Bytes, TTextOrder::NoCase}) {
                std::vector<PPickItem> Items;
                for (const std::string& Text : Lists[L]) Items.push_back(NewPickItem(Text));
                std::vector<PPickItem> Expected = Items;
                std::stable_sort(Expected.begin(), Expected.end(),
                                 [Order](auto A, auto B) { return Before(A, B, Order); });
                SortByText(Items, {}, Order, Pool);
                EXPECT_TRUE(Items == Expected)
                    << "list " << L << " order " << int(Order) << " on " << Workers;
                for (PPickItem Item : Items) DisposePickItem(Item);
            }
        }
    }
}

}  // namespace
}  // namespace tui::picker
