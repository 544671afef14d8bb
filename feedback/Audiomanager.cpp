#include "feedback/Audiomanager.h"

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

void Audiomanager::Awake() {}
void Audiomanager::Start() {}
void Audiomanager::Play(const std::string& name) {}
void Audiomanager::Stop(const std::string& name) {}
void Audiomanager::Mute(const std::string& name) {}
void Audiomanager::UnMute(const std::string& name) {}
void Audiomanager::Musicplay() {}
void Audiomanager::Stopmusic() {}
void Audiomanager::Musicoff() {}
void Audiomanager::Clicksound() {}
void Audiomanager::Dragsound() {}
void Audiomanager::Dropsound() {}
void Audiomanager::Errorsound() {}
void Audiomanager::Winsound1() {}
void Audiomanager::Noterror() {}
void Audiomanager::Winsound2() {}
void Audiomanager::Nlev() {}
void Audiomanager::Sfxon() {}
void Audiomanager::Sfxoff() {}
void Audiomanager::Cmusic() {}
void Audiomanager::Csound() {}
void Audiomanager::Fxaudio() {}

}  // namespace ff
