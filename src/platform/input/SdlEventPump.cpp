/*
 * Drains SDL's event queue each frame and translates it into calls on Input and, when there is
 * one, the tilt emulator. Pump starts the controller subsystem once video runs, passes each event
 * to Handle, then samples the open controller's motion sensor. Keyboard and d-pad changes both go
 * through SetHeld, which keeps Input and the emulator in step. The open controller, the mouse
 * button's state and whether its press was claimed persist between events and decide how later
 * ones are treated.
 */
#include "platform/input/SdlEventPump.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/TiltEmulator.h"

namespace platform {
namespace {

SDL_GameController* AsController(void* controller) { return static_cast<SDL_GameController*>(controller); }

// Goes by keycode, not scancode, so the keyboard layout decides which key it is. Keys not listed
// give nothing, and Handle drops them.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_s:
      return Key::S;
    case SDLK_w:
      return Key::W;
    case SDLK_r:
      return Key::R;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back button
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_p:
      return Key::P;
    default:
      return std::nullopt;
  }
}

std::optional<Key> KeyOf(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::GamepadA;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::GamepadB;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::GamepadStart;
    default:
      return std::nullopt;
  }
}

// IsHeld has to be asked before SetKeyHeld overwrites the answer: a press is reported only on the
// change from up to held. Left on the keyboard followed by left on the d-pad is therefore one
// press.
void SetHeld(Key key, bool held, Input& input, TiltEmulator* emulator) {
  if (held && !input.IsHeld(key)) input.PressKey(key);
  input.SetKeyHeld(key, held);
  if (emulator != nullptr) emulator->SetKeyHeld(key, held);
}

}  // namespace

SdlEventPump::SdlEventPump() = default;

SdlEventPump::~SdlEventPump() {
  // If SDL was shut down first it has already closed the controller.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  // The handle is closed while its subsystem still runs; the quit then balances the one successful
  // start made in Pump.
  CloseController();
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

glm::vec3 SdlEventPump::ControllerToReading(const glm::vec3& sample) {
  // Lying flat, a controller's face points up (+y) and its far edge away from the player (−z),
  // where a device's screen points up (+z) and its top away (+y).
  const glm::vec3 asDevice(sample.x, -sample.z, sample.y);
  // A level controller samples about (0, 9.81, 0), which becomes (0, 0, 9.81) in device axes and
  // (0, 0, −1) once negated and divided by gravity.
  return -asDevice / SDL_STANDARD_GRAVITY;
}

void SdlEventPump::Pump(Input& input) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (!controllersStarted_) {
    controllersStarted_ = true;
    // Controllers already plugged in arrive as device-added events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      // Cleared again so that the next Pump retries, and so that the destructor does not quit a
      // subsystem that never started.
      controllersStarted_ = false;
      Log::Error(fmt::format("input: SDL's game-controller subsystem did not start: {}", SDL_GetError()));
    }
  }

  // Null when no emulator is among the tilt sources, hence the checks before each use.
  TiltEmulator* emulator = input.FindTiltSource<TiltEmulator>();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(&event, input, emulator);

  // Read after the queue is drained, so a controller removed this frame is no longer asked and one
  // just opened is sampled at once. If the read fails, the emulator is not given a new reading.
  if (controllerMotion_ && emulator != nullptr) {
    float data[3] = {0, 0, 0};
    if (SDL_GameControllerGetSensorData(AsController(controller_), SDL_SENSOR_ACCEL, data, 3) == 0) {
      emulator->SetMotion(ControllerToReading({data[0], data[1], data[2]}));
    }
  }
}

