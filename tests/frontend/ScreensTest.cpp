// The front end's screens under the manual clock, driven by scripted clicks
// and keys, judged by what the player sees and what ends up in the files.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/MuSol.h"
#include "audio/MuSolVar.h"
#include "frontend/Settings.h"
#include "game/GameState.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/sound/Sound.h"
#include "play/Screens.h"
#include "play/Version.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

// The options write the chosen word of each pair in one colour and the
// other in another.
constexpr plat::Color kOn = plat::theme::kChosen, kOff = plat::theme::kNotChosen;

class ScreensTest : public FrontEndTest {
 protected:
  plat::Form& ShowMenu() {
    auto& menu = app().Load<frontend::frmMain>();
    menu.Show();
    return menu;
  }
  plat::Color Fore(const std::string& form, const std::string& name, int index) {
    auto* l = Control<plat::Label>(form, name, index);
    return l ? l->ForeColor() : plat::Color{1, 2, 3};
  }
  std::string Caption(const std::string& form, const std::string& name, int index = -1) {
    auto* l = Control<plat::Label>(form, name, index);
    return l ? l->Caption() : "<no label>";
  }
  // Where a label's text lies on its form, in client pixels: the columns
  // that change when the label is hidden. {-1, -1} when none do.
  std::pair<int, int> TextColumns(plat::Form& f, const std::string& name) {
    auto* l = dynamic_cast<plat::Label*>(f.Find(name));
    if (!l) return {-1, -1};
    f.Invalidate();
    f.Render();
    const plat::Surface with = f.Canvas().Copy();
    l->SetVisible(false);
    f.Invalidate();
    f.Render();
    const plat::Surface& without = f.Canvas();
    l->SetVisible(true);
    const int k = f.Scale();
    int first = -1, last = -1;
    for (int y = 0; y < with.Height(); ++y)
      for (int x = 0; x < with.Width(); ++x)
        if (!(with.Pixel(x, y) == without.Pixel(x, y))) {
          if (first < 0 || x / k < first) first = x / k;
          last = std::max(last, x / k);
        }
    return {first, last};
  }
};

std::vector<int16_t> Slots(std::initializer_list<int16_t> s) { return s; }

// The options, the table and the credits are smaller than the menu: the menu
// stays as it is below each of them, as below the Caves screen, and is
// there whole when it closes.
TEST_F(ScreensTest, TheMenuStaysWholeUnderItsScreens) {
  ShowMenu();
  const char* screens[5] = {nullptr, "frmOptions", "frmHighScores", "frmHelp", "frmCredits"};
  std::vector<std::string> shownUnder, shownAfter;
  auto shown = [this, &screens](std::vector<std::string>& into, int screen) {
    int n = 0;
    for (int b = 0; b < 6; ++b)
      if (auto* button = Control<plat::CommandButton>("frmMain", "imgButton", b); button && button->Visible()) ++n;
    into.push_back(std::string(screens[screen]) + ": " + std::to_string(n));
  };
  for (int i = 1; i <= 4; ++i) {
    const int64_t t = i * 100;
    script.Click(t, "frmMain", "imgButton", i);
    At(t + 20, [&, i] { shown(shownUnder, i); });
    script.Click(t + 40, screens[i], "imgButton", 5);
    At(t + 60, [&, i] { shown(shownAfter, i); });
  }
  app().RunFor(500);
  EXPECT_EQ(shownUnder, (std::vector<std::string>{"frmOptions: 6", "frmHighScores: 6", "frmHelp: 6", "frmCredits: 6"}));
  EXPECT_EQ(shownAfter, (std::vector<std::string>{"frmOptions: 6", "frmHighScores: 6", "frmHelp: 6", "frmCredits: 6"}));
}

