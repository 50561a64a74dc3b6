// TView: the base of every visible object; its state, options, geometry, events and drawing.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <picklist/framework/events/event.h>
#include <picklist/framework/events/geometry.h>
#include <picklist/framework/views/draw_buffer.h>
#include <picklist/platform/export.h>

namespace tui {

class TView;
class TGroup;
class TScreenBuffer;
using PView = TView*;
using PGroup = TGroup*;

// State bits.
enum : uint16_t {
    sfVisible = 0x001,
    sfCursorVis = 0x002,
    sfCursorIns = 0x004,
    sfShadow = 0x008,
    sfActive = 0x010,
    sfSelected = 0x020,
    sfFocused = 0x040,
    sfDragging = 0x080,
    sfDisabled = 0x100,
    sfModal = 0x200,
    sfDefault = 0x400,
    sfExposed = 0x800,
};

// Option bits.
enum : uint16_t {
    ofSelectable = 0x001,
    ofTopSelect = 0x002,
    ofFirstClick = 0x004,
    ofFramed = 0x008,
    ofPreProcess = 0x010,
    ofPostProcess = 0x020,
    ofBuffered = 0x040,
    ofTileable = 0x080,
    ofCenterX = 0x100,
    ofCenterY = 0x200,
    ofCentered = 0x300,
    ofValidate = 0x400,
};

// Grow modes: which edges follow the owner's bottom-right corner when it resizes.
enum : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,
};

// Drag modes.
enum : uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

// A palette: bytes indexed from 1; empty means "pass the index to the owner".
using TPalette = std::string_view;

// The attribute shown for a colour index that falls outside a palette.
constexpr uint8_t ErrorAttr = 0xCF;
// The attribute of cells under a shadow.
constexpr uint8_t ShadowAttr = 0x08;

// Commands 0-255 can be disabled; higher ones are always enabled.
using TCommandSet = std::bitset<256>;

class TUI_API TView {
public:
    // Phases of a focused event's routing through a group.
    enum TPhase { phFocused, phPreProcess, phPostProcess };

    explicit TView(const TRect& Bounds);
    // Takes the view out of its owner if it is still inserted, without calling into it: its
    // derived part is gone by then. A view whose losing the focus matters to others leaves
    // its owner in its own destructor (TButton hands back the default role).
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    virtual void Draw();
    virtual TPalette GetPalette() const;
    // Base handling: a click on a selectable, unselected view selects it (and is consumed
    // unless ofFirstClick is set).
    virtual void HandleEvent(TEvent& Event);
    virtual void SetState(uint16_t AState, bool Enable);
    // Sets the bounds without drawing; Locate draws afterwards.
    virtual void ChangeBounds(const TRect& Bounds);
    // The bounds after the owner's size changed by Delta, from the grow mode; never a
    // negative size.
    virtual void CalcBounds(TRect& Bounds, TPoint Delta);
    virtual void SizeLimits(TPoint& Min, TPoint& Max);
    // The data record: its size in bytes, and copying the view's state out of / into it.
    virtual size_t DataSize();
    virtual void GetData(void* Rec);
    virtual void SetData(void* Rec);
    virtual bool Valid(uint16_t Command);
    virtual void GetEvent(TEvent& Event);
    // Makes Event the single pending event that the event source hands out next.
    virtual void PutEvent(const TEvent& Event);
    virtual void EndModal(uint16_t Command);
    virtual uint16_t Execute();
    virtual uint16_t GetHelpCtx();

