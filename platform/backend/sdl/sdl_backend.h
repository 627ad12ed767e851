// The real window through SDL2: one window for the main form, the keyboard as virtual-key
// codes (automatic repeat included), window focus as application activation, closing the
// window as closing the form, error boxes and the pointer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/backend.h"
#include "platform/system/clock.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class TSdlDisplay;

class TSdlBackend final : public TBackend {
 public:
  // Starts SDL's video; throws Exception when no display can be reached.
  TSdlBackend();
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  TClock& Clock() override { return m_clock; }
  bool PollEvent(TBackendEvent& event) override;
  void WaitForEvents(int64_t deadlineMicroseconds) override;
  void Wake() override;

  void ShowForm(TForm& form) override;
  void UpdateForm(TForm& form) override;
  void HideForm(TForm& form) override;
  void SetCursorVisible(bool visible) override;
  void ReportException(const std::string& className, const std::string& message) override;
  void ShowMessageBox(const std::string& text) override;

  // The main form's window and its renderer; null until the form is shown.
  SDL_Window* Window() const { return m_window; }
  SDL_Renderer* Renderer() const { return m_renderer; }

 private:
  void ApplySettings(TForm& form);

  TRealClock m_clock;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  // The display driver's output, drawing into the window once it exists.
  std::unique_ptr<TSdlDisplay> m_display;
  uint32_t m_wakeEvent = 0;
};

// The virtual-key code of an SDL key, 0 for keys the game's platform has no code for.
uint16_t VirtualKeyFromSdl(int32_t sdlKeycode);

}  // namespace platform
