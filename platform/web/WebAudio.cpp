#include "platform/web/WebAudio.h"

#include "platform/web/WebJs.h"

namespace ff::web {

void WebAudio::Created(int id, const AudioPlayer& p) {
  ffjs_audio_create(id, p.clip.c_str(), p.volume, p.pitch, p.loop ? 1 : 0, p.muted ? 1 : 0);
}

void WebAudio::Played(int id, const AudioPlayer& p) {
  // Volume and mute may have changed since the player was made.
  ffjs_audio_mute(id, p.muted ? 1 : 0);
  ffjs_audio_play(id);
}

void WebAudio::Stopped(int id) { ffjs_audio_stop(id); }
void WebAudio::MuteChanged(int id, bool muted) { ffjs_audio_mute(id, muted ? 1 : 0); }
void WebAudio::Cleared() { ffjs_audio_clear(); }

}  // namespace ff::web
