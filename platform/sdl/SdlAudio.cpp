/*
 * Maps a player's id straight to the mixer channel of the same number and to an index in players_.
 * Created prepares the clip and the channel, and Played needs that done first. Decoded clips live
 * in chunks_, which owns them; players only borrow the pointers. With the device closed, calls do
 * little more than keep state.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace ff {

namespace {

// The sound table's clips are 22050 Hz mono: a device opened the same way
// keeps every decoded clip at its file's size (the music alone would take
// four times as much at 44100 Hz stereo).
constexpr int kRate = 22050;
constexpr int kChannels = 1;

}  // namespace

bool SdlAudio::Open(LogFn log) {
  log_ = std::move(log);
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kChannels, 1024) != 0) {
    if (log_) log_(std::string("no audio device, playing silently: ") + SDL_GetError());
    return false;
  }
  open_ = true;
  channels_ = Mix_AllocateChannels(16);
  return true;
}

// Channels halt before their chunks are freed, and players_ is emptied because it points at those
// chunks. After a reopen, ids must be created again.
void SdlAudio::Close(bool keepDriver) {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c);
  chunks_.clear();
  players_.clear();
  Mix_CloseAudio();
  if (!keepDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

void SdlAudio::Pause(bool paused) {
  paused_ = paused;
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(clip.c_str());
  if (!c && log_) log_("sound " + clip + " cannot be played: " + Mix_GetError());
  // A failed load is stored as null too, so it is logged once and not tried again until Close.
  chunks_[clip] = c;
  return c;
}

void SdlAudio::Created(int id, const AudioPlayer& p) {
  if (id < 0) return;
  if (static_cast<size_t>(id) >= players_.size()) players_.resize(static_cast<size_t>(id) + 1);
  Player& pl = players_[static_cast<size_t>(id)];
  pl.volume = p.volume;
  pl.muted = p.muted;
  pl.chunk = open_ ? Chunk(p.clip) : nullptr;
  // Grows with room to spare: id 16 on 16 channels asks for 24.
  if (open_ && id >= channels_) channels_ = Mix_AllocateChannels(id + 8);
}

void SdlAudio::ApplyVolume(int id) {
  const Player& pl = players_[static_cast<size_t>(id)];
  // The clamp matters because a negative volume makes Mix_Volume a query; 0.5 gives 64 of 128.
  int v = pl.muted ? 0 : static_cast<int>(std::lround(std::clamp(pl.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  Mix_Volume(id, v);
}

void SdlAudio::Played(int id, const AudioPlayer& p) {
  if (!open_ || id < 0 || static_cast<size_t>(id) >= players_.size()) return;
  Player& pl = players_[static_cast<size_t>(id)];
  pl.volume = p.volume;
  pl.muted = p.muted;
  if (!pl.chunk) return;
  ApplyVolume(id);
  // Play restarts a player from the start, as the registry expects.
  Mix_PlayChannel(id, pl.chunk, p.loop ? -1 : 0);
  // A newly started channel is not paused, so a sound begun during a pause has to be held here.
  if (paused_) Mix_Pause(id);
}

void SdlAudio::Stopped(int id) {
  // The lower bound matters: -1 would halt all channels.
  if (open_ && id >= 0 && id < channels_) Mix_HaltChannel(id);
}

void SdlAudio::MuteChanged(int id, bool muted) {
  if (id < 0 || static_cast<size_t>(id) >= players_.size()) return;
  players_[static_cast<size_t>(id)].muted = muted;
  if (open_) ApplyVolume(id);
}

// Decoded clips stay in chunks_ for the next players to reuse.
void SdlAudio::Cleared() {
  if (open_) Mix_HaltChannel(-1);
  players_.clear();
}

bool SdlAudio::ChannelPlaying(int id) const { return open_ && id >= 0 && id < channels_ && Mix_Playing(id); }
int SdlAudio::ChannelVolume(int id) const { return open_ && id >= 0 && id < channels_ ? Mix_Volume(id, -1) : 0; }

double SdlAudio::ClipSeconds(int id) const {
  if (!open_ || id < 0 || static_cast<size_t>(id) >= players_.size() || !players_[static_cast<size_t>(id)].chunk) return 0;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  const double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
  // alen counts bytes in the device's format: 88200 bytes of 16-bit mono at 22050 Hz are 44100
  // frames, or 2 seconds.
  return players_[static_cast<size_t>(id)].chunk->alen / frameBytes / freq;
}

}  // namespace ff