    // Drawing. DrawView draws the view now when it is exposed; writes land only on the
    // cells where the view is visible (inside its owners, not under views in front).
    void DrawView();
    bool Exposed() const;
    // True when the cell at Local is on the screen and not covered by a view in front.
    bool CellVisible(TPoint Local) const;
    void WriteBuf(int X, int Y, int W, int H, const TScreenCell* Buf);
    void WriteBuf(int X, int Y, int W, int H, const TDrawBuffer& Buf) {
        WriteBuf(X, Y, W, H, Buf.Data());
    }
    // Writes the same W cells of Buf on each of H rows.
    void WriteLine(int X, int Y, int W, int H, const TDrawBuffer& Buf);
    void WriteChar(int X, int Y, char Ch, uint8_t Color, int Count);
    void WriteStr(int X, int Y, std::string_view Str, uint8_t Color);
    // Maps a colour index (low byte, and high byte when not 0) through the palette chain.
    uint16_t GetColor(uint16_t Color) const;
    uint8_t MapColor(uint8_t Index) const;

    // Geometry.
    TRect GetBounds() const;
    TRect GetExtent() const;
    void Locate(const TRect& Bounds);
    void MoveTo(int X, int Y);
    void GrowTo(int X, int Y);
    TPoint MakeGlobal(TPoint P) const;
    TPoint MakeLocal(TPoint P) const;
    bool MouseInView(TPoint Mouse) const;
    bool ContainsMouse(const TEvent& Event) const;
    // Moves (dmDragMove) or sizes (dmDragGrow) the view with the mouse until the button is
    // released, within Limits and the sizes given; a resize of the owner ends it.
    void DragView(TEvent& Event, uint8_t Mode, TRect Limits, TPoint MinSize, TPoint MaxSize);

    // Events.
    void ClearEvent(TEvent& Event);
    bool EventAvail();
    // Waits for the next mouse event of Mask; false when the button was released instead. A key
    // or command meanwhile ends the wait as a release outside every view (at -1, -1) and is put
    // back as the pending event, so that a lost release holds back no key.
    bool MouseEvent(TEvent& Event, uint16_t Mask);

    // State and focus.
    bool GetState(uint16_t AState) const { return (State & AState) == AState; }
    void Select();
    bool Focus();
    void Show();
    void Hide();
    void SetCursor(int X, int Y);
    void ShowCursor();
    void HideCursor();
    void BlockCursor();
    void NormalCursor();
    void MakeFirst();
    void PutInFrontOf(PView Target);
    PView TopView();

    // The command set shared by all views.
    static bool CommandEnabled(uint16_t Command);
    static void EnableCommand(uint16_t Command);
    static void DisableCommand(uint16_t Command);
    static void SetCommands(const TCommandSet& Commands);
    static TCommandSet GetCommands();
    // True once after the set of enabled commands changed.
    static bool TakeCommandSetChanged();

    PGroup Owner = nullptr;
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    uint8_t GrowMode = 0;
    uint8_t DragMode = dmLimitLoY;
    uint16_t HelpCtx = hcNoContext;
    uint16_t State = sfVisible;
    uint16_t Options = 0;
    uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

protected:
    // Moves Bounds, keeping its size, into the owner: centred on the axes that ofCenterX and
    // ofCenterY name, elsewhere moved back only as far as it takes to end inside; a view
    // larger than the owner keeps its top-left corner inside. For views that must stay in
    // sight after the owner shrinks (windows, menu boxes).
    void KeepInOwner(TRect& Bounds) const;

private:
    void WriteCells(int X, int Y, int Count, const TScreenCell* Cells);
    // Works out which of N cells from (X, Y) are visible (Vis) and which lie under a shadow
    // (their Line attribute becomes ShadowAttr); returns the screen to write to, or null,
    // with Global set to the screen position of the first cell.
    TScreenBuffer* ClipSpan(int X, int Y, int N, uint8_t* Vis, TScreenCell* Line,
                            TPoint& Global) const;
    // Redraws what the owner shows under this view (after it moved, hid or lost its shadow).
    void DrawUnder();

    static TCommandSet CurCommandSet;
    static bool CommandSetChanged;
};

// Hands a new event to Receiver's HandleEvent at once; the event's InfoPtr when the
// receiver cleared it, else null.
TUI_API void* Message(PView Receiver, uint16_t What, uint16_t Command, void* InfoPtr);

}  // namespace tui
