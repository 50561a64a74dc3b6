// Case folding by utf8proc's tables.
#include <utf8proc.h>

#include <array>

#include <picklist/platform/text/case_fold.h>

namespace tui {

namespace {

bool IsScalar(char32_t Ch) {
    return Ch <= 0x10FFFF && (Ch < 0xD800 || Ch > 0xDFFF);
}

}  // namespace

void AppendFolded(char32_t Ch, std::u32string& Out) {
    if (Ch < 0x80) {
        Out.push_back(Ch >= 'A' && Ch <= 'Z' ? Ch + ('a' - 'A') : Ch);
        return;
    }
    std::array<utf8proc_int32_t, 8> Folded{};
    int BoundClass = 0;
    // utf8proc returns the number of code points, a negative error, or the size it would need when
    // the buffer is too small, in which case the contents are not usable.
    const utf8proc_ssize_t N = IsScalar(Ch)
                                   ? utf8proc_decompose_char(utf8proc_int32_t(Ch), Folded.data(),
                                                             utf8proc_ssize_t(Folded.size()),
                                                             UTF8PROC_CASEFOLD, &BoundClass)
                                   : 0;
    // Covers all three failures as well as the 0 chosen for a surrogate or a value above U+10FFFF:
    // Ch then stands for itself, so each call appends at least one code point.
    if (N <= 0 || size_t(N) > Folded.size()) {
        Out.push_back(Ch);
        return;
    }
    for (utf8proc_ssize_t I = 0; I < N; ++I) Out.push_back(char32_t(Folded[size_t(I)]));
}

bool HasLowerForm(char32_t Ch) {
    if (Ch < 0x80) return Ch >= 'A' && Ch <= 'Z';
    // The scalar test guards the conversion to the signed type that utf8proc takes.
    return IsScalar(Ch) && utf8proc_tolower(utf8proc_int32_t(Ch)) != utf8proc_int32_t(Ch);
}

}  // namespace tui
