/*
 * Turns stored integers into the values the game runs on. A table gives each setting its key,
 * default and range, and Get and Set both pass values through the same fitting, so the store and
 * its readers agree on what is allowed. Set only stores: volumes, readout, vibration and
 * anti-aliasing change when Apply next runs, while SteeringTilt notices a changed store by itself.
 * The two resets split the store by key prefix, one removing the settings and the other everything
 * else.
 */
#include "game/Settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "game/FPSDisplay.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PreferencesWatch.h"

namespace rollway {
namespace {

// Columns are id, name, default, minimum and maximum. Rows must stand in the order of `Id`,
// because Of uses the enum value as the index; a swapped pair would silently exchange two
// settings.
constexpr std::array<Settings::Entry, 10> kTable{{
    {Settings::Id::MusicVolume, "MusicVolume", 100, 0, 100},
    {Settings::Id::EffectsVolume, "EffectsVolume", 100, 0, 100},
    {Settings::Id::Muted, "Muted", 0, 0, 1},
    {Settings::Id::TiltSensitivity, "TiltSensitivity", 100, 25, 300},
    {Settings::Id::DeadZone, "DeadZone", 0, 0, 50},
    {Settings::Id::TiltCentre, "TiltCentre", 0, -1000, 1000},
    {Settings::Id::InvertSteering, "InvertSteering", 0, 0, 1},
    {Settings::Id::Vibration, "Vibration", 1, 0, 1},
    {Settings::Id::FrameTimeReadout, "FrameTimeReadout", 1, 0, 1},
    {Settings::Id::AntiAliasing, "AntiAliasing", -1, -1, 4},
}};

// Also what separates settings from progress: ResetProgress deletes any key that does not begin
// with it, so a setting stored without it would be lost there.
constexpr std::string_view kPrefix = "Settings.";

std::string KeyOf(const Settings::Entry& entry) { return std::string(kPrefix) + std::string(entry.name); }

platform::Preferences* Store() {
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetPreferences() : nullptr;
}

// Used on reading and on writing. Anti-aliasing is clamped first and then rounded up to an offered
// count: 1 becomes 2, 3 becomes 4, and 9 is clamped to 4.
std::int32_t Fit(const Settings::Entry& entry, std::int32_t value) {
  value = std::clamp(value, entry.min, entry.max);
  // Only the sample counts a renderer offers (none, 2 or 4), or the renderer's own choice.
  if (entry.id == Settings::Id::AntiAliasing) value = value < 0 ? -1 : value == 0 ? 0 : value <= 2 ? 2 : 4;
  return value;
}

}  // namespace

std::span<const Settings::Entry> Settings::Table() { return kTable; }

const Settings::Entry& Settings::Of(Id id) { return kTable[static_cast<std::size_t>(id)]; }

// Matches the whole name, case included and without the "Settings." prefix; anything else gives an
// empty result.
std::optional<Settings::Id> Settings::FromName(std::string_view name) {
  for (const Entry& entry : kTable) {
    if (entry.name == name) return entry.id;
  }
  return std::nullopt;
}

std::int32_t Settings::Get(Id id) {
  const Entry& entry = Of(id);
  platform::Preferences* store = Store();
  if (store == nullptr) return entry.defaultValue;
  return Fit(entry, store->GetInt(KeyOf(entry), entry.defaultValue));
}

bool Settings::Set(Id id, std::int32_t value) {
  const Entry& entry = Of(id);
  platform::Preferences* store = Store();
  if (store == nullptr) {
    platform::Log::Error("no preferences store: the setting " + std::string(entry.name) + " is not saved");
    return false;
  }
  return store->SetInt(KeyOf(entry), Fit(entry, value));
}

bool Settings::ResetAll(platform::Preferences& store) {
  bool ok = true;
  // The deletion stands before `&& ok` so that it still runs after an earlier failure. One refused
  // key makes the result false but does not keep the others from being removed.
  for (const Entry& entry : kTable) ok = store.DeleteKey(KeyOf(entry)) && ok;
  return ok;
}

bool Settings::ResetProgress(platform::Preferences& store) {
  bool ok = true;
  for (const auto& [key, value] : store.Entries()) {
    if (!key.starts_with(kPrefix)) ok = store.DeleteKey(key) && ok;
  }
  return ok;
}

namespace {

/// The four steering settings as last read: steering is asked every physics step, the settings
/// change only when the player changes them.
struct Steering {
  platform::PreferencesWatch store;
  float centre = 0;
  float deadZone = 0;
  float sensitivity = 0;  // percent
  bool inverted = false;
};

const Steering& SteeringNow() {
  static Steering steering;
  // The values are kept between calls and read again only when the watch reports a change, which
  // spares four key lookups per physics step.
  if (!steering.store.Moved(Store())) return steering;
  // Stored whole numbers become fractions of g: a centre of 250 is 0.25 and a dead zone of 5 is
  // 0.05. Sensitivity stays a percentage until SteeringTilt divides it.
  steering.centre = static_cast<float>(Settings::Get(Settings::Id::TiltCentre)) / 1000.0f;
  steering.deadZone = static_cast<float>(Settings::Get(Settings::Id::DeadZone)) / 100.0f;
  steering.sensitivity = static_cast<float>(Settings::Get(Settings::Id::TiltSensitivity));
  steering.inverted = Settings::Get(Settings::Id::InvertSteering) == 1;
  return steering;
}

}  // namespace

float Settings::SteeringTilt(float x) {
  const Steering& steering = SteeringNow();
  const float centred = x - steering.centre;
  // The zone's width is subtracted, not just tested, so steering grows from zero at its edge. With
  // centre 0.1, dead zone 0.1 and sensitivity 150, a reading of 0.5 is 0.4 off centre, 0.3 beyond
  // the zone, and steers 0.45.
  const float beyond = std::max(0.0f, std::abs(centred) - steering.deadZone);
  // The absolute value above dropped the side of the tilt; copysign puts it back.
  const float steer = std::copysign(beyond, centred) * steering.sensitivity / 100.0f;
  return steering.inverted ? -steer : steer;
}

bool Settings::SetCentre(const glm::vec3& reading) {
  // A NaN would pass through the clamp unchanged, and lround has no defined result for it. The old
  // centre stays in force.
  if (!std::isfinite(reading.x)) return false;
  return Set(Id::TiltCentre,
             static_cast<std::int32_t>(std::lround(std::clamp(reading.x, -1.0f, 1.0f) * 1000.0f)));
}

// Each engine object is looked up and skipped when absent, so this can run in a scene that lacks
// some of them. Muting sends zero volumes but leaves the stored percentages, which return when it
// is switched off.
void Settings::Apply(platform::Engine& engine) {
  const bool muted = Get(Id::Muted) == 1;
  if (SoundManager::Instance) {
    SoundManager& sound = *SoundManager::Instance;
    // The percentage scales the game's own music level: 0.5 at 60 percent gives 0.3.
    SoundManager::SetMusicVolume(
        muted ? 0 : sound.musicsGameVolume * static_cast<float>(Get(Id::MusicVolume)) / 100);
    // An effect sounds at the effects volume squared (the source's volume times the one-shot's
    // factor, both that volume), so the square root makes the percentage the effect's gain.
    SoundManager::SetSoundVolume(muted ? 0 : std::sqrt(static_cast<float>(Get(Id::EffectsVolume)) / 100));
  }
  if (auto* readout = engine.FindComponent<FPSDisplay>(platform::Search::IncludeInactive)) {
    readout->showInfor = Get(Id::FrameTimeReadout) == 1;
  }
  if (auto* app = engine.GetSystem<platform::AppServices>())
    app->SetVibrationEnabled(Get(Id::Vibration) == 1);
  // Until the player chooses, `--antialias` or the driver decides.
  auto* render = engine.GetSystem<platform::RenderSettings>();
  platform::Preferences* store = engine.GetPreferences();
  // Get cannot tell a stored -1 from no entry, since -1 is also the default, so the key itself is
  // checked. With no entry the renderer is left untouched; a stored -1 hands the choice back to
  // it.
  if (render != nullptr && store != nullptr && store->HasKey(KeyOf(Of(Id::AntiAliasing)))) {
    const std::int32_t samples = Get(Id::AntiAliasing);
    if (samples < 0) {
      render->SetAntialiasing(std::nullopt);
    } else {
      // Get has already fitted the value, so just 0, 2 or 4 can reach this cast.
      render->SetAntialiasing(static_cast<platform::Antialiasing>(samples));
    }
  }
}

}  // namespace rollway
