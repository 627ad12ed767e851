// Paint: a small painting program on the pointer. The left button paints with the colour
// picked from the panel's swatches, the right button stamps the sticker picked beside them
// (cells of one sprite sheet), the wheel makes the brush larger or smaller; type a name to sign
// the picture, Backspace takes a letter back and Enter signs (a trace line says so). Delete
// clears the paper, Escape quits.
#include <quorvane/engine/trace/send_trace.h>
#include <quorvane/quorvane.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "paint_layout.h"

using namespace quorvane;
using namespace paint;

class TPaintForm : public TForm {
 public:
  explicit TPaintForm(TComponent* owner) : TForm(owner) {
    Images1 = new TDGCImageLib(this);
    MakeSheet(*Images1->Images());
    Screen1 = new TDGCScreen(this);
    Screen1->OnInitialize = MakeEvent(this, &TPaintForm::Screen1Initialize, "Screen1Initialize");
    Screen1->OnFlip = MakeEvent(this, &TPaintForm::Screen1Flip, "Screen1Flip");
    OnMouseDown = MakeEvent(this, &TPaintForm::FormMouseDown, "FormMouseDown");
    OnMouseMove = MakeEvent(this, &TPaintForm::FormMouseMove, "FormMouseMove");
    OnMouseWheel = MakeEvent(this, &TPaintForm::FormMouseWheel, "FormMouseWheel");
    OnKeyPress = MakeEvent(this, &TPaintForm::FormKeyPress, "FormKeyPress");
    OnKeyDown = MakeEvent(this, &TPaintForm::FormKeyDown, "FormKeyDown");
  }

  void Screen1Initialize(TObject*) {
    Screen1->SetImageLibrary(Images1, true);
    Screen1->SetFlippingEnabled(true);
  }

  // The picture is kept as what was done to it, in order, and drawn again every frame: a
  // surface's pixels do not outlast lost display memory, the marks do.
  void Screen1Flip(TObject*) {
    TDGCSurface& back = *Screen1->BackSurface();
    TDGCSurface& sheet = *Screen1->GetImageSurface(0);
    back.ResetClipRect();
    back.Erase(kPaper);
    DrawPanel(back, sheet);
    back.SetClipRect({0, kPanelHeight, back.Width(), back.Height()});
    for (const TMark& mark : Marks) {
      if (mark.Sticker >= 0) {
        back.Draw(mark.X1 - kCell / 2, mark.Y1 - kCell / 2, sheet, CellRect(mark.Sticker), true);
        continue;
      }
      // A square brush: the line drawn once for each of its columns and rows.
      for (int32_t dy = 0; dy < mark.Size; ++dy)
        for (int32_t dx = 0; dx < mark.Size; ++dx)
          back.DrawLine(mark.X1 + dx, mark.Y1 + dy, mark.X2 + dx, mark.Y2 + dy, mark.Colour);
    }
    back.ResetClipRect();
    {
      const TScopedCanvas canvas(back);
      canvas->Font().Color = clWhite;
      canvas->Brush().Color = clBlack;
      canvas->TextOut(kNameLeft, kNameTop, "By " + ShownName() + "_");
    }
    back.Draw(Pointer.X - kPointerHotSpot, Pointer.Y - kPointerHotSpot, sheet,
              CellRect(kPointerCell), true);
  }

  // A button on the panel picks; on the paper the left one starts a line, the right one stamps.
  void FormMouseDown(TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
    Pointer = {.X = X, .Y = Y};
    if (Y < kPanelHeight) {
      for (int32_t i = 0; i < kColourCount; ++i)
        if (Inside(SwatchRect(i), X, Y)) Colour = uint8_t(kFirstColour + i);
      for (int32_t i = 0; i < kStickerCount; ++i)
        if (Inside(StickerRect(i), X, Y)) Sticker = i;
      return;
    }
    if (Button == mbRight) AddMark({.X1 = X, .Y1 = Y, .Sticker = Sticker});
    if (Button == mbLeft)
      AddMark({.X1 = X, .Y1 = Y, .X2 = X, .Y2 = Y, .Colour = Colour, .Size = Brush});
  }

  // Held on the paper, the left button paints from where the pointer was.
  void FormMouseMove(TObject*, TShiftState Shift, int32_t X, int32_t Y) {
    if ((Shift & ssLeft) && Pointer.Y >= kPanelHeight)
      AddMark(
          {.X1 = Pointer.X, .Y1 = Pointer.Y, .X2 = X, .Y2 = Y, .Colour = Colour, .Size = Brush});
    Pointer = {.X = X, .Y = Y};
  }

  void FormMouseWheel(TObject*, TShiftState, int32_t WheelDelta, TPoint) {
    WheelTurned += WheelDelta;
    Brush = std::clamp(Brush + WheelTurned / WHEEL_DELTA, kSmallestBrush, kLargestBrush);
    WheelTurned %= WHEEL_DELTA;
  }

  void FormKeyPress(TObject*, char32_t& Key) {
    if (Name.size() < kLongestName) Name += Key;
  }

