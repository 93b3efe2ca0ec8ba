// The game with a game pad made in software plugged in, and a player's hand
// on it: from the menu through the options, a game left by its question, a
// game played to its end, the table and Exit, with the pad alone. Every press
// goes the whole way through SDL's controller events; the windows are real.
// Pulls the pad out and plugs another in half-way. Run by keys.sh in a
// fresh copy of the game's folders; exits 0 when every step was reached.
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "files/Folders.h"
#include "frontend/Forms.h"
#include "platform/ui/App.h"
#include "platform/Basics.h"
#include "platform/ui/Timer.h"
#include "platform/system/VirtualPad.h"

namespace {

using plat::PadAxis;
using plat::PadButton;

bool Shown(const char* form) {
  plat::Form* f = plat::App::Get().Find(form);
  return f && f->Visible();
}

// A clock of one unit: out within 400 ms, life after life (see keys.sh).
void WriteNoTimeCave() {
  std::ofstream out(files::BasePath() + "/data/m1.lvl", std::ios::binary);
  out << "No Time\n1\nhall.mid\n1\n1\n1\n0\n0\n0\nWalls\n";
  for (int r = 0; r < 18; ++r) out << "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  out << "Gems\n";
  for (int r = 0; r < 18; ++r) out << "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n";
  out << "Ale\n";
  for (int r = 0; r < 18; ++r) out << "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
}

// The hand: a list of steps, each waiting for what it needs to see, then
// acting as a player would: a quarter of a second after it is there (no
// hand answers a screen in the instant it is shown, when a press still
// counts as one made before it). A press holds the button long enough for
// an input tick to see it.
class Hand {
 public:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<Step> steps;
  std::unique_ptr<plat::VirtualPad> pad = std::make_unique<plat::VirtualPad>();
  size_t next = 0;
  int64_t since = 0;
  int64_t releaseAt = -1;
  int64_t seen = -1;  // when what the next step waits for was first there
  PadButton held = PadButton::None;
  bool failed = false;

  void Tick() {
    plat::App& app = plat::App::Get();
    const int64_t now = app.NowMs();
    if (releaseAt >= 0 && now >= releaseAt) {
      if (pad) pad->Button(held, false);
      releaseAt = -1;
      since = now;
      return;
    }
    if (releaseAt >= 0 || next >= steps.size() || now - since < 250) return;
    Step& s = steps[next];
    if (!s.ready()) {
      seen = -1;
      if (now - since > 30000) {
        std::printf("FAILED: waited in vain for: %s\n", s.what.c_str());
        failed = true;
        app.End();
      }
      return;
    }
    if (seen < 0) seen = now;
    if (now - seen < 250) return;
    seen = -1;
    std::printf("pad: %s\n", s.what.c_str());
    std::fflush(stdout);
    ++next;
    since = now;
    s.act();
  }
  void Press(PadButton b) {
    if (!pad) return;
    pad->Button(b, true);
    held = b;
    releaseAt = plat::App::Get().NowMs() + 120;
  }
  void Add(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  void Press(std::string what, std::function<bool()> ready, PadButton b) {
    Add(std::move(what), std::move(ready), [this, b] { Press(b); });
  }
};

}  // namespace

int main() {
  std::string error;
  if (!plat::Init(&error)) {
    std::fprintf(stderr, "cannot start: %s\n", error.c_str());
    return 1;
  }
  Hand hand;
  if (!hand.pad->Ok()) {
    std::fprintf(stderr, "no virtual game pad\n");
    return 1;
  }
  auto always = [] { return true; };
  auto menu = [] { return Shown("frmMain"); };
  hand.Press("down to Options", menu, PadButton::DpadDown);
  hand.Press("South opens them", always, PadButton::South);
  // Three pushes of the stick, each let back to the middle: to the sound's volume.
  for (int i = 0; i < 3; ++i) {
    hand.Add("the stick down", [] { return Shown("frmOptions"); }, [&hand] { hand.pad->Stick(PadAxis::LeftY, 30000); });
    hand.Add("the stick back", always, [&hand] { hand.pad->Stick(PadAxis::LeftY, 0); });
  }
  for (int i = 0; i < 3; ++i) hand.Press("the sound's volume down", always, PadButton::DpadLeft);
  hand.Press("East closes the options", always, PadButton::East);
  hand.Add("pull the pad out", [] { return !Shown("frmOptions") && MuSolVar::SoundVolume == 70; },
           [&hand] { hand.pad.reset(); });
  hand.Add("plug another in", always, [&hand] { hand.pad = std::make_unique<plat::VirtualPad>(); });
  hand.Press("up to Start Game", menu, PadButton::DpadUp);
  hand.Press("Start starts it", always, PadButton::Start);
  hand.Press("Start in play: the help", [] { return Shown("frmGame"); }, PadButton::Start);
  hand.Press("Start on the help closes it", [] { return Shown("frmHelp"); }, PadButton::Start);
  hand.Press("East in play asks to leave", [] { return !Shown("frmHelp") && Shown("frmGame"); }, PadButton::East);
  hand.Press("East: no", [] { return Shown("frmLeave"); }, PadButton::East);
  hand.Press("East again", [] { return !Shown("frmLeave") && Shown("frmGame"); }, PadButton::East);
  hand.Press("South: yes, leave", [] { return Shown("frmLeave"); }, PadButton::South);
  hand.Add("a cave without time", [] { return !plat::App::Get().Find("frmGame") && Shown("frmMain"); },
           [] { WriteNoTimeCave(); });
  hand.Press("South on Start Game", menu, PadButton::South);
  hand.Press("Start at the initials: OK", [] { return Shown("frmInitials"); }, PadButton::Start);
  hand.Press("East closes the table", [] { return Shown("frmHighScores"); }, PadButton::East);
  hand.Press("East on the menu: to Exit", [] { return !Shown("frmHighScores") && Shown("frmMain"); },
             PadButton::East);
  hand.Press("South on Exit", always, PadButton::South);

  plat::Timer driver(nullptr, 20, true, [&hand] { hand.Tick(); });
  frontend::InstallScreens();
  plat::App::Get().Load<frontend::frmSplash>().Show();
  plat::App::Get().Run();
  quarrow::MuSol().StopMusic();
  quarrow::MuSol().CleanupAudio();
  const bool done = !hand.failed && hand.next == hand.steps.size();
  hand.pad.reset();
  plat::Quit();
  if (!done) std::printf("FAILED: stopped before step %zu of %zu\n", hand.next + 1, hand.steps.size());
  else std::printf("every step reached\n");
  return done ? 0 : 1;
}
