/*
 * Turns a chosen clip and its elapsed time into the scale and alpha the control on the same object
 * is drawn with. `Fire` and `OnEnable` choose a clip, `OnFrame` advances it, and `Apply` writes
 * the result to the widget. `playing_` is -1 with no clip chosen and stays on a finished clip, so
 * its last look holds.
 */
#include "platform/ui/UiAnimation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Widget.h"

namespace platform {

void UiAnimation::Fire(const std::string& trigger) {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].trigger != trigger) continue;
    playing_ = static_cast<int>(i);
    elapsed_ = 0;
    finished_ = false;
    Apply();
    return;
  }
  Log::Error(fmt::format("animation on {}: no clip \"{}\"", Owner().Path(), trigger));
}

void UiAnimation::Stop() {
  playing_ = -1;
  finished_ = false;
  elapsed_ = 0;
  Apply();
}

std::string_view UiAnimation::PlayingTrigger() const {
  return playing_ >= 0 ? std::string_view(clips[static_cast<std::size_t>(playing_)].trigger)
                       : std::string_view();
}

void UiAnimation::OnEnable() {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (!clips[i].playOnEnable) continue;
    playing_ = static_cast<int>(i);
    elapsed_ = 0;
    finished_ = false;
    break;
  }
  Apply();
}

void UiAnimation::OnDisable() { Stop(); }

void UiAnimation::OnFrame() {
  if (playing_ < 0 || finished_) return;
  // `clips` is public and may have shrunk since the clip started.
  if (static_cast<std::size_t>(playing_) >= clips.size()) {
    Stop();
    return;
  }
  const Clip& clip = clips[static_cast<std::size_t>(playing_)];
  elapsed_ += GetEngine().Time().DeltaTime();
  if (elapsed_ >= clip.duration) {
    if (clip.loop && clip.duration > 0) {
      // Keeps the overshoot: 0.35 s into a 0.3 s clip goes on from 0.05 s.
      elapsed_ = std::fmod(elapsed_, clip.duration);
    } else {
      // The end holds: a faded-out control stays invisible until shown again or stopped.
      elapsed_ = clip.duration;
      finished_ = true;
    }
  }
  Apply();
}

void UiAnimation::Apply() {
  Widget* widget = Owner().Get<Widget>();
  if (widget == nullptr) return;
  // Resets both values first, so a replaced clip of another effect leaves nothing behind.
  widget->animationScale = {1, 1};
  widget->animationAlpha = 1;
  if (playing_ < 0 || static_cast<std::size_t>(playing_) >= clips.size()) return;
  const Clip& clip = clips[static_cast<std::size_t>(playing_)];
  const float t = clip.duration > 0 ? std::clamp(elapsed_ / clip.duration, 0.0f, 1.0f) : 1.0f;
  switch (clip.effect) {
    case Effect::Pulse: {
      // Half a sine wave: with an amount of 0.25 the scale is 1 at the start, 1.25 halfway and 1
      // at the end.
      const float s = 1 + clip.amount * std::sin(t * std::numbers::pi_v<float>);
      widget->animationScale = {s, s};
      break;
    }
    case Effect::FadeIn:
      widget->animationAlpha = t;
      break;
    case Effect::FadeOut:
      widget->animationAlpha = 1 - t;
      break;
  }
}

}  // namespace platform
