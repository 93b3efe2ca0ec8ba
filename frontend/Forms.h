// The screens of the front end. Each is created when shown and destroyed
// when unloaded; code that needs one again looks it up through the App.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Ui.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace frontend {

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

// The main menu: six picture buttons and the title music.
class frmMain : public plat::Form {
 public:
  frmMain();
  int16_t StartingGame = 0;  // -1 only while button 0 hands over to the game window

  void imgButton_Click(int index);

 protected:
  void OnLoad() override;
  void OnUnload() override;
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

 private:
  bool SaveHighScore();
  bool busy_ = false;
};

// Rules and controls; also the pause on F1.
class frmHelp : public plat::Form {
 public:
  frmHelp();

 protected:
  void OnLoad() override;
  // P and Pause end the pause they began.
  void OnKeyDown(plat::Key k) override;
};

// "Leave this game?", asked by Esc during play; *leave tells the answer.
class frmLeave : public plat::Form {
 public:
  explicit frmLeave(std::shared_ptr<bool> leave);

 protected:
  void OnLoad() override;
  void OnKeyDown(plat::Key k) override;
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

// Plugs the screens above into the hooks the game window calls.
void InstallScreens();

// The lines of the credits screen that name the tunes, fitted to their labels.
std::string TitleTuneLine();
std::string LevelTunesLine(int maxWidthPx);

}  // namespace frontend
