// THeapIndicator: the right-aligned figure, its 32-bit clamp, one redraw per change.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <picklist/gadgets/heap_indicator.h>
#include <picklist/platform/system/os_services.h>
#include <picklist/testkit/test_app.h>

namespace tui {
namespace {

// Feeds a free-heap figure of the test's choice to an indicator and checks its text, its stored
// value and its number of redraws. The fake counts how often it is asked and the derived view
// counts its draws, so a test can tell a pass that only looked from one that drew. The fixture
// shows the view in the last nine columns of the bottom row. The final test does without the fake
// and follows a real allocation.
class TFakeHeap : public TOsServices {
public:
    int64_t FreeHeap() override {
        ++Reads;
        return Free;
    }
    int64_t Free = 0;
    int Reads = 0;
};

class TCountingHeap : public THeapIndicator {
public:
    using THeapIndicator::THeapIndicator;
    void Draw() override {
        ++Draws;
        THeapIndicator::Draw();
    }
    int Draws = 0;
};

class HeapTest : public ::testing::Test {
protected:
    HeapTest() { T.App->Insert(Heap); }
    std::string Shown() { return T.Row(24).substr(71); }

    TFakeHeap Fake;
    // Installed before the application is built and removed after it is destroyed, because members
    // go in reverse order.
    TScopedOsServices UseFake{Fake};
    test::TTestApp<> T;
    TCountingHeap* Heap = new TCountingHeap(TRect(71, 24, 80, 25));
};

TEST_F(HeapTest, ShowsTheFigureRightAlignedAndClampedTo32Bits) {
    struct TCase {
        int64_t Free;
        const char* Text;
        int32_t ShownFree;
    };
    const TCase Cases[] = {
        {123456, "   123456", 123456},
        {0, "        0", 0},
        {999999999, "999999999", 999999999},
        {2147483647, "214748364", INT32_MAX},  // longer than the view: its first digits
        {5000000000, "214748364", INT32_MAX},
    };
    // All cases run on one view. The last two clamp to the same number, so the second of them is
    // no change, and the text already shown must still be right.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Free);
        Fake.Free = C.Free;
        Heap->Update();
        EXPECT_EQ(Shown(), C.Text);
        EXPECT_EQ(T.Attrs(24).substr(71), std::string(9, 'n'));
        // The stored value keeps all ten digits of 2147483647, although only nine fit in the view.
        EXPECT_EQ(Heap->ShownFree, C.ShownFree);
    }
}

TEST_F(HeapTest, RedrawsOncePerChangeOfTheFigure) {
    Fake.Free = 1000;
    int Before = Heap->Draws;
    // Readings made while the view was set up are left out of the count.
    const int ReadsBefore = Fake.Reads;
    for (int I = 0; I < 3; ++I) Heap->Update();
    EXPECT_EQ(Heap->Draws - Before, 1);
    EXPECT_EQ(Fake.Reads - ReadsBefore, 3) << "one reading per pass, the redraw's included";
    EXPECT_EQ(Shown(), "     1000");
    Fake.Free = 1016;
    for (int I = 0; I < 3; ++I) Heap->Update();
    EXPECT_EQ(Heap->Draws - Before, 2);
    EXPECT_EQ(Shown(), "     1016");
    // The clamp has to come before the comparison: 7000000000 never equals a stored 32-bit value,
    // so comparing it raw would redraw on every pass.
    Fake.Free = 7000000000;  // beyond 32 bits: shown clamped, and then no longer a change
    for (int I = 0; I < 3; ++I) Heap->Update();
    EXPECT_EQ(Heap->Draws - Before, 3);
}

// Where the block below escapes to, so that the compiler cannot leave its allocation out
// (clang drops a new and delete pair whose block nobody sees).
char* volatile EscapedBlock = nullptr;

// The real figure, on the view: holding a block shows less, releasing it shows the same again.
TEST(HeapFigureTest, FollowsAllocationAndReleaseOnTheNextPass) {
    test::TTestApp<> T;
    auto* Heap = new THeapIndicator(TRect(71, 24, 80, 25));
    T.App->Insert(Heap);
    Heap->Update();
    const std::string Before = T.Row(24).substr(71);
    const int32_t Shown = Heap->ShownFree;
    auto Block = std::make_unique<char[]>(16);
    EscapedBlock = Block.get();
    Heap->Update();
    EXPECT_LE(Heap->ShownFree, Shown - 16);
    EXPECT_NE(T.Row(24).substr(71), Before);
    Block.reset();
    EscapedBlock = nullptr;
    Heap->Update();
    EXPECT_EQ(Heap->ShownFree, Shown);
    EXPECT_EQ(T.Row(24).substr(71), Before);
}

}  // namespace
}  // namespace tui
