// Views: drawing with clipping and shadows, the palette chain, geometry.
#include <gtest/gtest.h>

#include <picklist/framework/views/group.h>
#include <picklist/framework/views/view.h>
#include <picklist/testkit/test_app.h>

namespace tui {
namespace {

// Fills itself with one character in colour index 1 of its palette; counts its draws.
class TFill : public TView {
public:
    TFill(const TRect& R, char ACh, TPalette APalette = {})
        : TView(R), Ch(ACh), Palette(APalette) {}
    // Paints one row and has WriteLine repeat it over the full height, without regard to owners or
    // covering views, so the clipping under test has to happen below this method.
    void Draw() override {
        ++Draws;
        TDrawBuffer B;
        B.MoveChar(0, Ch, MapColor(1), Size.X);
        WriteLine(0, 0, Size.X, Size.Y, B);
    }
    TPalette GetPalette() const override { return Palette; }
    char Ch;
    TPalette Palette;
    int Draws = 0;
};

// The length is passed by hand where these become a TPalette, 3 here and 2 for the next one, so it
// must change along with the bytes.
constexpr char RootPalette[] = "\x1E\x2F\x4E";
constexpr char MidPalette[] = "\x03\x01";

struct TScreenFixture {
    // Root draws into Screen with no application behind it, so target and visible flag are set by
    // hand. Target is the address of a member: a copied fixture would still point at the first
    // one's screen.
    TScreenFixture() : Screen(8, 4), Root(TRect(0, 0, 8, 4)) {
        Root.Target = &Screen;
        Root.State |= sfVisible;
    }
    std::string Row(int Y) const {
        std::string S;
        for (int X = 0; X < Screen.Cols; ++X) S += Screen.At(X, Y).Text();
        return S;
    }
    // Declared before Root so that it outlives the group pointing at it.
    TScreenBuffer Screen;
    TGroup Root;
};

TEST(ViewDrawing, WritesAreClippedToOwnersAndUnderViewsInFront) {
    TScreenFixture F;
    auto* Back = new TFill(TRect(0, 0, 8, 4), '.');
    auto* Front = new TFill(TRect(2, 1, 5, 3), 'F');
    F.Root.Insert(Back);
    F.Root.Insert(Front);
    F.Root.DrawView();
    Back->Ch = 'b';
    Back->DrawView();  // redraws behind Front: Front's cells must stay
    EXPECT_EQ(F.Row(0), "bbbbbbbb");
    EXPECT_EQ(F.Row(1), "bbFFFbbb");
    EXPECT_EQ(F.Row(2), "bbFFFbbb");
    auto* Group = new TGroup(TRect(6, 2, 10, 6));  // sticks out of the root
    F.Root.Insert(Group);
    // The fill starts at screen column 5, one left of its owner, and runs past the right and
    // bottom edges. Just columns 6 and 7 may appear: 5 lies outside the group, 8 and up outside
    // the screen.
    Group->Insert(new TFill(TRect(-1, 0, 9, 9), 'g'));
    Group->DrawView();
    EXPECT_EQ(F.Row(2), "bbFFFbgg") << "clipped to the group and to the screen";
    EXPECT_EQ(F.Row(3), "bbbbbbgg");
}

TEST(ViewDrawing, ShadowsDarkenWhatLiesBehindAndKeepItsCharacters) {
    TScreenFixture F;
    F.Root.Insert(new TFill(TRect(0, 0, 8, 4), '.', TPalette(RootPalette, 3)));
    auto* Box = new TFill(TRect(1, 0, 4, 2), 'X');
    Box->State |= sfShadow;
    F.Root.Insert(Box);
    F.Root.DrawView();
    EXPECT_EQ(F.Row(1), ".XXX....");
    EXPECT_EQ(F.Row(2), "........");
    for (int X = 0; X < 8; ++X) {
        // The box covers columns 1 to 3 of rows 0 and 1. Its shadow is that area moved two columns
        // right and one row down: columns 3 to 5 on row 2, but 4 and 5 on row 1, where column 3 is
        // the box itself.
        bool Shadowed = (X >= 3 && X < 6);
        SCOPED_TRACE(X);
        EXPECT_EQ(F.Screen.At(X, 2).Attr, Shadowed ? ShadowAttr : 0x1E);
        EXPECT_EQ(F.Screen.At(X, 1).Attr, (X >= 4 && X < 6) ? ShadowAttr : F.Screen.At(X, 1).Attr);
    }
}

TEST(ViewDrawing, MovingOrResizingDrawsEachViewOnceAndLeavesNoTrace) {
    TScreenFixture F;
    auto* Back = new TFill(TRect(0, 0, 8, 4), '.');
    auto* Box = new TFill(TRect(0, 0, 2, 2), 'X');
    auto* Group = new TGroup(TRect(5, 0, 7, 2));
    auto* Inner = new TFill(TRect(0, 0, 2, 2), 'g');
    Inner->GrowMode = gfGrowHiX | gfGrowHiY;
    for (PView V : {PView(Back), PView(Box), PView(Group)}) F.Root.Insert(V);
    Group->Insert(Inner);
    F.Root.DrawView();
    // The first drawing has already counted, so the counters restart here.
    Back->Draws = Box->Draws = Inner->Draws = 0;
    Box->MoveTo(2, 1);
    EXPECT_EQ(F.Row(0), ".....gg.");
    EXPECT_EQ(F.Row(1), "..XX.gg.");
    EXPECT_EQ(Box->Draws, 1);
    EXPECT_EQ(Back->Draws, 1);
    // The group goes from 2 x 2 to 3 x 3 and Inner follows through its GrowMode. Box is redrawn
    // too, though it neither moved nor touches the group.
    Group->GrowTo(3, 3);
    EXPECT_EQ(F.Row(2), "..XX.ggg");
    EXPECT_EQ(Inner->Draws, 2) << "once for the move above, once for the resize";
    EXPECT_EQ(Box->Draws, 2);
}

TEST(ViewPalette, ColoursMapUpTheOwnerChain) {
    TScreenFixture F;
    // Root palette maps 1->0x1E, 2->0x2F, 3->0x4E; Mid maps 1->3, 2->1.
    class TRootWithPalette : public TGroup {
    public:
        using TGroup::TGroup;
        TPalette GetPalette() const override { return TPalette(RootPalette, 3); }
    };
    TScreenBuffer Screen(4, 1);
    TRootWithPalette Root(TRect(0, 0, 4, 1));
    auto* Mid = new TGroup(TRect(0, 0, 4, 1));
    Root.Insert(Mid);
    // MidPalette goes to the leaf; Mid has no palette of its own. Index 2 becomes 1 here, passes
    // Mid unchanged and reads 0x1E at the root.
    auto* Leaf = new TFill(TRect(0, 0, 1, 1), 'x', TPalette(MidPalette, 2));
    Mid->Insert(Leaf);
    EXPECT_EQ(Leaf->MapColor(1), 0x4E) << "leaf 1 -> 3 -> root 3";
    EXPECT_EQ(Leaf->MapColor(2), 0x1E);
    EXPECT_EQ(Mid->MapColor(2), 0x2F) << "a view without a palette passes the index on";
    EXPECT_EQ(Leaf->GetColor(0x0201), 0x1E4E) << "a pair maps low and high bytes separately";
    EXPECT_EQ(Leaf->MapColor(3), ErrorAttr) << "outside the palette";
    EXPECT_EQ(Leaf->MapColor(0), ErrorAttr);
}

TEST(ViewGeometry, GlobalAndLocalCoordinatesFollowTheOwners) {
    TGroup Root(TRect(0, 0, 80, 25));
    auto* G = new TGroup(TRect(10, 5, 40, 20));
    Root.Insert(G);
    auto* V = new TView(TRect(2, 3, 6, 4));
    G->Insert(V);
    // V's origin on the screen is (10 + 2, 5 + 3) = (12, 8). It is four columns wide with an
    // exclusive right edge, so 15 is its last column.
    EXPECT_EQ(V->MakeGlobal({1, 0}), (TPoint{13, 8}));
    EXPECT_EQ(V->MakeLocal({13, 8}), (TPoint{1, 0}));
    EXPECT_TRUE(V->MouseInView({15, 8}));
    EXPECT_FALSE(V->MouseInView({16, 8}));
}

TEST(ViewGeometry, AnOwnerResizeMovesGrowingViewsAndLeavesFixedOnesWhole) {
    TGroup Root(TRect(0, 0, 80, 25));
    auto* Fixed = new TView(TRect(20, 4, 55, 18));  // GrowMode 0, like a dialog
    auto* Growing = new TView(TRect(0, 1, 80, 24));
    Growing->GrowMode = gfGrowHiX | gfGrowHiY;
    auto* Corner = new TView(TRect(71, 24, 80, 25));
    Corner->GrowMode = gfGrowAll;
    for (PView V : {PView(Fixed), Growing, Corner}) Root.Insert(V);
    // The owner loses 40 columns and 13 rows. Growing moves just its right and bottom edges, 80 to
    // 40 and 24 to 11; Corner moves all four and so keeps its 9 x 1 size.
    Root.ChangeBounds(TRect(0, 0, 40, 12));
    EXPECT_EQ(Fixed->GetBounds(), TRect(20, 4, 55, 18)) << "not cut to the smaller owner";
    EXPECT_EQ(Growing->GetBounds(), TRect(0, 1, 40, 11));
    EXPECT_EQ(Corner->GetBounds(), TRect(31, 11, 40, 12));
    Root.ChangeBounds(TRect(0, 0, 80, 25));
    EXPECT_EQ(Fixed->GetBounds(), TRect(20, 4, 55, 18));
    EXPECT_EQ(Growing->GetBounds(), TRect(0, 1, 80, 24));
    EXPECT_EQ(Corner->GetBounds(), TRect(71, 24, 80, 25));
}

TEST(ViewCursor, TheFocusedViewsCursorReachesTheDriverOnlyWhereVisible) {
    test::TTestApp<> T(20, 6);
    auto* V = new TView(TRect(2, 1, 8, 2));
    V->Options |= ofSelectable;
    Desktop->Insert(V);
    V->SetCursor(3, 0);
    V->ShowCursor();
    // The checks read the driver, so a flush comes first. Column 2 + 3 = 5; row 1 for the desktop,
    // 1 for the view, 0 for the cursor.
    T.App->Flush();
    EXPECT_TRUE(T.Driver.CursorVisible());
    EXPECT_EQ(T.Driver.CursorX(), 5);
    EXPECT_EQ(T.Driver.CursorY(), 2) << "desktop starts one row down";
    // Covers desktop columns 4 and 5; the cursor stands at 5.
    auto* Cover = new TView(TRect(4, 1, 6, 2));
    Desktop->Insert(Cover);  // not selectable: V keeps the focus but its cursor is covered
    T.App->Flush();
    EXPECT_FALSE(T.Driver.CursorVisible());
}

}  // namespace
}  // namespace tui