void SdlEventPump::Handle(const void* raw, Input& input, TiltEmulator* emulator) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  switch (event.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped first, otherwise holding F11 would keep flipping full screen.
      if (event.key.repeat != 0) break;
      // F11, and Alt+Enter, switch full screen on and off: the window's business, not the game's.
      if (event.key.keysym.sym == SDLK_F11 ||
          ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
           (event.key.keysym.mod & KMOD_ALT) != 0)) {
        if (event.type == SDL_KEYDOWN) fullScreenToggled_ = !fullScreenToggled_;
        break;
      }
      if (std::optional<Key> key = KeyOf(event.key.keysym.sym)) {
        SetHeld(*key, event.type == SDL_KEYDOWN, input, emulator);
      }
      break;

    case SDL_WINDOWEVENT:
      // Key-ups that happen in another window never arrive: let go of everything.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Goes through SetHeld so the emulator lets go of its keys too, including those held by
        // the d-pad.
        for (int i = 0; i < kKeyCount; ++i) {
          if (input.IsHeld(static_cast<Key>(i))) SetHeld(static_cast<Key>(i), false, input, emulator);
        }
        if (mouseDown_ && emulator != nullptr) emulator->ReleasePointer();
        // Motion after this is ignored until a new press, even if the button was never seen to go
        // up.
        mouseDown_ = false;
      }
      // Minimising can bring both events, so Input may be told of one loss more than once.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        input.NotifyFocusLost();
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        input.NotifyFocusGained();
      }
      break;

    case SDL_APP_WILLENTERBACKGROUND:  // a phone's app leaving the screen
      input.NotifyFocusLost();
      break;

    case SDL_APP_DIDENTERFOREGROUND:
      input.NotifyFocusGained();
      break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Touches arrive again as finger events; their mouse copies would count twice.
      const bool motion = event.type == SDL_MOUSEMOTION;
      if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) break;
      if (!motion && event.button.button != SDL_BUTTON_LEFT) break;
      // Motion without the button down is mere hovering: it neither steers nor reaches the UI.
      if (motion && !mouseDown_) break;
      const glm::vec2 position =
          motion ? NormalisedInWindow(event.motion.windowID, event.motion.x, event.motion.y)
                 : NormalisedInWindow(event.button.windowID, event.button.x, event.button.y);
      PointerEvent pointer;
      pointer.position = position;
      pointer.pointerId = PointerEvent::kMouse;
      if (event.type == SDL_MOUSEBUTTONUP) {
        pointer.phase = PointerEvent::Phase::Up;
        mouseDown_ = false;
        mouseClaimed_ = false;
        if (emulator != nullptr) emulator->ReleasePointer();
      } else {
        pointer.phase = motion ? PointerEvent::Phase::Move : PointerEvent::Phase::Down;
        // A press on a button presses it and never also steers, for as long as it is held.
        if (!motion) mouseClaimed_ = input.PointerClaimed(position);
        mouseDown_ = true;
        // Maps 0..1 across the window to −1..1 around its centre: 0.75 steers by 0.5. The claim is
        // decided at the press, so a drag that began on a control stays claimed until release.
        if (emulator != nullptr && !mouseClaimed_) emulator->SetPointer(position.x * 2.0f - 1.0f);
      }
      input.PushPointerEvent(pointer);
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      PointerEvent pointer;
      pointer.phase = event.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                      : event.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                   : PointerEvent::Phase::Move;
      // SDL already gives finger positions as fractions of the window, so they need only clamping,
      // not NormalisedInWindow.
      pointer.position = {std::clamp(event.tfinger.x, 0.0f, 1.0f), std::clamp(event.tfinger.y, 0.0f, 1.0f)};
      pointer.pointerId = static_cast<long long>(event.tfinger.fingerId);
      input.PushPointerEvent(pointer);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // One controller is used at a time; others plugged in meanwhile are passed over until it is
      // removed.
      if (controller_ == nullptr) OpenFirstController();
      break;

    case SDL_CONTROLLERDEVICEREMOVED:
      // For a removal SDL gives the instance id here, while for an addition it gives a device
      // index, so only this case can be compared with controllerInstance_.
      if (event.cdevice.which == controllerInstance_) {
        CloseController();
        if (emulator != nullptr) {
          // No further axis event will come from the removed controller to centre the stick, so it
          // is zeroed here before another controller takes over.
          emulator->SetStick(0);
          emulator->ClearMotion();
        }
        OpenFirstController();
      }
      break;

    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.which != controllerInstance_) break;
      if (std::optional<Key> key = KeyOf(static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
        SetHeld(*key, event.type == SDL_CONTROLLERBUTTONDOWN, input, emulator);
      }
      break;

    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.which == controllerInstance_ && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX &&
          emulator != nullptr) {
        // Scales the signed 16-bit axis: 16384 gives about 0.5 and 32767 gives 1. The dead zone is
        // left to the emulator.
        emulator->SetStick(static_cast<float>(event.caxis.value) / 32767.0f);
      }
      break;

    default:
      break;
  }
}

void SdlEventPump::OpenFirstController() {
  // Stops at the first controller that opens; one that fails is skipped. The index i is only a
  // place in the current list, so the lasting instance id is stored for matching events.
  for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
    if (SDL_IsGameController(i) == SDL_FALSE) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller == nullptr) continue;
    controller_ = controller;
    controllerInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Having the sensor is not enough: SDL delivers its data only once enabled, so both must
    // succeed before Pump reads it.
    controllerMotion_ = SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL) == SDL_TRUE &&
                        SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    const char* name = SDL_GameControllerName(controller);
    Log::Info(fmt::format("input: controller \"{}\"{}", name != nullptr ? name : "unnamed",
                          controllerMotion_ ? " with a motion sensor" : ""));
  }
}

// Also works with nothing open. The id −1 belongs to no joystick, so late events from the closed
// controller no longer match.
void SdlEventPump::CloseController() {
  if (controller_ != nullptr) SDL_GameControllerClose(AsController(controller_));
  controller_ = nullptr;
  controllerInstance_ = -1;
  controllerMotion_ = false;
}

glm::vec2 SdlEventPump::NormalisedInWindow(unsigned windowId, int x, int y) const {
  int width = 0;
  int height = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &width, &height);
  // An unknown window or one without size gives the centre, which steers by 0 and avoids dividing
  // by zero.
  if (width <= 0 || height <= 0) return {0.5f, 0.5f};
  // Clamped because a drag can leave the window: x = 960 in a width of 1280 gives 0.75, and x =
  // −20 gives 0.
  return {std::clamp(static_cast<float>(x) / static_cast<float>(width), 0.0f, 1.0f),
          std::clamp(static_cast<float>(y) / static_cast<float>(height), 0.0f, 1.0f)};
}

}  // namespace platform
