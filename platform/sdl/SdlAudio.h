// The sound registry's players through SDL2_mixer: one mixer channel per
// player, the clip decoded once and shared (WAV, or the MP3 the content
// ships, through SDL_mixer's decoders), a looping player loops forever.
// Muting sets the channel's volume to 0 and leaves it playing, so music
// switched back on is where it would have been. Pause() holds every channel
// (focus lost, app in the background). Not supported: pitch (SDL_mixer
// cannot resample per channel; every clip of the table plays at 1.0).
// With no audio device the game runs silent after one log line.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Audio.h"

struct Mix_Chunk;

namespace ff {

class SdlAudio : public AudioSink {
 public:
  using LogFn = std::function<void(const std::string&)>;
  ~SdlAudio() override { Close(); }

  // Opens the device; false (and silent from then on) when there is none.
  bool Open(LogFn log);
  // Stops playback and closes the device. `keepDriver` leaves SDL's audio
  // driver up, for a process about to end: quitting it waits for the
  // driver's device watcher (ALSA's looks every 100 ms, then lists the cards
  // once more on its way out).
  void Close(bool keepDriver = false);
  bool IsOpen() const { return open_; }
  void Pause(bool paused);
  bool Paused() const { return paused_; }

  void Created(int id, const AudioPlayer& p) override;
  void Played(int id, const AudioPlayer& p) override;
  void Stopped(int id) override;
  void MuteChanged(int id, bool muted) override;
  void Cleared() override;

  // What a channel does now, for tests: playing and its volume (0..128).
  bool ChannelPlaying(int id) const;
  int ChannelVolume(int id) const;
  // The length of the player's decoded clip in seconds; 0 when it has none.
  double ClipSeconds(int id) const;

 private:
  struct Player {
    Mix_Chunk* chunk = nullptr;
    float volume = 1;
    bool muted = false;
  };
  Mix_Chunk* Chunk(const std::string& clip);
  void ApplyVolume(int id);

  LogFn log_;
  bool open_ = false, paused_ = false;
  int channels_ = 0;
  std::vector<Player> players_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace ff
