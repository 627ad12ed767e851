// SDL key codes to virtual-key codes, and the Alt+Enter filter.
#include "quorvane/platform/backend/sdl/sdl_keyboard.h"

#include <SDL.h>

namespace quorvane {
inline namespace platform {

// The letter, digit and function-key ranges are contiguous in both code sets, so an offset carries
// over: SDLK_c is 2 past SDLK_a and gives 'A' + 2, 'C'. Left and right modifiers share one code,
// as do both Enter keys, so either Alt with either Enter reaches the filter below as the same
// pair.
uint16_t VirtualKeyFromSdl(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: return 0;
  }
}

bool TAltEnterFilter::Take(const TBackendEvent& key, bool repeat, std::deque<TBackendEvent>& out) {
  if (key.Key == VK_MENU) return TakeAlt(key, repeat, out);
  const bool down = key.Kind == TBackendEvent::KeyDown;
  if (key.Key == VK_RETURN && down && (key.Shift & ssAlt)) {
    // Only an Alt the form has not seen is consumed. After Alt+X it is already Delivered and stays
    // so, and its release still goes out.
    if (m_alt == TAlt::HeldBack) m_alt = TAlt::Consumed;
    // Repeats of a held Enter are swallowed too but return false, so one press switches once.
    const bool switches = !repeat && !m_enterConsumed;
    m_enterConsumed = true;
    return switches;
  }
  // Alt is not tested here, since it may be released before Enter.
  if (key.Key == VK_RETURN && !down && m_enterConsumed) {
    m_enterConsumed = false;
    return false;
  }
  // The held Alt goes out first, so the form gets Alt down before the key pressed with it.
  DeliverHeldAlt(out);
  out.push_back(key);
  return false;
}

// Alt's own events: a press waits, its repeats follow the press's fate, its release ends it.
bool TAltEnterFilter::TakeAlt(const TBackendEvent& key, bool repeat,
                              std::deque<TBackendEvent>& out) {
  if (key.Kind == TBackendEvent::KeyDown) {
    if (m_alt == TAlt::Up) {
      m_alt = TAlt::HeldBack;
      m_heldAlt = key;
    } else if (m_alt == TAlt::Delivered && repeat) {
      out.push_back(key);
    }
    return false;
  }
  // A lone Alt tap is still HeldBack here: its press goes out now, the state becomes Delivered,
  // and the release follows.
  DeliverHeldAlt(out);
  if (m_alt != TAlt::Consumed) out.push_back(key);
  m_alt = TAlt::Up;
  return false;
}

void TAltEnterFilter::DeliverHeldAlt(std::deque<TBackendEvent>& out) {
  if (m_alt != TAlt::HeldBack) return;
  out.push_back(m_heldAlt);
  m_alt = TAlt::Delivered;
}

}  // namespace platform
}  // namespace quorvane
