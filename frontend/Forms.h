// The screens of the front end. Each is created when shown and destroyed
// when unloaded; code that needs one again looks it up through the App.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/CaveList.h"
#include "frontend/DesktopFiles.h"
#include "frontend/Ui.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace frontend {

// The program's window is made for its largest main screen, the start-up
// picture (the menu, the game and the editor are a little smaller).
inline constexpr int kWindowWidth = plat::Twips(11970), kWindowHeight = plat::Twips(8970);

// The start-up picture: three seconds, then the settings and the menu.
class frmSplash : public plat::Form {
 public:
  frmSplash();

 protected:
  void OnLoad() override;
  // It has no close box; should its window go all the same, the menu comes now.
  void OnCloseRequest() override { Timer1_Tick(); }

 private:
  void Timer1_Tick();
  plat::Timer Timer1;
};

// What the Caves screen leaves the menu to do once it has closed.
struct CavesOutcome {
  enum class What { Nothing, Play, Edit, NewPack } what = What::Nothing;
  std::string id;      // the pack; empty: the shipped caves (Play)
  std::string author;  // of a new pack
};

// The main menu: six buttons, the caves they play, and the title music.
class frmMain : public plat::Form {
 public:
  frmMain();
  // -1 only while the menu hands over to the game window or the cave editor
  int16_t StartingGame = 0;

  void imgButton_Click(int index);
  // The Caves screen, modal; then what was chosen on it. select: the pack
  // whose row is chosen when it opens (the caves in use when empty).
  void ShowCaves(const std::string& select = {});
  // The same, as soon as the menu's own loop runs (the editor closing).
  void ShowCavesSoon(const std::string& select);
  // In a browser: a file the player gave the page (a replay to watch, a cave
  // pack to add) is opened as the desktop opens one, once nothing is over
  // the menu. Polled by a timer; callable by tests.
  void OpenGiven();

 protected:
  void OnLoad() override;
  void OnUnload() override;
  // C opens the Caves screen.
  void OnKeyDown(plat::Key k) override;

 private:
  void StartGame();
  void ShowCavesCaption();
  std::unique_ptr<plat::Timer> soon_;
  std::string soonSelect_;
  std::unique_ptr<plat::Timer> given_;
};

// The caves to play: the shipped ones and every pack of the player's, with
// the ways to make, change and find packs.
class frmCaves : public plat::Form {
 public:
  frmCaves(std::shared_ptr<CavesOutcome> outcome, std::string select);
  // 0 Play, 1 New pack, 2 Edit, 3 Open folder, 4 Close.
  void imgButton_Click(int index);
  // Enter or a double click on a row: those caves are played.
  void Choose(int row);
  int Selected() const;
  const std::vector<CaveEntry>& Entries() const { return entries_; }
  // Whether every row has been read (the list is filled in as it is read).
  bool Filled() const { return next_ >= entries_.size(); }
  // How long the screen reads packs at a time, on the loop's clock, before it
  // lets the loop paint and take input: at least one pack each time.
  static inline int fillStepMs = 30;
  // How soon after a step the next one comes (0: at the loop's next turn).
  static inline int fillTickMs = 0;

 protected:
  void OnLoad() override;

 private:
  void ShowDetail(int row);
  void Close(CavesOutcome::What what, const std::string& id, const std::string& author = {});
  // Reads the packs not read yet for a step's time, and shows them.
  void FillSome();
  void ShowRows();
  std::shared_ptr<CavesOutcome> outcome_;
  std::string select_;
  std::vector<CaveEntry> entries_;
  size_t unlisted_ = 0;  // packs of the folder left out of the list
  size_t next_ = 0;      // the first row not read yet
  AssetsSeen assets_;
  std::unique_ptr<plat::Timer> filler_;
};

// "Loading..." while a level is prepared; above every other window.
class frmLoading : public plat::Form {
 public:
  frmLoading();

 protected:
  void OnLoad() override;
  void OnUnload() override { SetHourglass(false); }
};

