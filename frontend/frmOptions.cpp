// Music, sound effects and difficulty, and the way to the Controls screen.
// Every click changes the option in memory at once; the button writes the
// settings file and closes the screen.
#include "platform/ui/App.h"
#include "frontend/Forms.h"
#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "frontend/Options.h"
#include "frontend/Settings.h"
#include "frontend/frmControls.h"
#include "frontend/VolumeLine.h"

namespace frontend {

namespace {
// The stone's hollows, in client pixels: the music's pair, the sound's pair,
// the difficulty and the button.
const plat::Rect kHollows[4] = {{30, 35, 157, 48}, {30, 121, 157, 48}, {31, 199, 159, 109}, {29, 331, 166, 36}};
}

frmOptions::frmOptions() : plat::Form("frmOptions", plat::Twips(3255), plat::Twips(5715)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmOptions::OnLoad() {
  plat::Surface ground = theme::Panel(ClientWidth(), ClientHeight());
  for (const plat::Rect& r : kHollows) theme::Recess(ground, r, 1);
  SetPicture(std::move(ground));
  // Each pair under its title, "On" at y 36 and "Off" at y 60, the
  // loudness below it.
  const char* const titles[2] = {"Music", "Sound Effects"};
  const int titleTops[2] = {11, 99};
  for (int i = 0; i < 2; ++i) {
    auto& t = Add<plat::Label>("lblTitle", i, plat::Rect{0, titleTops[i], ClientWidth(), 22}, titles[i]);
    t.SetFont(theme::kTitleFont);
    t.SetForeColor(theme::kHeading);
    t.SetAlign(plat::Align::Center);
  }
  struct Caption {
    int left, top;
    const char* text;
  };
  const Caption captions[4] = {{30, 540, "On"}, {30, 900, "Off"}, {30, 1830, "On"}, {0, 2190, "Off"}};
  for (int i = 0; i < 4; ++i) {
    auto& l = AddLabel(*this, "Label1", i, captions[i].left, captions[i].top, 3165, 405, captions[i].text,
                       theme::kTitleFont, theme::kNotChosen, plat::Align::Center);
    l.onClick = [this](int index) { Label1_Click(index); };
  }
  auto& frame = Add<plat::Frame>("Frame1", -1, plat::TwipsRect(510, 3120, 2295, 1455), "Difficulty");
  const char* const names[3] = {"Easy", "Normal", "Hard"};
  const int tops[3] = {240, 630, 1050};
  for (int i = 0; i < 3; ++i) {
    auto& o = Add<plat::OptionButton>("optDifficulty", i, plat::TwipsRect(120, tops[i], 2085, 285), names[i]);
    o.SetParent(&frame);
    o.onClick = [this](int index) { optDifficulty_Click(index); };
  }
  // Between the difficulty and the close button, the way to the keys and
  // pad buttons of play.
  auto& controls = Add<plat::CommandButton>("lblControls", -1, plat::Rect{48, 308, 121, 22}, "Controls");
  controls.onClick = [](int) {
    ButtonSound();
    plat::App::Get().Load<frmControls>().ShowModal();
  };
  auto& button = AddButton(*this, 5, 480, 5010, "Close");
  button.onClick = [this](int index) { imgButton_Click(index); };
  // Below each on/off pair, the loudness of what it switches.
  VolumeLine* lines[2];
  for (int i = 0; i < 2; ++i) {
    lines[i] = &Add<VolumeLine>("linVolume", i, plat::Rect{40, i == 0 ? 85 : 171, 137, 12});
    lines[i]->onChange = [i](int16_t v) {
      (i == 0 ? MuSolVar::MusicVolume : MuSolVar::SoundVolume) = v;
      quarrow::MuSol().ApplyVolumes();
    };
  }

  // Without a mouse: each pair is one place, switched by Left, Right, Enter
  // or Space as a click on the caption not lit would; the volume lines go by
  // Left and Right; Esc closes the screen as its button does.
  auto pair = [this](int on, int off, const int16_t& flag) {
    plat::FocusOrder::Stop stop;
    stop.controls = {Find("Label1", on), Find("Label1", off)};
    auto flip = [this, on, off, &flag] { Label1_Click(flag == -1 ? off : on); };
    stop.press = flip;
    stop.side = [flip](int) { flip(); };
    Order().Add(std::move(stop));
  };
  auto volume = [this](VolumeLine* line) {
    plat::FocusOrder::Stop stop;
    stop.controls = {line};
    stop.side = [line](int dir) { line->StepBy(dir); };
    Order().Add(std::move(stop));
  };
  pair(0, 1, MuSolVar::MusicOn);
  volume(lines[0]);
  pair(2, 3, MuSolVar::SoundOn);
  volume(lines[1]);
  for (int i = 0; i < 3; ++i) Order().Add(*Find("optDifficulty", i));
  Order().Add(controls);
  Order().Add(button);
  Order().onEscape = [this] { imgButton_Click(5); };

  std::string problem;
  if (!LoadSettings(&problem))
    plat::App::Get().MessageBox(problem + "\nThe options show the values in use; closing this screen with its "
                                          "button writes them.",
                                "Quarrow");
  LoadOptions();
  lines[0]->SetValue(MuSolVar::MusicVolume);
  lines[1]->SetValue(MuSolVar::SoundVolume);
  ColourPair(0, 1, MuSolVar::MusicOn == -1);
  ColourPair(2, 3, MuSolVar::SoundOn == -1);
  // Choosing the button raises its click, which would write the same value
  // back. (A value outside 0..2 never comes from the file, which reads it as
  // "Normal", but the one in memory is shown the same way.)
  loading_ = true;
  if (auto* o = dynamic_cast<plat::OptionButton*>(Find("optDifficulty", DifficultyShown(MuSolVar::Difficulty))))
    o->Choose();
  loading_ = false;
}

void frmOptions::OnActivate() {
  if (activated_) return;
  activated_ = true;
  MoveBy(0, plat::Twips(500));
}

void frmOptions::ColourPair(int on, int off, bool isOn) {
  if (auto* l = dynamic_cast<plat::Label*>(Find("Label1", on))) l->SetForeColor(isOn ? theme::kChosen : theme::kNotChosen);
  if (auto* l = dynamic_cast<plat::Label*>(Find("Label1", off))) l->SetForeColor(isOn ? theme::kNotChosen : theme::kChosen);
}

void frmOptions::Label1_Click(int index) {
  switch (index) {
    case 0:
      MuSolVar::MusicOn = -1;
      ColourPair(0, 1, true);
      quarrow::MuSol().Hear(quarrow::Sound::Music);
      break;
    case 1:
      MuSolVar::MusicOn = 0;
      ColourPair(0, 1, false);
      quarrow::MuSol().StopMusic();
      break;
    case 2:
      MuSolVar::SoundOn = -1;
      ColourPair(2, 3, true);
      break;
    case 3:
      MuSolVar::SoundOn = 0;
      ColourPair(2, 3, false);
      break;
    default: break;
  }
}

void frmOptions::optDifficulty_Click(int index) {
  if (!loading_) MuSolVar::Difficulty = static_cast<int16_t>(index);
}

void frmOptions::imgButton_Click(int) {
  ButtonSound();
  std::string error, optionsError;
  const bool optionsSaved = SaveOptions(&optionsError);
  if (!SaveSettings(&error))
    plat::App::Get().MessageBox("The settings could not be saved to " + SettingsPath() + ": " + error +
                                    ".\nThey stay in effect until the game is closed.",
                                "Quarrow");
  else if (!optionsSaved)
    plat::App::Get().MessageBox("The volumes could not be saved to " + OptionsPath() + ": " + optionsError +
                                    ".\nThey stay in effect until the game is closed.",
                                "Quarrow");
  Unload();
}

}  // namespace frontend
