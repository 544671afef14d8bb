/*
 * Plays the game's named sounds and keeps two persisted switches, one for music and one for the
 * effects group. Awake turns each table entry into a player and stores its handle in the entry;
 * Play, Stop, Mute and UnMute then reach that player through Lookup by name. Start applies the
 * stored switches and starts the music, so the players must exist before it runs. A switched-off
 * sound is still played, but on a muted player; m and s, where 0 means on, decide the next toggle,
 * and s also gates vibration.
 */
#include "feedback/Audiomanager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER(Audiomanager)

void Audiomanager::Fields(FieldVisitor& v) {
  v.SoundTable("sounds", sounds);
  v.Int("m", m);
  v.Int("s", s);
  v.Ref("msc", msc);
  v.Ref("msc1", msc1);
  v.Ref("snd", snd);
  v.Ref("snd1", snd1);
  v.ColorField("c1", c1);
  v.ColorField("c2", c2);
  v.Ref("moff", moff);
  v.Ref("soff", soff);
}

void Audiomanager::Ops(OpTable& t) {
  t.Add("Musicplay", &Audiomanager::Musicplay);
  t.Add("Stopmusic", &Audiomanager::Stopmusic);
  t.Add("Musicoff", &Audiomanager::Musicoff);
  t.Add("Clicksound", &Audiomanager::Clicksound);
  t.Add("Dragsound", &Audiomanager::Dragsound);
  t.Add("Dropsound", &Audiomanager::Dropsound);
  t.Add("Errorsound", &Audiomanager::Errorsound);
  t.Add("Winsound1", &Audiomanager::Winsound1);
  t.Add("Noterror", &Audiomanager::Noterror);
  t.Add("Winsound2", &Audiomanager::Winsound2);
  t.Add("Nlev", &Audiomanager::Nlev);
  t.Add("Sfxon", &Audiomanager::Sfxon);
  t.Add("Sfxoff", &Audiomanager::Sfxoff);
  t.Add("Cmusic", &Audiomanager::Cmusic);
  t.Add("Csound", &Audiomanager::Csound);
  t.Add("Fxaudio", &Audiomanager::Fxaudio);
}

// Players go on the registry's own object; the table's order is kept so that
// lookups find the first sound of a name.
void Audiomanager::Awake() {
  // Taken by reference so that the handle from Create lands in the table itself; written to a
  // copy, it would be lost to later lookups.
  for (Sound& sound : sounds) {
    AudioPlayer p;
    p.clip = sound.clip;
    p.name = sound.name;
    p.volume = sound.volume;
    p.pitch = sound.pitch;
    p.loop = sound.loop;
    sound.source = GetEngine().Audio().Create(std::move(p));
  }
}

void Audiomanager::Start() { Fxaudio(); }

Sound* Audiomanager::Lookup(const std::string& name) {
  for (Sound& sound : sounds)
    if (sound.name == name) return &sound;
  return nullptr;
}

void Audiomanager::Play(const std::string& name) {
  Sound* sound = Lookup(name);
  if (!sound) {
    GetEngine().GetLog().Line("Sound:" + name + "not found on game");
    return;
  }
  GetEngine().Audio().Play(sound->source);
}

// A name the table lacks touches no other sound.
void Audiomanager::Stop(const std::string& name) {
  if (Sound* sound = Lookup(name)) GetEngine().Audio().Stop(sound->source);
}

void Audiomanager::Mute(const std::string& name) {
  if (Sound* sound = Lookup(name)) GetEngine().Audio().SetMuted(sound->source, true);
}

void Audiomanager::UnMute(const std::string& name) {
  if (Sound* sound = Lookup(name)) GetEngine().Audio().SetMuted(sound->source, false);
}

void Audiomanager::Musicplay() { Play("music"); }
void Audiomanager::Stopmusic() { Stop("music"); }
void Audiomanager::Musicoff() { Mute("music"); }
void Audiomanager::Clicksound() { Play("clicksound"); }
void Audiomanager::Dragsound() { Play("dragsound"); }
void Audiomanager::Dropsound() { Play("dropsound"); }
// A wrong drop and a finished board are felt as well as heard, and fall
// silent together with the effects.
void Audiomanager::Buzz(int milliseconds) {
  // s is 0 while effects are on, and it is read at the moment of the call.
  if (s == 0) GetEngine().System().Vibrate(milliseconds);
}

void Audiomanager::Errorsound() {
  Play("error");
  Buzz(kWrongBuzz);
}
void Audiomanager::Winsound1() { Play("win1"); }
void Audiomanager::Noterror() { Play("noterror"); }
void Audiomanager::Winsound2() { Nlev(); }

void Audiomanager::Nlev() {
  // The buzz comes at once and win2 1.2 seconds later; only the buzz tests s, as win2 relies on
  // its player being muted.
  Buzz(kFinishedBuzz);
  GetScene().StartSequence(Sequence().Wait(1.2).Do([this] { Play("win2"); }));
}

void Audiomanager::Sfxon() {
  for (const char* name : kEffects) UnMute(name);
}

void Audiomanager::Sfxoff() {
  // An effect left out of kEffects would keep sounding with the switch off.
  for (const char* name : kEffects) Mute(name);
}

void Audiomanager::Paint(Image* a, Image* b, const Color& c) {
  if (a) a->color = c;
  if (b) b->color = c;
}

void Audiomanager::Mark(Object* off, bool shown) {
  if (off) off->SetShown(shown);
}

void Audiomanager::Cmusic() {
  // 1 means off, so this branch turns music on: m goes from 1 to 0 and the stored value becomes 1.
  // The player is unmuted, not started again.
  if (m == 1) {
    UnMute("music");
    m = 0;
    GetEngine().Prefs().WriteInt("moosic", 1);
    Paint(msc, msc1, c1);
    Mark(moff, false);
  } else {
    Mute("music");
    m = 1;
    GetEngine().Prefs().WriteInt("moosic", 0);
    Paint(msc, msc1, c2);
    Mark(moff, true);
  }
}

void Audiomanager::Csound() {
  if (s == 1) {
    Sfxon();
    s = 0;
    GetEngine().Prefs().WriteInt("sownd", 1);
    Paint(snd, snd1, c1);
    Mark(soff, false);
  } else {
    Sfxoff();
    s = 1;
    GetEngine().Prefs().WriteInt("sownd", 0);
    Paint(snd, snd1, c2);
    Mark(soff, true);
  }
}

// The stored switches hold 1 for on; m and s hold the opposite. A stored value
// other than 0 or 1 leaves that switch as it is.
void Audiomanager::Fxaudio() {
  m = GetEngine().Prefs().ReadInt("moosic", 1);
  s = GetEngine().Prefs().ReadInt("sownd", 1);
  // m holds the stored value here and is flipped inside the branch: a stored 0 mutes and leaves m
  // at 1. The else matters, since a second plain if would see that 1 and unmute again.
  if (m == 0) {
    Mute("music");
    Paint(msc, msc1, c2);
    Mark(moff, true);
    m = 1;
  } else if (m == 1) {
    UnMute("music");
    Paint(msc, msc1, c1);
    Mark(moff, false);
    m = 0;
  }
  if (s == 0) {
    Sfxoff();
    Paint(snd, snd1, c2);
    Mark(soff, true);
    s = 1;
  } else if (s == 1) {
    Sfxon();
    Paint(snd, snd1, c1);
    Mark(soff, false);
    s = 0;
  }
  // Last, so that a stored off has muted the player before the music starts.
  Musicplay();
}

}  // namespace ff