// Music, sound effects and difficulty.
class frmOptions : public plat::Form {
 public:
  frmOptions();

  void Label1_Click(int index);
  void optDifficulty_Click(int index);
  void imgButton_Click(int index);

 protected:
  void OnLoad() override;
  void OnActivate() override;

 private:
  void ColourPair(int on, int off, bool isOn);
  bool activated_ = false;
  bool loading_ = false;
};

// Every finished game the player kept, in the order they were played.
class frmHighScores : public plat::Form {
 public:
  frmHighScores();
  void LoadHighScores();
  // Plays the game of a row again, if it was kept as a replay.
  void Watch(int row);

 protected:
  void OnLoad() override;
  void OnUnload() override;
  void OnActivate() override;

 private:
  bool activated_ = false;
  std::vector<std::string> replays_;  // the replay file of each row, or empty
};

// The end of every game: initials for the high-score list.
class frmInitials : public plat::Form {
 public:
  frmInitials();
  void Label1_Click(int index);

 protected:
  void OnLoad() override;
  // There is no close box, but the platform may offer a shortcut: that is "Cancel".
  void OnCloseRequest() override { Label1_Click(1); }
  // A key or pad button that went down before the prompt was on the screen
  // was pressed at the game (Esc as a troll took the last life): it does
  // nothing here, nor do its repeats, as a key held into the prompt does not.
  bool OnAnyKey(plat::Key k, bool alt, bool repeat) override;
  bool OnPadButton(plat::Key pad) override;

 private:
  bool SaveHighScore();
  bool busy_ = false;
  // Whatever the message loop hands the prompt before its first round is
  // over was waiting when the prompt appeared: pressed before it. The round
  // ends with this timer's tick.
  std::unique_ptr<plat::Timer> shown_;
  bool onScreen_ = false;
  std::vector<plat::Key> early_;  // keys pressed before, until they are pressed again
};

// Rules and controls; also the pause on F1.
class frmHelp : public plat::Form {
 public:
  frmHelp();

 protected:
  void OnLoad() override;
  // P and Pause end the pause they began, and so do the player's help key
  // (before the focus order sees it: it may be an arrow or Tab) and pad button.
  bool OnAnyKey(plat::Key k, bool alt, bool repeat) override;
  void OnKeyDown(plat::Key k) override;
  bool OnPadButton(plat::Key pad) override;
};

// "Leave this game?", asked by Esc during play; *leave tells the answer.
class frmLeave : public plat::Form {
 public:
  explicit frmLeave(std::shared_ptr<bool> leave);

 protected:
  void OnLoad() override;
  // The player's leave key pressed again goes back, whatever key it is (Enter
  // and Space too, which would otherwise answer the focused "Yes").
  bool OnAnyKey(plat::Key k, bool alt, bool repeat) override;
  void OnKeyDown(plat::Key k) override;
  // The player's leave button pressed again goes back, as its key does:
  // South and Start too.
  bool OnPadButton(plat::Key pad) override;
  // Closed any other way, the game goes on.
  void OnCloseRequest() override { Answer(false); }

 private:
  void Answer(bool leave);
  std::shared_ptr<bool> leave_;
};

// Who made the game and its music.
class frmCredits : public plat::Form {
 public:
  frmCredits();

 protected:
  void OnLoad() override;
};

// "Add this cave pack to your caves?", asked when a pack is opened from the
// desktop; *yes tells the answer.
class frmAddPack : public plat::Form {
 public:
  frmAddPack(PackToAdd add, std::shared_ptr<bool> yes);
  void Label1_Click(int index);  // 0 Add, 1 Cancel

 protected:
  void OnLoad() override;
  void OnCloseRequest() override { Label1_Click(1); }

 private:
  PackToAdd add_;
  std::shared_ptr<bool> yes_;
};

// Plugs the screens above into the hooks the game window calls.
void InstallScreens();

// The lines of the credits screen that name the tunes, fitted to their labels.
std::string TitleTuneLine();
std::string LevelTunesLine(int maxWidthPx);

}  // namespace frontend
