// The core's audio players as Web Audio sources. The page decodes each clip
// once and keeps a gain per player: a muted player keeps running at gain 0,
// so unmuting it mid-loop picks up where it would be.
#pragma once
#include "platform/engine/Audio.h"

namespace ff::web {

class WebAudio : public AudioSink {
 public:
  void Created(int id, const AudioPlayer& p) override;
  void Played(int id, const AudioPlayer& p) override;
  void Stopped(int id) override;
  void MuteChanged(int id, bool muted) override;
  void Cleared() override;
};

}  // namespace ff::web