// An empty table says so in its list, in the list's own font; a table with a
// record shows the record alone.
TEST_F(ScreensTest, AnEmptyTableSaysNoScoresYet) {
  for (bool empty : {true, false}) {
    app().Reset();
    WriteData("1.sco", empty ? "" : "980,\"7 - Deep Hall\",\"ABC\"\r\n");
    auto& table = app().Load<frontend::frmHighScores>();
    table.Show();
    table.Render();
    auto* grid = Control<plat::Grid>("frmHighScores", "Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->EmptyText(), "No scores yet");
    EXPECT_EQ(grid->RowCount(), empty ? 0u : 1u);
    // The words stand in the middle of the list, where no row is when
    // there is one record (it is at the top).
    const plat::Rect g = grid->FormBounds();
    const plat::Rect middle{g.x + 4, g.y + g.h / 3, g.w - 8, g.h / 3};
    int light = 0;
    for (int y = middle.y; y < middle.y + middle.h; ++y)
      for (int x = middle.x; x < middle.x + middle.w; ++x)
        if (table.Canvas().Pixel(x, y).r > 100) ++light;
    EXPECT_EQ(light > 20, empty) << light;
    EXPECT_EQ(light == 0, !empty) << light;
  }
}

TEST_F(ScreensTest, StartUpPictureThreeSecondsThenMenu) {
  WriteData("settings.txt", "1,1,2\r\n");
  app().Load<frontend::frmSplash>().Show();
  app().RunFor(2999);
  EXPECT_NE(app().Find("frmSplash"), nullptr);
  EXPECT_EQ(app().Find("frmMain"), nullptr);
  EXPECT_EQ(MuSolVar::MusicOn, 0);  // the settings are read when the picture goes
  app().RunFor(1);
  EXPECT_EQ(app().Find("frmSplash"), nullptr);
  plat::Form* menu = app().Find("frmMain");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Visible());
  EXPECT_EQ(menu->Caption(), quarrow::ProgramCaption());
  EXPECT_EQ(MuSolVar::MusicOn, -1);
  EXPECT_EQ(MuSolVar::SoundOn, -1);
  EXPECT_EQ(MuSolVar::Difficulty, 2);
  EXPECT_EQ(quarrow::MuSol().TrackFiles(),
            (std::vector<std::string>{"theme.mid", "buttonroll.wav", "buttonpress.wav"}));
  EXPECT_EQ(quarrow::MuSol().Played(), Slots({0}));  // the title music
  for (const auto& m : messages) ADD_FAILURE() << "message box: " << m.text;
}

TEST_F(ScreensTest, TheMenuIsSilentWithMusicOff) {
  MuSolVar::SoundOn = -1;
  ShowMenu();
  EXPECT_TRUE(quarrow::MuSol().Played().empty());
}

TEST_F(ScreensTest, EveryMenuButtonOpensItsScreenOverTheMenu) {
  MuSolVar::MusicOn = -1;
  MuSolVar::SoundOn = -1;
  ShowMenu();
  const char* screens[5] = {nullptr, "frmOptions", "frmHighScores", "frmHelp", "frmCredits"};
  std::vector<std::string> seen;
  for (int i = 1; i <= 4; ++i) {
    const int64_t t = i * 100;
    script.Click(t, "frmMain", "imgButton", i);
    At(t + 20, [&] {
      for (const char* s : {"frmOptions", "frmHighScores", "frmHelp", "frmCredits"})
        if (app().Find(s)) seen.push_back(s);
    });
    // The menu underneath takes no clicks while a screen is open: not even Exit.
    script.Click(t + 30, "frmMain", "imgButton", 5);
    script.Click(t + 40, screens[i], "imgButton", 5);
  }
  app().RunFor(600);
  EXPECT_EQ(seen, (std::vector<std::string>{"frmOptions", "frmHighScores", "frmHelp", "frmCredits"}));
  EXPECT_FALSE(app().Ended());
  ASSERT_NE(app().Find("frmMain"), nullptr);
  // Title music once; a press to open and a press to close each screen; the
  // music was never started again.
  EXPECT_EQ(quarrow::MuSol().Played(), Slots({0, 2, 2, 2, 2, 2, 2, 2, 2}));
}

TEST_F(ScreensTest, ExitButtonAndCloseBoxBothEndTheProgram) {
  for (bool closeBox : {false, true}) {
    app().Reset();
    ShowMenu();
    if (closeBox) script.Close(app().NowMs() + 10, "frmMain");
    else script.Click(app().NowMs() + 10, "frmMain", "imgButton", 5);
    app().RunFor(50);
    EXPECT_TRUE(app().Ended()) << closeBox;
    EXPECT_FALSE(quarrow::MuSol().Ready()) << closeBox;
  }
}

