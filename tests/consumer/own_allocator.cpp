// A program with allocation functions of its own that links the toolkit and runs a dialog on
// the headless screen: every block must come from its operator new and go back to its operator
// delete. It defines only the two, in the way of programs older than sized deallocation, so
// that the standard library's other forms (sized, arrays, nothrow) forward to them. Each block
// carries a header before the address handed out, so that a block released by any other delete (the
// C library's free) is a crash, and a block of another new fails the header check. Prints "ok" and
// exits with 0 when all went well.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/testkit/test_app.h>

// The standard library's sized delete forwards to this program's delete: nothing is missing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wsized-deallocation"
#endif

#if defined(__SANITIZE_ADDRESS__)
#define OWN_ALLOCATOR_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OWN_ALLOCATOR_UNDER_SANITIZER 1
#endif
#endif

namespace {

constexpr size_t HeaderSize = 16;  // keeps malloc's alignment
constexpr unsigned long Mark = 0x6f776e2d6e657721;
long Allocated = 0;
long Released = 0;
bool Foreign = false;

}  // namespace

void* operator new(size_t Size) {
    auto* Block = static_cast<unsigned char*>(std::malloc(Size + HeaderSize));
    if (!Block) throw std::bad_alloc();
    *reinterpret_cast<unsigned long*>(Block) = Mark;
    ++Allocated;
    return Block + HeaderSize;
}

void operator delete(void* P) noexcept {
    if (!P) return;
    auto* Block = static_cast<unsigned char*>(P) - HeaderSize;
    if (*reinterpret_cast<unsigned long*>(Block) != Mark) {
        Foreign = true;  // not one of ours: leaked rather than freed wrongly
        return;
    }
    ++Released;
    std::free(Block);
}

int main() {
    using namespace tui;
#if defined(OWN_ALLOCATOR_UNDER_SANITIZER)
    std::puts("SKIP: the address sanitizer brings allocation functions of its own");
    return 77;
#endif
    long Held = 0;
    {
        test::TTestApp<> T;
        auto* Dialog = new TDialog(TRect(0, 0, 30, 8), "Own heap");
        auto* Line = new TInputLine(TRect(2, 2, 20, 3), 20);
        Dialog->Insert(Line);
        Dialog->Insert(new TButton(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
        Dialog->SelectNext(false);
        auto Scratch = std::make_unique<char[]>(64);  // an array form
        T.Type("typed text");
        T.Key(kbEnter);
        const uint16_t Result = T.Exec(Dialog);
        const std::string Typed = Line->Data;
        delete Dialog;
        if (Result != cmOK || Typed != "typed text") {
            std::fprintf(stderr, "the dialog ended with %d and \"%s\"\n", Result, Typed.c_str());
            return 1;
        }
        Held = Allocated - Released;
    }
    if (Foreign) {
        std::fputs("a block of another allocation function came to this program's delete\n",
                   stderr);
        return 1;
    }
    if (Allocated == 0 || Held <= 0) {
        std::fprintf(stderr, "the toolkit did not allocate through this program's new (%ld)\n",
                     Allocated);
        return 1;
    }
    std::puts("ok");
    return 0;
}