  void FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE) Close();
    if (Key == VK_BACK && !Name.empty()) Name.pop_back();
    if (Key == VK_DELETE) Marks.clear();
    if (Key == VK_RETURN && !Name.empty()) SendTrace("Signed by " + Utf8Name());
  }

  TDGCImageLib* Images1 = nullptr;  // the components are owned by the form
  TDGCScreen* Screen1 = nullptr;

 private:
  // A line from (X1, Y1) to (X2, Y2) in Colour with a brush of Size, or a sticker at (X1, Y1).
  struct TMark {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint8_t Colour = 0;
    int32_t Size = 1;
    int32_t Sticker = -1;
  };
  // A picture holds this many marks; the ones after go unrecorded.
  static constexpr size_t kMostMarks = 20000;

  void AddMark(const TMark& mark) {
    if (Marks.size() < kMostMarks) Marks.push_back(mark);
  }

  static bool Inside(const TRect& rect, int32_t x, int32_t y) {
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
  }

  // The swatches, the stickers, each chosen one framed, and the brush at its size.
  void DrawPanel(TDGCSurface& back, TDGCSurface& sheet) {
    back.FillRect({0, 0, back.Width(), kPanelHeight}, kPanel);
    back.DrawLine(0, kPanelHeight - 1, back.Width() - 1, kPanelHeight - 1, kEdge);
    for (int32_t i = 0; i < kColourCount; ++i)
      back.FillRect(SwatchRect(i), uint8_t(kFirstColour + i));
    for (int32_t i = 0; i < kStickerCount; ++i)
      back.Draw(StickerRect(i).Left, StickerRect(i).Top, sheet, CellRect(i), true);
    DrawFrame(back, FrameAround(SwatchRect(Colour - kFirstColour)));
    DrawFrame(back, FrameAround(StickerRect(Sticker)));
    back.FillRect(kBrushWell, kPaper);
    back.FillRect(BrushRect(Brush), Colour);
  }

  static void DrawFrame(TDGCSurface& back, const TRect& rect) {
    const int32_t right = rect.Right - 1, bottom = rect.Bottom - 1;
    back.DrawLine(rect.Left, rect.Top, right, rect.Top, kEdge);
    back.DrawLine(rect.Left, bottom, right, bottom, kEdge);
    back.DrawLine(rect.Left, rect.Top, rect.Left, bottom, kEdge);
    back.DrawLine(right, rect.Top, right, bottom, kEdge);
  }

  // The canvas's font has printable ASCII: any other letter shows as '?'.
  std::string ShownName() const {
    std::string shown;
    for (const char32_t c : Name) shown += c >= 0x20 && c < 0x7f ? char(c) : '?';
    return shown;
  }

  std::string Utf8Name() const {
    std::string text;
    for (const char32_t c : Name) {
      if (c < 0x80) {
        text += char(c);
      } else if (c < 0x800) {
        text += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
      } else if (c < 0x10000) {
        text += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
      } else {
        text += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                 char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
      }
    }
    return text;
  }

  // The sheet as one picture of the library, with the palette.
  static void MakeSheet(TDGCImages& images) {
    std::vector<uint8_t> pixels(size_t(kSheetWidth) * kCell);
    for (int32_t y = 0; y < kCell; ++y)
      for (int32_t x = 0; x < kSheetWidth; ++x)
        pixels[size_t(y) * kSheetWidth + x] = SheetPixel(x / kCell, x % kCell, y);
    TImageSetBuilder builder;
    for (int32_t i = 0; i < kColourCount; ++i)
      builder.SetColour(uint8_t(kFirstColour + i), kColours[i]);
    builder.SetColour(kPaper, kPaperColour)
        .SetColour(kPanel, kPanelColour)
        .SetColour(kEdge, kEdgeColour)
        .AddImage("sheet", kSheetWidth, kCell, pixels)
        .Build(images);
  }

  std::vector<TMark> Marks;
  TPoint Pointer{.X = 320, .Y = 240};
  uint8_t Colour = kFirstColour;
  int32_t Sticker = 0;
  int32_t Brush = 2;
  int32_t WheelTurned = 0;  // what the wheel turned short of a notch, kept for the next turn
  std::u32string Name;
};

TPaintForm* PaintForm = nullptr;

int main(int argc, char** argv) {
  return ProgramMain(
      argc, argv,
      {.Title = "Paint",
       .Interface = {.PlayKeys = {VK_ESCAPE, VK_BACK, VK_RETURN, VK_DELETE},
                     .ControlText = "Left button: paint   Right: stamp   Wheel: brush   Type a "
                                    "name, Enter: sign   Delete: clear   Escape: quit",
                     .KeyNames = {{"Escape", VK_ESCAPE},
                                  {"Backspace", VK_BACK},
                                  {"Enter", VK_RETURN},
                                  {"Delete", VK_DELETE}}},
       .CreateForms = [] { Application->CreateForm(PaintForm); }});
}
