/*
 * Start writes a log entry and opens a voice under a new id. Whether a voice still sounds is
 * worked out from the clock's real time at each question, so Playing and IsPlaying leave out a
 * voice that has run out even before Update erases it. Log and voices are separate: TakeStarted
 * leaves voices running, and Stop or SetGain leaves the logged start as it was.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <utility>

#include "platform/core/Clock.h"

namespace platform {

std::vector<RecordingAudioBackend::StartedSound> RecordingAudioBackend::TakeStarted() {
  return std::exchange(started_, {});
}

std::vector<RecordingAudioBackend::PlayingVoice> RecordingAudioBackend::Playing() const {
  std::vector<PlayingVoice> playing;
  for (const auto& [id, playback] : voices_) {
    if (StillPlaying(playback)) playing.push_back({id, playback.clip->Name(), playback.gain, playback.loop});
  }
  return playing;
}

VoiceId RecordingAudioBackend::Start(const AudioClipRef& clip, float gain, bool loop, float pan) {
  if (!clip) return kNoVoice;
  started_.push_back({clip->Name(), gain, loop, pan, clock_.GameTime()});
  // Ids only count up, so the map's order by id is also the order of starts that Playing reports.
  const VoiceId id = nextVoice_++;
  voices_.emplace(id, Playback{clip, gain, loop, clock_.RealTime()});
  return id;
}

void RecordingAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void RecordingAudioBackend::SetGain(VoiceId voice, float gain) {
  if (auto found = voices_.find(voice); found != voices_.end()) found->second.gain = gain;
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
  auto found = voices_.find(voice);
  return found != voices_.end() && StillPlaying(found->second);
}

void RecordingAudioBackend::Update() {
  std::erase_if(voices_, [this](const auto& entry) { return !StillPlaying(entry.second); });
}

bool RecordingAudioBackend::StillPlaying(const Playback& playback) const {
  // A small tolerance, so a clip of exactly N frames ends on the Nth frame despite rounding.
  return playback.loop || clock_.RealTime() - playback.startRealTime < playback.clip->Duration() - 1e-6;
}

}  // namespace platform
