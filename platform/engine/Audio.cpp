/*
 * Keeps audio players in a vector whose index is the id handed out, so an id holds until Clear,
 * after which numbering restarts at 0. Calls that change a player store the change first, then
 * tell the sink if one is set; Update moves positions on and tells the sink nothing, even when a
 * clip ends.
 */
#include "platform/engine/Audio.h"

namespace ff {

int AudioSystem::Create(AudioPlayer p) {
  players_.push_back(std::move(p));
  int id = static_cast<int>(players_.size()) - 1;
  if (sink_) sink_->Created(id, players_.back());
  return id;
}

void AudioSystem::Play(int id) {
  if (id < 0 || id >= static_cast<int>(players_.size())) return;
  AudioPlayer& p = players_[static_cast<size_t>(id)];
  p.playing = true;
  p.position = 0;
  events_.push_back({p.name.empty() ? p.clip : p.name, !p.muted});
  // Bounds the log when nobody takes it: the 4097th event drops the oldest 2048, leaving 2049.
  if (events_.size() > 4096) events_.erase(events_.begin(), events_.begin() + 2048);
  if (sink_) sink_->Played(id, p);
}

void AudioSystem::Stop(int id) {
  if (id < 0 || id >= static_cast<int>(players_.size())) return;
  players_[static_cast<size_t>(id)].playing = false;
  if (sink_) sink_->Stopped(id);
}

void AudioSystem::SetMuted(int id, bool muted) {
  if (id < 0 || id >= static_cast<int>(players_.size())) return;
  players_[static_cast<size_t>(id)].muted = muted;
  if (sink_) sink_->MuteChanged(id, muted);
}

const AudioPlayer* AudioSystem::Get(int id) const {
  if (id < 0 || id >= static_cast<int>(players_.size())) return nullptr;
  return &players_[static_cast<size_t>(id)];
}

void AudioSystem::Update(double dt) {
  for (AudioPlayer& p : players_) {
    if (!p.playing) continue;
    p.position += dt * p.pitch;
    if (p.length > 0 && p.position >= p.length) {
      // A loop keeps the overshoot: length 2 and position 4.5 give 0.5.
      if (p.loop) {
        while (p.position >= p.length) p.position -= p.length;
      } else {
        p.playing = false;
      }
    }
  }
}

void AudioSystem::Clear() {
  players_.clear();
  if (sink_) sink_->Cleared();
}

}  // namespace ff
