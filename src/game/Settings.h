#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string_view>

namespace platform {
class Engine;
class Preferences;
}  // namespace platform

namespace rollway {

/// The player's settings, kept in the preferences store next to the progress but under keys of
/// their own ("Settings." + name), so that restoring the defaults never touches progress. Like
/// `GlobalValue`, every read goes to the store (the steering, asked every physics step, keeps what
/// it read until the store's revision moves); a stored value outside a setting's range reads as the
/// nearest bound, so a hand-edited store cannot set a volume of 1000 %.
class Settings {
 public:
  Settings() = delete;

  enum class Id {
    MusicVolume,       // percent
    EffectsVolume,     // percent
    Muted,             // 1 silences music and effects
    TiltSensitivity,   // percent of the designed steering
    DeadZone,          // hundredths of g around the centre that steer nothing
    TiltCentre,        // thousandths of g: the sideways reading taken as level ("set centre")
    InvertSteering,    // 1 steers the other way
    Vibration,         // 1 lets the device vibrate
    FrameTimeReadout,  // 1 shows the frame-time readout
    AntiAliasing,      // samples per pixel: 0 (off), 2 or 4; -1 leaves it to the renderer
  };

  struct Entry {
    Id id;
    /// The name after "Settings." in the store, and the console's name for it.
    std::string_view name;
    std::int32_t defaultValue;
    std::int32_t min;
    std::int32_t max;
  };

  /// Every setting, in the order the settings panel shows them.
  static std::span<const Entry> Table();
  static const Entry& Of(Id id);
  static std::optional<Id> FromName(std::string_view name);

  /// The stored value, clamped to its range; the default when nothing is stored (or no store).
  static std::int32_t Get(Id id);
  /// Stores the value clamped to its range (anti-aliasing to the next of -1, 0, 2, 4). False when the store
  /// refused it (logged).
  static bool Set(Id id, std::int32_t value);
  /// Removes every stored setting, so each reads its default again; progress is left alone.
  static bool ResetAll(platform::Preferences& store);
  /// Removes every stored value that is not a setting: the progress starts again from its
  /// defaults, the settings stay.
  static bool ResetProgress(platform::Preferences& store);

  /// The accelerometer's sideways reading as steering: taken from the centre, inside the dead zone
  /// nothing, beyond it scaled from the zone's edge (so steering starts smoothly), by the
  /// sensitivity, and turned round when steering is inverted.
  static float SteeringTilt(float x);
  /// "Set centre": takes the reading's sideways part as the new level.
  static bool SetCentre(const glm::vec3& reading);

  /// Applies the settings that live in engine objects (volumes, readout, vibration, and the
  /// anti-aliasing once the player has chosen one, so that until then `--antialias` or the driver
  /// decides) to the engine and the loaded scene; the steering follows the store by itself.
  static void Apply(platform::Engine& engine);
};

}  // namespace rollway