// Without a sound device the menu says so once, with the reason on a second
// line; the games and the menus after it play in silence without a word.
TEST_F(ScreensTest, WithoutASoundDeviceTheGameSaysSoOnce) {
  WriteData("m1.lvl", FixtureLevel("Fixture Hall", 300, 300));
  plat::SoundDevice::Close();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ShowMenu();
  app().RunFor(50);
  for (int game = 0; game < 2; ++game) {
    const int64_t t = app().NowMs();
    script.Click(t + 10, "frmMain", "imgButton", 0);
    script.Close(t + 500, "frmGame");
    app().RunUntil([&] { return app().NowMs() > t + 500 && app().Find("frmMain") && !app().Find("frmGame"); }, 5000);
    EXPECT_NE(app().Find("frmMain"), nullptr) << game;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Could not initialize DirectMusic.\nNo sound device was found.");
  EXPECT_EQ(messages[0].title, "DirectMusic Initialization Failure");
  EXPECT_FALSE(quarrow::MuSol().Ready());
}

TEST_F(ScreensTest, OptionsAreSavedByTheScreensButton) {
  WriteData("settings.txt", "0,1,0\r\n");
  frontend::LoadSettings();
  ShowMenu();
  script.Click(10, "frmMain", "imgButton", 1);
  script.Click(20, "frmOptions", "Label1", 0);  // music on: starts at once
  script.Click(30, "frmOptions", "Label1", 3);  // sound off
  script.Click(40, "frmOptions", "optDifficulty", 2);
  script.Click(50, "frmOptions", "imgButton", 5);  // silent now
  app().RunFor(100);
  EXPECT_EQ(app().Find("frmOptions"), nullptr);
  EXPECT_EQ(ReadData("settings.txt"), "1,0,2\r\n");
  EXPECT_EQ(quarrow::MuSol().Played(), Slots({2, 0}));
  EXPECT_EQ(MuSolVar::MusicOn, -1);
  EXPECT_EQ(MuSolVar::SoundOn, 0);
  EXPECT_EQ(MuSolVar::Difficulty, 2);
}

TEST_F(ScreensTest, OptionsShowTheFileAndFollowEveryClick) {
  WriteData("settings.txt", "1,0,2\r\n");
  auto& options = app().Load<frontend::frmOptions>();
  options.Show();
  EXPECT_EQ(options.Offset().y, plat::Twips(500));  // placed lower than centred
  EXPECT_EQ(Fore("frmOptions", "Label1", 0), kOn);
  EXPECT_EQ(Fore("frmOptions", "Label1", 1), kOff);
  EXPECT_EQ(Fore("frmOptions", "Label1", 2), kOff);
  EXPECT_EQ(Fore("frmOptions", "Label1", 3), kOn);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Control<plat::OptionButton>("frmOptions", "optDifficulty", i)->Value(), i == 2) << i;

  script.Click(10, "frmOptions", "Label1", 1);
  script.Click(20, "frmOptions", "Label1", 2);
  script.Click(30, "frmOptions", "optDifficulty", 0);
  app().RunFor(40);
  EXPECT_EQ(Fore("frmOptions", "Label1", 0), kOff);
  EXPECT_EQ(Fore("frmOptions", "Label1", 1), kOn);
  EXPECT_EQ(Fore("frmOptions", "Label1", 2), kOn);
  EXPECT_EQ(Fore("frmOptions", "Label1", 3), kOff);
  EXPECT_EQ(MuSolVar::MusicOn, 0);
  EXPECT_EQ(MuSolVar::SoundOn, -1);
  EXPECT_EQ(MuSolVar::Difficulty, 0);
  EXPECT_EQ(ReadData("settings.txt"), "1,0,2\r\n");  // nothing written before the button

  // Closed any other way, nothing is written.
  script.Close(50, "frmOptions");
  app().RunFor(20);
  EXPECT_EQ(app().Find("frmOptions"), nullptr);
  EXPECT_EQ(ReadData("settings.txt"), "1,0,2\r\n");
}

