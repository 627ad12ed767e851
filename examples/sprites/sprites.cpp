// Sprites and tiles: a backdrop tiled from one picture, 48 colour-keyed balls bouncing over it
// and a ship the arrow keys (or a controller's d-pad and stick) move, from an image library that
// quorvane-iml made from PNG files at build time; the frame rate in the top-left corner, counted
// by a high-resolution timer. The ship's engine hums, and a few balls click as they bounce, with
// sounds made in code. Escape quits.
#include <quorvane/quorvane.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "motion.h"  // where the pictures are in each frame

using namespace quorvane;

// A short click: a 660 Hz tone dying away over 60 ms.
TSound BounceSound() {
  constexpr int32_t rate = 22050;
  std::vector<int16_t> samples(rate * 60 / 1000);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / rate;
    samples[i] = int16_t(20000 * std::exp(-t * 60) * std::sin(2 * std::numbers::pi * 660 * t));
  }
  return MakeSound("bounce", rate, 1, samples);
}

// The engine's hum: a second of 55 Hz and its octave, whole periods, so that it loops
// without a click.
TSound HumSound() {
  constexpr int32_t rate = 22050;
  std::vector<int16_t> samples(rate);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double phase = 2 * std::numbers::pi * 55 * double(i) / rate;
    samples[i] = int16_t(6000 * std::sin(phase) + 3000 * std::sin(2 * phase));
  }
  return MakeSound("hum", rate, 1, samples);
}

class TSpritesForm : public TForm {
 public:
  explicit TSpritesForm(TComponent* owner) : TForm(owner) {
    Images = new TDGCImageLib(this);
    Images->LoadFromFile(SPRITES_LIBRARY);  // the library's file, made by the build
    Sounds = new TDGCSoundLib(this);
    Sounds->Sounds()->Add(BounceSound());
    Sounds->Sounds()->Add(HumSound());
    Audio = new TDGCAudio(this);  // started by the screen on each activation
    Audio->SetSoundLibrary(Sounds);
    Screen1 = new TDGCScreen(this);
    Screen1->OnInitialize = MakeEvent(this, &TSpritesForm::Screen1Initialize, "Screen1Initialize");
    Screen1->OnFlip = MakeEvent(this, &TSpritesForm::Screen1Flip, "Screen1Flip");
    FrameRate = new THiResTimer(this);
    FrameRate->SetInterval(1000);
    FrameRate->SetOnTimer(MakeEvent(this, &TSpritesForm::FrameRateTimer, "FrameRateTimer"));
    OnShow = MakeEvent(this, &TSpritesForm::FormShow, "FormShow");
    OnKeyDown = MakeEvent(this, &TSpritesForm::FormKeyDown, "FormKeyDown");
    OnKeyUp = MakeEvent(this, &TSpritesForm::FormKeyUp, "FormKeyUp");
  }

  // The display is open: the library's pictures go into surfaces (made again from the file
  // after lost display memory) and its palette becomes the display's; the ship waits at its
  // start on a screen of the display's size, its engine humming, and the frames start.
  void Screen1Initialize(TObject*) {
    Screen1->SetImageLibrary(Images, true);
    Area = {.Width = Screen1->Width(), .Height = Screen1->Height()};
    Ship = ShipStart(Area);
    Audio->Play("hum", {.Volume = 0.5f, .Loop = true});
    Screen1->SetFlippingEnabled(true);
  }

  void FormShow(TObject*) { FrameRate->SetEnabled(true); }

  // On the timer's own thread: it touches only the two atomic counters.
  void FrameRateTimer(TObject*) { FramesPerSecond = FrameCount.exchange(0); }

  // A surface of the library is fetched for each use, never kept: any drawing can restore lost
  // display memory, which makes every image surface anew.
  void Screen1Flip(TObject*) {
    TDGCSurface& back = *Screen1->BackSurface();
    back.TileDraw(0, 0, *Screen1->GetImageSurface(TileImage), false);
    for (int ball = 0; ball < BallCount; ++ball) {
      const TPlace at = BallPosition(ball, Frame, Area);
      back.Draw(at.X, at.Y, *Screen1->GetImageSurface(BallImage), true);
      // Heard from the side of the screen where the ball is.
      if (ball < SoundingBalls && BallBounces(ball, Frame, Area)) {
        Audio->Play("bounce", {.Volume = 0.6f, .Pan = float(2 * at.X) / float(Area.Width) - 1});
      }
    }
    Ship = MoveShip(Ship, Held, Area);
    back.Draw(Ship.X, Ship.Y, *Screen1->GetImageSurface(ShipImage), true);
    const TScopedCanvas canvas(back);
    canvas->Font().Color = clWhite;
    canvas->Brush().Color = clBlack;
    canvas->TextOut(0, 0, std::to_string(FramesPerSecond.load()) + " FPS");
    ++Frame;
    ++FrameCount;
  }

  void FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE) Close();
    Held.Press(Key, true);
  }
  void FormKeyUp(TObject*, uint16_t& Key, TShiftState) { Held.Press(Key, false); }

  TDGCImageLib* Images = nullptr;
  TDGCSoundLib* Sounds = nullptr;
  TDGCAudio* Audio = nullptr;
  TDGCScreen* Screen1 = nullptr;
  THiResTimer* FrameRate = nullptr;
  TArea Area;  // the screen's size
  int Frame = 0;
  TPlace Ship;
  THeldArrows Held;
  std::atomic<int> FrameCount = 0;
  std::atomic<int> FramesPerSecond = 0;
};

TSpritesForm* SpritesForm = nullptr;

int main(int argc, char** argv) {
  return ProgramMain(argc, argv,
                     {.Title = "Sprites",
                      .Interface = {.PlayKeys = {VK_ESCAPE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN},
                                    .Controller = {.Up = VK_UP,
                                                   .Down = VK_DOWN,
                                                   .Left = VK_LEFT,
                                                   .Right = VK_RIGHT,
                                                   .Start = VK_ESCAPE},
                                    .ControlText = "Arrows: move the ship   Escape: quit",
                                    .KeyNames = {{"Escape", VK_ESCAPE},
                                                 {"Left", VK_LEFT},
                                                 {"Up", VK_UP},
                                                 {"Right", VK_RIGHT},
                                                 {"Down", VK_DOWN}}},
                      .CreateForms = [] { Application->CreateForm(SpritesForm); }});
}
