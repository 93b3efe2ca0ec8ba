// The game window: the play field, the side panel, the four timers, and the rules' window (GameUi).
#include "play/frmGame.h"

#include <chrono>
#include <filesystem>
#include <random>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "display/ModDirectDraw.h"
#include "files/Folders.h"
#include "game/Rules.h"
#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "platform/ui/Palette.h"
#include "play/Screens.h"
#include "play/Version.h"
#include "replay/Session.h"
#include "play/KeyBindings.h"

namespace quarrow {

namespace {
using plat::Color;
using plat::FontSpec;
using plat::TwipsRect;

using palette::kPaleGrey;

const FontSpec kHintFont{8.25, false, false};

struct InfoLabel {
  StatusLabel label;
  plat::Rect twips;
  double points;
  Color color;
  plat::Align align;
};

// The status labels of the side panel, in twips within it.
const InfoLabel kInfo[] = {
    {StatusLabel::Cave, {90, 450, 3135, 345}, 14.25, kPaleGrey, plat::Align::Center},
    {StatusLabel::Score, {60, 1350, 3135, 435}, 18, {255, 255, 0}, plat::Align::Center},
    {StatusLabel::Time, {60, 2250, 3135, 435}, 18, kPaleGrey, plat::Align::Center},
    {StatusLabel::Lives, {60, 3240, 3135, 345}, 14.25, {0, 192, 192}, plat::Align::Center},
    {StatusLabel::Ale, {60, 4200, 3135, 345}, 14.25, kPaleGrey, plat::Align::Center},
    {StatusLabel::Swig, {90, 5190, 3135, 345}, 14.25, {192, 0, 192}, plat::Align::Center},
    {StatusLabel::Amethysts, {870, 6570, 705, 285}, 12, kPaleGrey, plat::Align::Left},
    {StatusLabel::Emeralds, {2520, 6570, 705, 285}, 12, kPaleGrey, plat::Align::Left},
    {StatusLabel::Diamonds, {870, 7620, 705, 285}, 12, kPaleGrey, plat::Align::Left},
    {StatusLabel::Rubies, {2520, 7620, 705, 285}, 12, kPaleGrey, plat::Align::Left},
};

PlayAction ActionOf(GameKey k) {
  switch (k) {
    case GameKey::F1: return PlayAction::Help;
    case GameKey::Space: return PlayAction::Swig;
    case GameKey::Up: return PlayAction::Up;
    case GameKey::Down: return PlayAction::Down;
    case GameKey::Left: return PlayAction::Left;
    case GameKey::Right: return PlayAction::Right;
  }
  return PlayAction::Help;
}

// The panel's line about the help, naming the player's key: the whole
// sentence where it fits the line, shorter where the key's name is long.
std::string HelpHint(const plat::Rect& line, const FontSpec& font) {
  const std::string key = KeyName(Bindings().Key(PlayAction::Help));
  for (const std::string& hint : {"Press " + key + " for HELP or to PAUSE", "Press " + key + " for HELP",
                                  key + ": HELP"})
    if (plat::TextWidth(hint, font) <= line.w - 4) return hint;
  return key + ": HELP";
}

// The panel's line about leaving: the window's close box while there is one
// and Esc is the way out; the player's leave key in fullscreen and in a web
// page, where there is no close box, and wherever the leave key is another.
std::string LeaveHint(bool fullscreen) {
#ifdef __EMSCRIPTEN__
  fullscreen = true;
#endif
  const KeyChord key = Bindings().Key(PlayAction::Leave);
  if (!fullscreen && key == DefaultBindings().Key(PlayAction::Leave))
    return "Click 'X' (upper right hand corner) to Exit Game";
  return "Press " + KeyName(key) + " to Exit Game";
}

// A fresh seed for every game, from the machine's entropy and the clock.
uint64_t FreshSeed() {
  std::random_device device;
  const uint64_t entropy = (uint64_t{device()} << 32) ^ device();
  return entropy ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

std::function<uint64_t()> frmGame::seedSource;

frmGame::frmGame() : frmGame(std::optional<replay::Replay>{}) {}

frmGame::frmGame(replay::Replay watch) : frmGame(std::optional<replay::Replay>{std::move(watch)}) {}

frmGame::~frmGame() = default;

frmGame::frmGame(std::optional<replay::Replay> watch) : plat::Form("frmGame", 794, 582) {
  SetBackColor(Color{0, 0, 0});
  SetCaption(kTitle);
  SetMainScreen(true);
  const KeyChord fullscreen = Bindings().Key(PlayAction::Fullscreen);
  SetFullscreenKey(fullscreen.key, fullscreen.alt);  // or the player's own key
  arena_ = &Add<plat::PictureBox>("Arena", -1, plat::Rect{0, 2, 576, 576}, Color{0, 0, 0});
  panel_ = &Add<plat::PictureBox>("Picture2", -1, plat::Rect{576, 0, 220, 600}, Color{0, 0, 0});
  for (const InfoLabel& l : kInfo) {
    const plat::Rect r = TwipsRect(l.twips.x, l.twips.y, l.twips.w, l.twips.h);
    const int index = static_cast<int>(l.label);
    auto& label = Add<plat::Label>("lblInfo", index, r);
    label.SetParent(panel_);
    label.SetFont(FontSpec{l.points, true, false});
    label.SetForeColor(l.color);
    label.SetAlign(l.align);
    info_[static_cast<size_t>(index)] = &label;
  }
  const int hintTop[2] = {8400, 8100};
  for (int i = 0; i < 2; ++i) {
    auto& hint = Add<plat::Label>("Label2", i, TwipsRect(120, hintTop[i], 3015, 225));
    hint.SetParent(panel_);
    hint.SetFont(kHintFont);
    hint.SetForeColor(Color{192, 192, 0});
    hint.SetAlign(plat::Align::Center);
    hints_[static_cast<size_t>(i)] = &hint;
  }
  if (watch) {
    watching_ = true;
    session_ = std::make_unique<replay::Player>(*this, std::move(*watch), [this](const replay::Result& r) {
      const replay::Replay& recorded = static_cast<replay::Player&>(*session_).Playing();
      if (Screens().replayEnded) Screens().replayEnded(recorded, r);
      Unload();
    });
  } else {
    // Every game is kept, a pack's too (its replay names the pack and holds
    // the hash of each of its caves played, so a cave changed since is
    // found out); a cave on trial from the editor is only being tried.
    auto recorder = std::make_unique<replay::Recorder>(*this, seedSource ? seedSource() : FreshSeed(), [](const replay::Replay& r) {
      if (Screens().keepReplay && !packs::ActiveCaves().Trial) Screens().keepReplay(r);
    });
    session_ = std::move(recorder);
  }
  ShowHints();
  SetUpGameTimers(clock_, Game(), *session_, [this] {
    keys_.Restart();  // a quick tap counts for the input tick right after it only
  });
  // All four are off until the load has finished: a message box during the
  // load runs a loop of its own, and no tick may run under it.
  for (int n = 1; n <= 4; ++n) clock_[n].SetEnabled(false);
  clock_.beforeTick = [this](int n) {
    // Esc in play asks whether to leave right before an input tick, like the
    // help, so that a game that goes on afterwards goes on exactly where it
    // stood, and one that is left ends before that tick, as its replay will.
    if (n == 3 && !watching_ && ActionHeld(PlayAction::Leave) && AskLeave()) return false;
    return session_->TickStarting(n);
  };
  pacer_ = std::make_unique<plat::Timer>(this, GameClock::kStepMs, true, [this] { clock_.Advance(GameClock::kStepMs); });
}

void frmGame::OnLoad() {
  ShowCaption();
  std::string error;
  plat::Surface icon = plat::Surface::LoadBmp(PictureFolder() + "icon.bmp", &error);
  if (!icon.Empty()) SetIcon(icon);

  // The side panel and its gem icons; a missing picture leaves the panel plain.
  plat::Surface panel = plat::Surface::LoadBmpAsRead(PictureFolder() + "panel.bmp", 220, 600, &error);
  if (!panel.Empty()) panel_->SetBackground(panel);
  ImageList1.SetTransparent(Color{0, 0, 0});
  for (const char* name : {"icon_amethyst.bmp", "icon_diamond.bmp", "icon_emerald.bmp", "icon_ruby.bmp"})
    ImageList1.Add(plat::Surface::LoadBmp(PictureFolder() + name, 32, 32, &error));
  const int at[4][2] = {{10, 430}, {10, 500}, {120, 430}, {120, 500}};
  for (int i = 0; i < 4; ++i) ImageList1.Draw(i + 1, panel_->Picture(), at[i][0], at[i][1]);
  panel_->Changed();

  InitDisplay(*arena_);
  // A pack is looked at whole before its first cave is played, so that a
  // missing cave or tune is told at the start rather than half-way through.
  const packs::CaveSet& caves = packs::ActiveCaves();
  if (!caves.PackName.empty() && !watching_) {
    packs::Pack pack;
    packs::Problem problem;
    const std::string root = std::filesystem::path(caves.Folder).parent_path().string();
    if (!packs::OpenPack(root, caves.PackName, pack, problem) || !packs::CheckPack(pack, files::BasePath(), problem)) {
      const std::string message = packs::PackMessage(caves.PackName, problem);
      packs::ActiveCaves() = packs::CaveSet{};  // the menu that follows offers the shipped caves
      Fail(message);
      return;
    }
    // As the pack stands now (a cave may have been added since it was chosen).
    packs::ActiveCaves() = packs::CavesOf(pack);
    if (auto* recorder = dynamic_cast<replay::Recorder*>(session_.get()))
      recorder->NamePack(pack.Id, static_cast<int16_t>(pack.Caves));
  }
  // Nothing of the last game but the clock's tick count reaches this one
  // (a move or a death it was left in, its swig's length, its animation
  // phases), and the game is played at the difficulty chosen now.
  BeginGame(Game(), MuSolVar::Difficulty);
  session_->GameStarting(Game());
  if (!StartGame(Game(), *session_)) return;  // the player has been told; the window is closing
  UnloadLoading();
  for (int n = 1; n <= 3; ++n) SetTimerEnabled(n, true);
}

void frmGame::ShowCaption() {
  if (!watching_) {
    SetCaption(ProgramCaption());
    return;
  }
  SetCaption(ProgramCaption() + " - replay" + (speed_ > 1 ? " " + std::to_string(speed_) + "x" : std::string()) +
             " (Esc stops, + and - change the speed)");
}

void frmGame::SetSpeed(int speed) {
  speed_ = speed >= 4 ? 4 : speed >= 2 ? 2 : 1;
  // The game's clock keeps its 20 ms steps; only the message loop's timer
  // that moves it comes sooner.
  pacer_->SetInterval(GameClock::kStepMs / speed_);
  ShowCaption();
}

void frmGame::OnKeyDown(plat::Key k) {
  if (!watching_) return;
  switch (k) {
    case plat::Key::Escape: Unload(); break;
    case plat::Key::Plus: SetSpeed(speed_ * 2); break;
    case plat::Key::Minus: SetSpeed(speed_ / 2); break;
    default: break;
  }
}

void frmGame::OnUnload() {
  GameState& s = Game();
  // Whatever closes the window ends a game that is still going: it is kept.
  session_->WindowClosing();
  s.GameWon = 0;
  for (int n = 4; n >= 1; --n) HiResTimer(n).SetEnabled(false);
  pacer_->SetEnabled(false);
  MuSol().StopMusic();
  MuSol().CleanupAudio();
  ReleaseArena(*arena_);
  UnloadLoading();  // closed during a level change
  // A replay is watched from the high-score table, which is still open below.
  if (!watching_ && Screens().showMainMenu) {
    CloseWindowNow();
    Screens().showMainMenu();
  }
}

void frmGame::OnActivate() { arena_->SetFocus(); }

void frmGame::Hear(Sound sound) { MuSol().Hear(sound); }

void frmGame::SetInfo(StatusLabel which, const std::string& text) {
  const int index = static_cast<int>(which);
  if (index < 0 || index >= 10 || !info_[static_cast<size_t>(index)]) return;
  plat::Label& label = *info_[static_cast<size_t>(index)];
  if (which == StatusLabel::Cave) {
    // A long cave title is set a little smaller rather than cut off.
    double points = 14.25;
    while (points > 9 && plat::TextWidth(text, FontSpec{points, true, false}) > label.Bounds().w - 4) points -= 0.75;
    label.SetFont(FontSpec{points, true, false});
  }
  label.SetCaption(text);
}

void frmGame::SetClockRed(bool red) {
  info_[static_cast<size_t>(StatusLabel::Time)]->SetForeColor(red ? Color{255, 0, 0} : kPaleGrey);
}

void frmGame::SetTimerEnabled(int timer, bool enabled) {
  if (timer < 1 || timer > 4) return;
  // Keys pressed while the input tick was off belonged to another moment
  // (the help, the level change): a new one begins.
  if (timer == 3 && enabled && !HiResTimer(3).Enabled()) keys_.Restart();
  HiResTimer(timer).SetEnabled(enabled);
}

bool frmGame::ActionHeld(PlayAction a) const {
  // The player's key and pad button; nothing else of the keyboard or the
  // pad's buttons, so that keys given away do nothing here.
  const KeyBindings& b = Bindings();
  if (keys_.Held(b.Key(a).key)) return true;
  if (b.Pad(a) != plat::Key::None && keys_.Held(b.Pad(a))) return true;
  switch (a) {
    // The left stick always walks: it is no button to choose.
    case PlayAction::Up: return keys_.Held(plat::Key::StickUp);
    case PlayAction::Down: return keys_.Held(plat::Key::StickDown);
    case PlayAction::Left: return keys_.Held(plat::Key::StickLeft);
    case PlayAction::Right: return keys_.Held(plat::Key::StickRight);
    case PlayAction::Help:
      // The pause has the keys players look for besides the help key, while
      // no other action has them.
      for (plat::Key k : {plat::Key::P, plat::Key::Pause})
        if (!KeyUser(b, KeyChord{k}, PlayAction::Help) && keys_.Held(k)) return true;
      return false;
    default: return false;
  }
}

bool frmGame::KeyHeld(GameKey key) { return ActionHeld(ActionOf(key)); }

bool frmGame::OnPadButton(plat::Key pad) {
  if (pad == plat::Key::None || pad != Bindings().Pad(PlayAction::Fullscreen)) return false;
  ToggleFullscreen();
  return true;
}

bool frmGame::Closed() { return !Loaded(); }

bool frmGame::AskLeave() {
  // As for the help, no tick of the game runs while the question is open,
  // the death tick included; if the game goes on, every timer is due again
  // exactly when it was.
  const GameClock::Held held = clock_.HoldAll();
  const bool leave = !Screens().askLeave || Screens().askLeave();
  if (!Loaded()) return true;
  if (leave) {
    // The way the close box goes: no initials, back to the menu.
    OnCloseRequest();
    return true;
  }
  // What was pressed while the question was open was the question's.
  keys_.Restart();
  clock_.Resume(held);
  return false;
}

void frmGame::OnFullscreenChange(bool on) {
  ShowHints();
  if (Screens().fullscreenChanged) Screens().fullscreenChanged(on);
}

void frmGame::ShowHints() {
  std::string text[2];
  if (watching_) {
    // A replay has no help and no leave question: its own keys.
    text[1] = "Press + or - to change the SPEED";
    text[0] = "Press Esc to STOP the replay";
  } else {
    text[1] = HelpHint(hints_[1]->Bounds(), kHintFont);
    text[0] = LeaveHint(Fullscreen());
  }
  for (int i = 0; i < 2; ++i) {
    plat::Label& hint = *hints_[static_cast<size_t>(i)];
    // A line a little too long for the panel is set a little smaller rather than cut off.
    FontSpec font = kHintFont;
    while (font.points > 6.75 && plat::TextWidth(text[i], font) > hint.Bounds().w - 4) font.points -= 0.75;
    hint.SetFont(font);
    hint.SetCaption(text[i]);
  }
}

void frmGame::ShowHelp() {
  if (Screens().showHelp) Screens().showHelp();
}

void frmGame::ShowInitials() {
  if (Screens().showInitials) Screens().showInitials();
  else Unload();
}

void frmGame::ShowLoading() {
  if (Screens().showLoading) Screens().showLoading();
}

void frmGame::UnloadLoading() {
  if (Screens().unloadLoading) Screens().unloadLoading();
}

void frmGame::DoEvents() { plat::App::Get().DoEvents(); }

void frmGame::ClearArena() { arena_->Cls(); }

void frmGame::DrawArena() { quarrow::DrawArena(Game()); }

std::string frmGame::LevelFolder() {
  const std::string& pack = packs::ActiveCaves().Folder;
  return pack.empty() ? files::BasePath() + "/data" : pack;
}

int frmGame::LastLevel() { return packs::ActiveCaves().LastLevel; }

void frmGame::LoadSounds(const std::string& musicFile) { quarrow::LoadSounds(musicFile); }

bool frmGame::LoadPictures() {
  std::string error;
  if (LoadLevelPictures(Game().CaveStyle, &error)) return true;
  Fail(error);
  return false;
}

void frmGame::LevelFailed(const std::string& message) { Fail(message); }

void frmGame::Fail(const std::string& message) {
  // No tick may run under the message box, and no half-built level is played:
  // stop everything, tell the player, and go back to the menu.
  for (int n = 4; n >= 1; --n) HiResTimer(n).SetEnabled(false);
  UnloadLoading();
  plat::App::Get().MessageBox(message + "\n\nThe game cannot go on and returns to the menu.", kTitle);
  Unload();
}

}  // namespace quarrow
