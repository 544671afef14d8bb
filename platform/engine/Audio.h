// Audio players made at run time, each with a clip, volume, pitch and loop.
// The core keeps their state; a backend hears about every change through an
// AudioSink and makes the sound. A muted player keeps playing silently.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ff {

struct AudioPlayer {
  std::string clip;  // file relative to the content root
  std::string name;  // the sound's name in its table, for dumps; may be empty
  float volume = 1, pitch = 1;
  bool loop = false;
  bool playing = false;
  bool muted = false;
  double position = 0;  // seconds into the clip
  double length = 0;    // clip length in seconds, 0 when unknown (never ends by itself)
};

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void Created(int id, const AudioPlayer& p) {}
  virtual void Played(int id, const AudioPlayer& p) {}
  virtual void Stopped(int id) {}
  virtual void MuteChanged(int id, bool muted) {}
  virtual void Cleared() {}
};

class AudioSystem {
 public:
  int Create(AudioPlayer p);
  void Play(int id);
  void Stop(int id);
  void SetMuted(int id, bool muted);
  const AudioPlayer* Get(int id) const;
  void Update(double dt);
  // Every player goes with its scene.
  void Clear();
  void SetSink(AudioSink* sink) { sink_ = sink; }

  // What played since the last Take, for dumps: "name" or "name (muted)".
  struct Event {
    std::string name;  // the player's name, or its clip when it has none
    bool audible;
  };
  std::vector<Event> Take() { return std::exchange(events_, {}); }

 private:
  std::vector<AudioPlayer> players_;
  std::vector<Event> events_;
  AudioSink* sink_ = nullptr;
};

}  // namespace ff

namespace ff {

// One named sound of a scene's sound table.
struct Sound {
  std::string name;
  std::string clip;
  float volume = 1, pitch = 1;
  bool loop = false;
  int source = -1;  // the player made for it when the registry starts
};

}  // namespace ff