// A difficulty the screen cannot show is read as the one it shows, "Normal",
// so that the game plays what the player sees; the button then writes it.
TEST_F(ScreensTest, ADifficultyOutsideTheRangeIsReadAsNormal) {
  WriteData("settings.txt", "0,0,7\r\n");
  app().Load<frontend::frmOptions>().Show();
  EXPECT_TRUE(Control<plat::OptionButton>("frmOptions", "optDifficulty", 1)->Value());
  EXPECT_EQ(MuSolVar::Difficulty, 1);
  script.Click(10, "frmOptions", "imgButton", 5);
  app().RunFor(20);
  EXPECT_EQ(ReadData("settings.txt"), "0,0,1\r\n");
}

TEST_F(ScreensTest, MissingSettingsMadeByOptionsButton) {
  MuSolVar::MusicOn = -1;
  app().Load<frontend::frmOptions>().Show();
  EXPECT_EQ(Fore("frmOptions", "Label1", 0), kOn);
  script.Click(10, "frmOptions", "imgButton", 5);
  app().RunFor(20);
  EXPECT_EQ(ReadData("settings.txt"), "1,0,0\r\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(ScreensTest, ASettingsFileThatCannotBeWrittenIsToldOnce) {
  app().Load<frontend::frmOptions>().Show();
  std::filesystem::remove_all(Base() / "data");
  script.Click(10, "frmOptions", "imgButton", 5);
  app().RunFor(20);
  EXPECT_EQ(app().Find("frmOptions"), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("data/settings.txt"), std::string::npos) << messages[0].text;
}

TEST_F(ScreensTest, TableShowsAllRecordsInOrderAndScrolls) {
  std::string file = "980,\"7 - Deep Hall\",\"ABC\"\r\nthis line is no record\r\n";
  for (int i = 0; i < 30; ++i) file += std::to_string(i) + ",\"1 - A\",\"X\"\r\n";
  WriteData("1.sco", file);
  auto& table = app().Load<frontend::frmHighScores>();
  table.Show();
  EXPECT_EQ(table.Offset().y, -plat::Twips(500));  // placed higher than centred
  auto* grid = Control<plat::Grid>("frmHighScores", "Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->RowCount(), 31u);
  EXPECT_EQ(grid->Row(0), "980          Level: 7 - Deep Hall       Player: ABC");
  EXPECT_EQ(grid->Row(30), "29          Level: 1 - A       Player: X");
  ASSERT_LT(grid->VisibleRows(), 31);
  grid->Wheel(-100);
  EXPECT_EQ(grid->TopRow(), 31 - grid->VisibleRows());  // the last row can be reached
  EXPECT_EQ(Caption("frmHighScores", "Label2", 2), "High Scores");
}

TEST_F(ScreensTest, AnEmptyOrMissingFileGivesAnEmptyTable) {
  app().Load<frontend::frmHighScores>().Show();
  EXPECT_EQ(Control<plat::Grid>("frmHighScores", "Grid")->RowCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ScreensTest, LoadingWindowComesAndGoesByGameHooks) {
  quarrow::Screens().showLoading();
  EXPECT_EQ(Caption("frmLoading", "Label1"), "Loading...");
  quarrow::Screens().unloadLoading();
  EXPECT_EQ(app().Find("frmLoading"), nullptr);
}

TEST_F(ScreensTest, HelpHoldsEveryTextAtItsPlace) {
  app().Load<frontend::frmHelp>().Show();
  auto* rogue = Control<plat::Label>("frmHelp", "Label3", 14);
  ASSERT_NE(rogue, nullptr);
  EXPECT_EQ(rogue->Bounds(), plat::TwipsRect(8760, 1470, 3105, 3135));
  EXPECT_EQ(rogue->Caption().rfind("Rogue - Tamrek is not the only greedy creature looking for riches in Quarrow.", 0), 0u);
  EXPECT_EQ(Caption("frmHelp", "Label2", 4), "Another Bad Thing");
  EXPECT_EQ(Fore("frmHelp", "Label2", 4), plat::theme::kHeading);
  EXPECT_EQ(Caption("frmHelp", "Label3", 7), "Amethyst ");
  EXPECT_EQ(Fore("frmHelp", "Label3", 7), plat::theme::kText);
  for (int i = 0; i <= 18; ++i) EXPECT_NE(Control<plat::Label>("frmHelp", "Label3", i), nullptr) << i;
  EXPECT_EQ(Control<plat::Image>("frmHelp", "Image5", 0)->Bounds(), plat::TwipsRect(4140, 5340, 540, 540));
  EXPECT_EQ(Control<plat::Image>("frmHelp", "Image5", 8)->Bounds(), plat::TwipsRect(8160, 5280, 480, 480));
  for (int i = 0; i <= 8; ++i) EXPECT_FALSE(Control<plat::Image>("frmHelp", "Image5", i)->Picture().Empty()) << i;
  EXPECT_TRUE(messages.empty());
}

TEST_F(ScreensTest, AMissingPictureIsToldOnceAndTheScreenGoesOn) {
  std::filesystem::remove(Base() / "gfx");
  std::filesystem::create_directory(Base() / "gfx");
  app().Load<frontend::frmHelp>().Show();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("gfx/key_up.bmp"), std::string::npos);
  EXPECT_NE(messages[0].text.find("gfx/troll_dn_1.bmp"), std::string::npos);
  EXPECT_EQ(Caption("frmHelp", "Label2", 0), "Controlling Tamrek");
  script.Click(10, "frmHelp", "imgButton", 5);  // no picture, still a button
  app().RunFor(20);
  EXPECT_EQ(app().Find("frmHelp"), nullptr);
  app().Load<frontend::frmHelp>().Show();
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ScreensTest, CreditsNameTheGameAndFitTheirTunes) {
  app().Load<frontend::frmCredits>().Show();
  EXPECT_EQ(Caption("frmCredits", "lblBla"), "Quarrow created by: ");
  EXPECT_NE(Caption("frmCredits", "Label5").find("Quarrow team"), std::string::npos);
  EXPECT_NE(Caption("frmCredits", "Label6").find("Title"), std::string::npos);
  const plat::FontSpec font{9.75, false, false};
  EXPECT_LE(plat::TextWidth(Caption("frmCredits", "Label6"), font), plat::Twips(4965));
  EXPECT_LE(plat::TextWidth(Caption("frmCredits", "Label7"), font), 2 * plat::Twips(4620));
  // Narrower room takes a shorter wording, never a cut one.
  const std::string wide = frontend::LevelTunesLine(100000);
  const std::string narrow = frontend::LevelTunesLine(10);
  EXPECT_LE(narrow.size(), wide.size());
  EXPECT_EQ(narrow.rfind("In the caves: ", 0), 0u);
}

// Texts keep off the edges of what they are written on: the credits' last
// lines off the panel's wooden edge, the menu's "Made by" line off its box's.
TEST_F(ScreensTest, TextsKeepOffTheEdgesTheyStandOn) {
  auto& credits = app().Load<frontend::frmCredits>();
  credits.Show();
  for (const char* name : {"Label6", "Label7"}) {
    const auto [first, last] = TextColumns(credits, name);
    EXPECT_GE(first, 16) << name;
    EXPECT_LE(last, credits.ClientWidth() - 17) << name;
  }
  credits.Unload();
  auto& menu = ShowMenu();
  const auto [first, last] = TextColumns(menu, "Label1");
  EXPECT_GE(first, 0);
  EXPECT_LE(last, menu.ClientWidth() - 10);
}

// The tunes are the build's own work (ours, or our arrangements of old ones):
// the credit line says so in every width, and names whose tunes they are
// where it has the room.
TEST_F(ScreensTest, TheCaveTunesCreditTellsWhoseTheyAre) {
  app().Load<frontend::frmCredits>().Show();
  const std::string shown = Caption("frmCredits", "Label7");
  for (const char* name : {"Grieg", "Pachelbel", "folk tunes", "our own"})
    EXPECT_NE(shown.find(name), std::string::npos) << name << " in: " << shown;
  for (int width : {10, 200, plat::Twips(5115), 100000}) {
    const std::string line = frontend::LevelTunesLine(width);
    EXPECT_EQ(line.find("various"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace frontend_test
