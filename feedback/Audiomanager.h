// Every named sound, and the music and effects switches.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Behaviour.h"

namespace ff {

class Audiomanager : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  void Play(const std::string& name);
  void Stop(const std::string& name);
  void Mute(const std::string& name);
  void UnMute(const std::string& name);

  void Musicplay();
  void Stopmusic();
  void Musicoff();
  void Clicksound();
  void Dragsound();
  void Dropsound();
  void Errorsound();
  void Winsound1();
  void Noterror();
  void Winsound2();
  void Nlev();
  void Sfxon();
  void Sfxoff();
  void Cmusic();
  void Csound();
  void Fxaudio();

 private:
  std::vector<Sound> sounds;
  int m = 0;
  int s = 0;
  Image* msc = nullptr;
  Image* msc1 = nullptr;
  Image* snd = nullptr;
  Image* snd1 = nullptr;
  Color c1;
  Color c2;
  // Shown only while that switch is off (a struck-through icon), so the off
  // state never rests on colour alone.
  Object* moff = nullptr;
  Object* soff = nullptr;

  // The effects group, in the order the switch mutes and unmutes it.
  static constexpr const char* kEffects[] = {"clicksound", "dragsound", "dropsound", "error",
                                             "noterror",   "win1",      "win2"};
  Sound* Lookup(const std::string& name);
  static void Paint(Image* a, Image* b, const Color& c);
  static void Mark(Object* off, bool shown);
  void Buzz(int milliseconds);
  static constexpr int kWrongBuzz = 60, kFinishedBuzz = 120;  // milliseconds
};

}  // namespace ff
