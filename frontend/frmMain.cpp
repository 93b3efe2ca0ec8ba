// The main menu: the title music, six buttons and the one above them naming
// the caves they play. Unloading it ends the program, except while it hands
// over to the game window or the cave editor.
#include <exception>
#include <filesystem>
#include <functional>

#include "audio/MuSol.h"
#include "frontend/CaveList.h"
#include "frontend/DesktopFiles.h"
#include "frontend/EditorDoor.h"
#include "frontend/Forms.h"
#include "platform/system/Web.h"
#include "platform/ui/App.h"
#include "platform/ui/Text.h"
#include "play/Screens.h"
#include "play/Version.h"

namespace frontend {

namespace {
// The menu goes on with its next step whatever went wrong in one.
template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

const char* const kButtonCaptions[6] = {"Start Game", "Options", "High Scores", "Help", "Credits", "Exit"};

// The options, the table, the help and the credits open over the menu, which
// stays as it is below them (as under the Caves screen): each screen's frame
// sets it off. The menu may be gone when the screen closes (a replay watched
// from the table).
void ShowOverMenu(plat::Form& screen) { screen.ShowModal(); }
}  // namespace

frmMain::frmMain() : plat::Form("frmMain", plat::Twips(11910), plat::Twips(8625)) {
  SetTitleBar(true);
  SetMainScreen(true);
  SetBackColor(kBlack);
}

void frmMain::OnLoad() {
  SetCaption(quarrow::ProgramCaption());
  Pictures pictures;
  SetIcon(pictures.Load("icon.bmp"));
  SetPicture(pictures.Load("menu.bmp"));
  for (int i = 0; i < 6; ++i) {
    auto& b = AddButton(*this, i, 4710, 4440 + 570 * i, kButtonCaptions[i]);
    b.onClick = [this](int index) { imgButton_Click(index); };
    Order().Add(b);
  }
  // The button above them names the caves they play; a click on it, or C,
  // opens the Caves screen. It comes after "Exit" in the focus order, so
  // that the six buttons keep their places.
  auto& caves = Add<plat::CommandButton>("lblCaves", -1, plat::TwipsRect(4500, 3780, 2820, 375), "");
  caves.onClick = [this](int) {
    ButtonSound();
    ShowCaves();
  };
  Order().Add(caves);
  ShowCavesCaption();
  // The menu opens on "Start Game"; Esc goes to "Exit", so that Esc and then
  // Enter leave the game.
  Order().onEscape = [this] { SetFocus(Find("imgButton", 5)); };
  // Ends a little before the edge of the box it is written in.
  AddLabel(*this, "Label1", -1, 8670, 8310, 3045, 285, "Made by the Quarrow team", plat::FontSpec{9.75, true, false},
           kWhite, plat::Align::Right);
  pictures.Report();
  quarrow::LoadMenuSounds();
  quarrow::MuSol().Hear(quarrow::Sound::Music);
#ifdef __EMSCRIPTEN__
  given_ = std::make_unique<plat::Timer>(this, 250, true, [this] { OpenGiven(); });
#endif
}

void frmMain::OpenGiven() {
  plat::App& app = plat::App::Get();
  if (StartingGame != 0 || app.Ended() || !app.TakesInput(*this)) return;
  const std::string path = plat::web::TakeOpened();
  if (path.empty()) return;
  if (given_) given_->SetEnabled(false);  // while what it opens runs
  std::string id;
  switch (KindOfOpened(path)) {
    case OpenedKind::Replay:
      WatchReplayFile(path);
      if (!app.Ended() && Loaded()) {
        quarrow::LoadMenuSounds();
        quarrow::MuSol().Hear(quarrow::Sound::Music);
      }
      break;
    case OpenedKind::Pack:
      if (OfferPack(path, &id) != Offered::Added) id.clear();
      break;
    case OpenedKind::Unknown:
      app.MessageBox(std::filesystem::path(path).filename().string() +
                         " is neither a replay (a .replay file) nor a cave pack (a folder of caves, or its pack.txt).",
                     "Quarrow");
      break;
  }
  plat::web::DoneWithOpened(path);
  if (app.Ended() || !Loaded()) return;
  if (given_) given_->SetEnabled(true);
  if (!id.empty()) ShowCaves(id);
}

void frmMain::ShowCavesCaption() {
  auto* l = dynamic_cast<plat::CommandButton*>(Find("lblCaves"));
  if (!l) return;
  // A long pack name is cut to the face, ending in an ellipsis.
  const plat::FontSpec font = l->Font();
  const int room = l->Bounds().w - 2 * theme::kFaceRim - 8;
  std::string name = CavesInUseName();
  auto text = [&name] { return "Caves: " + name; };
  if (plat::TextWidth(text(), font) > room) {
    while (!name.empty() && plat::TextWidth(text() + "...", font) > room) {
      name.pop_back();
      while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
      if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
    }
    name += "...";
  }
  l->SetCaption(text());
}

void frmMain::imgButton_Click(int index) {
  // A click that reaches the menu while it hands over to the game (in the
  // message pump below) belongs to a menu that is going away.
  if (StartingGame != 0) return;
  plat::App& app = plat::App::Get();
  Step([] { ButtonSound(); });
  switch (index) {
    case 0: StartGame(); break;
    case 1: Step([&] { ShowOverMenu(app.Load<frmOptions>()); }); break;
    case 2: Step([&] { ShowOverMenu(app.Load<frmHighScores>()); }); break;
    case 3: Step([&] { ShowOverMenu(app.Load<frmHelp>()); }); break;
    case 4: Step([&] { ShowOverMenu(app.Load<frmCredits>()); }); break;
    case 5: Step([&] { Unload(); }); break;
    default: break;
  }
}

void frmMain::StartGame() {
  plat::App& app = plat::App::Get();
  Step([&] { StartingGame = -1; });
  Step([&] { SetHourglass(true); });
  Step([&] { app.Load<frmLoading>().Show(); });
  Step([&] { app.DoEvents(); });
  Step([&] { Unload(); });
  Step([] { quarrow::ShowGameWindow(); });
  StartingGame = 0;
}

void frmMain::ShowCaves(const std::string& select) {
  if (StartingGame != 0 || !Loaded()) return;
  plat::App& app = plat::App::Get();
  auto outcome = std::make_shared<CavesOutcome>();
  app.Load<frmCaves>(outcome, select).ShowModal();
  if (app.Ended() || !Loaded()) return;
  ShowCavesCaption();
  switch (outcome->what) {
    case CavesOutcome::What::Nothing: break;
    case CavesOutcome::What::Play: StartGame(); break;
    case CavesOutcome::What::Edit:
    case CavesOutcome::What::NewPack: {
      // The editor takes the menu's place, as a game does, and brings the
      // menu and the Caves screen back when it closes.
      EditorDoor& door = Editor();
      quarrow::MuSol().StopMusic();
      std::string error = "This copy of the game has no cave editor.";
      StartingGame = -1;
      Unload();
      StartingGame = 0;
      bool opened = false;
      if (outcome->what == CavesOutcome::What::Edit && door.editPack) opened = door.editPack(outcome->id, 1, &error);
      if (outcome->what == CavesOutcome::What::NewPack && door.newPack)
        opened = door.newPack(outcome->id, outcome->author, &error);
      if (!opened && !app.Ended()) {
        app.MessageBox(error, "Quarrow");
        ReturnToCaves(outcome->id);
      }
      break;
    }
  }
}

void frmMain::ShowCavesSoon(const std::string& select) {
  soonSelect_ = select;
  soon_ = std::make_unique<plat::Timer>(this, 1, true, [this] {
    soon_->SetEnabled(false);
    ShowCaves(soonSelect_);
  });
}

void frmMain::OnKeyDown(plat::Key k) {
  if (k == plat::Key::C && StartingGame == 0) {
    ButtonSound();
    ShowCaves();
  }
}

void frmMain::OnUnload() {
  if (StartingGame != 0) return;
  quarrow::MuSol().StopMusic();
  quarrow::MuSol().CleanupAudio();
  plat::App::Get().End();
}

EditorDoor& Editor() {
  static EditorDoor door;
  return door;
}

void ReturnToCaves(const std::string& pack) {
  // The editor had the game's hooks for its tries; the menu's come back.
  InstallScreens();
  auto& menu = plat::App::Get().Load<frmMain>();
  menu.Show();
  if (menu.Loaded()) menu.ShowCavesSoon(pack);
}

}  // namespace frontend
