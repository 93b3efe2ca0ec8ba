// The Caves screen under the manual clock: what it lists, playing a row by
// keys, mouse and pad, the choice kept for the next start, broken packs,
// "New Pack", "Edit" and "Open Folder", and the menu's plate that leads there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "frontend/CaveList.h"
#include "frontend/EditorDoor.h"
#include "frontend/Options.h"
#include "game/GameState.h"
#include "game/packs/CavePack.h"
#include "platform/system/Launch.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

namespace fs = std::filesystem;

class CavesScreenTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    caves = Base() / "home" / "caves";
    savedDoor = frontend::Editor();
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    frontend::Editor() = savedDoor;
    quarrow::packs::ActiveCaves() = quarrow::packs::CaveSet{};
    frontend::CavesChoice().clear();
    setenv("PATH", savedPath.c_str(), 1);
    FrontEndTest::TearDown();
  }
  void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // alpha: two caves, a name and an author, two scores; beta: cave 2 missing.
  void TwoPacks() {
    Write(caves / "alpha/m1.lvl", FixtureLevel("Alpha One", 300, 300));
    Write(caves / "alpha/m2.lvl", FixtureLevel("Alpha Two", 300, 300));
    Write(caves / "alpha/pack.txt", "Deep Delving\nAnn\n");
    Write(caves / "alpha/1.sco", "120,\"1 - Alpha One\",\"ANN\"\r\n300,\"2 - Alpha Two\",\"BOB\"\r\n");
    Write(caves / "beta/m1.lvl", FixtureLevel("Beta One", 300, 300));
    Write(caves / "beta/m3.lvl", FixtureLevel("Beta Three", 300, 300));
    Write(caves / "stray.txt", "no pack");
    fs::create_directories(caves / ".adding-1-x");
    WriteData("m1.lvl", FixtureLevel("Shipped One", 300, 300));
    WriteData("1.sco", "50,\"1 - Shipped One\",\"CY\"\r\n");
  }
  frontend::frmMain& Menu() {
    auto& menu = app().Load<frontend::frmMain>();
    menu.Show();
    return menu;
  }
  void Key(int64_t ms, plat::Key k) {
    script.KeyDown(ms, k);
    script.KeyUp(ms + 2, k);
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    if (auto* grid = Control<plat::Grid>("frmCaves", "Grid"))
      for (size_t i = 0; i < grid->RowCount(); ++i) rows.push_back(grid->Row(i));
    return rows;
  }
  std::string Caption(const std::string& form, const std::string& name, int index = -1) {
    if (auto* b = Control<plat::CommandButton>(form, name, index)) return b->Caption();
    auto* l = Control<plat::Label>(form, name, index);
    return l ? l->Caption() : "<none>";
  }

  fs::path caves;
  frontend::EditorDoor savedDoor;
  std::string savedPath;
};

TEST_F(CavesScreenTest, ListsShippedCavesThenEveryPack) {
  TwoPacks();
  Menu();
  std::vector<std::string> rows;
  std::string detail;
  Key(10, plat::Key::C);
  At(20, [&] { rows = Rows(); });
  Key(30, plat::Key::Down);
  Key(40, plat::Key::Down);
  At(50, [&] { detail = Caption("frmCaves", "lblDetail"); });
  Key(60, plat::Key::Escape);
  app().RunFor(100);
  // The fields, with the blanks that line them up in columns read as one gap.
  std::vector<std::string> fields;
  for (const std::string& row : rows) {
    std::string plain;
    for (size_t i = 0; i < row.size();) {
      const size_t hair = row.compare(i, 3, "\xE2\x80\x8A") == 0 ? 3 : 0;
      if (row[i] == ' ' || hair) {
        size_t j = i;
        int blanks = 0;
        while (j < row.size() && (row[j] == ' ' || row.compare(j, 3, "\xE2\x80\x8A") == 0)) {
          blanks += row[j] == ' ' ? 1 : 0;
          j += row[j] == ' ' ? 1 : 3;
        }
        if (j < row.size()) plain += blanks > 1 || j - i > 1 ? " | " : " ";
        i = j;
      } else {
        plain += row[i++];
      }
    }
    fields.push_back(plain);
  }
  EXPECT_EQ(fields, (std::vector<std::string>{
                        "Quarrow's own caves by the Quarrow team | 50 caves | best 50",
                        "Deep Delving by Ann | 2 caves | best 300",
                        "beta | cannot be played: m2.lvl: the file is missing",
                    }));
  // The list centres its rows: all of one width, and each field starts where
  // the one above it does, they stand in columns.
  const plat::FontSpec font{8.25, false, false};
  ASSERT_EQ(rows.size(), 3u);
  for (const std::string& row : rows) EXPECT_NEAR(plat::TextWidth(row, font), plat::TextWidth(rows[0], font), 1) << row;
  auto startOf = [&](const std::string& row, const std::string& field) {
    return plat::TextWidth(row.substr(0, row.find(field)), font);
  };
  EXPECT_NEAR(startOf(rows[1], "2 caves"), startOf(rows[0], "50 caves"), 1);
  EXPECT_NEAR(startOf(rows[2], "cannot"), startOf(rows[0], "50 caves"), 1);
  EXPECT_NEAR(startOf(rows[1], "best 300"), startOf(rows[0], "best 50"), 1);
  EXPECT_EQ(detail, "This pack cannot be played. m2.lvl: the file is missing.");
  EXPECT_EQ(app().Find("frmCaves"), nullptr);
  EXPECT_NE(app().Find("frmMain"), nullptr);
  EXPECT_TRUE(messages.empty());
}

// A folder of more packs than the list holds: the list is cut by folder
// name and says so, and the pack the menu plays is listed all the same.
TEST_F(CavesScreenTest, AFolderOfTooManyPacksIsCutAndSaysSo) {
  WriteData("m1.lvl", FixtureLevel("Shipped One", 300, 300));
  const size_t total = frontend::kMaxListedPacks + 3;
  for (size_t i = 0; i < total; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "p%03zu", i);
    Write(caves / id / "m1.lvl", FixtureLevel("Cave of " + std::string(id), 300, 300));
  }
  const std::string last = "p" + std::to_string(total - 1);
  std::string problem;
  ASSERT_TRUE(frontend::UseCaves(last, &problem)) << problem;
  Menu();
  std::vector<std::string> rows;
  std::string detail;
  Key(10, plat::Key::C);
  At(20, [&] { rows = Rows(); });
  Key(30, plat::Key::Home);
  At(40, [&] { detail = Caption("frmCaves", "lblDetail"); });
  Key(50, plat::Key::Escape);
  app().RunFor(100);
  ASSERT_EQ(rows.size(), 1 + frontend::kMaxListedPacks + 1);
  EXPECT_EQ(rows[1].substr(0, 4), "p000");
  EXPECT_EQ(rows[frontend::kMaxListedPacks].substr(0, 4), "p199");
  EXPECT_EQ(rows.back().substr(0, 4), last);
  EXPECT_NE(detail.find("Only the first 200 of the 203 packs there are listed."), std::string::npos) << detail;
}

// The screen is there at once: each pack is listed by its folder's name and
// read row by row (what is read within a moment comes with the screen, the
// rest as the loop goes round), while the keys work.
TEST_F(CavesScreenTest, RowsAreFilledInAsTheyAreRead) {
  TwoPacks();
  Write(caves / "gamma/m1.lvl", FixtureLevel("Gamma One", 300, 300));
  const int step = frontend::frmCaves::fillStepMs, tick = frontend::frmCaves::fillTickMs;
  frontend::frmCaves::fillStepMs = 0;  // one pack a step
  frontend::frmCaves::fillTickMs = 5;
  Menu();
  std::vector<std::string> first, second, last;
  bool filledFirst = true, filledLast = false;
  std::string detail;
  Key(10, plat::Key::C);
  At(12, [&] {
    first = Rows();
    if (auto* screen = app().Find<frontend::frmCaves>("frmCaves")) filledFirst = screen->Filled();
  });
  Key(13, plat::Key::End);  // the keys work meanwhile
  At(17, [&] { second = Rows(); });
  At(40, [&] {
    last = Rows();
    detail = Caption("frmCaves", "lblDetail");
    if (auto* screen = app().Find<frontend::frmCaves>("frmCaves")) filledLast = screen->Filled();
  });
  Key(50, plat::Key::Escape);
  app().RunFor(80);
  frontend::frmCaves::fillStepMs = step;
  frontend::frmCaves::fillTickMs = tick;
  ASSERT_EQ(first.size(), 4u);
  EXPECT_FALSE(filledFirst);
  EXPECT_NE(first[1].find("Deep Delving by Ann"), std::string::npos) << first[1];
  EXPECT_NE(first[1].find("best 300"), std::string::npos) << first[1];
  EXPECT_EQ(first[2].substr(0, 4), "beta");
  EXPECT_NE(first[2].find("..."), std::string::npos) << first[2];
  EXPECT_EQ(first[3].substr(0, 5), "gamma");
  EXPECT_NE(second[2].find("cannot be played: m2.lvl: the file is missing"), std::string::npos) << second[2];
  EXPECT_NE(second[3].find("..."), std::string::npos) << second[3];
  EXPECT_TRUE(filledLast);
  EXPECT_NE(last[3].find("1 cave"), std::string::npos) << last[3];
  EXPECT_EQ(detail, "Pack folder: " + caves.string() + "/gamma/");
}

// The list reads the first lines of each cave: a title no screen can show
// lists the pack as one that cannot be played. A fault only the whole cave
// shows is found when the pack is played: the screen says why, stays, and
// the row says it from then on.
TEST_F(CavesScreenTest, HeadsListedCavesReadWholeWhenPlayed) {
  Write(caves / "nul/m1.lvl", FixtureLevel(std::string("Bad\0Title", 9), 300, 300));
  std::string body = FixtureLevel("Good Head", 300, 300);
  body.replace(body.find("Ale\r\n0,"), 6, "Ale\r\nx,");
  Write(caves / "tail/m1.lvl", body);
  Menu();
  std::vector<std::string> before, after;
  bool stillOpen = false;
  Key(10, plat::Key::C);
  At(20, [&] { before = Rows(); });
  Key(30, plat::Key::End);
  Key(40, plat::Key::Enter);
  At(50, [&] {
    after = Rows();
    stillOpen = app().Find("frmCaves") != nullptr;
  });
  Key(60, plat::Key::Escape);
  app().RunFor(100);
  ASSERT_EQ(before.size(), 3u);
  EXPECT_NE(before[1].find("cannot be played: m1.lvl: line 1: title: it holds a NU"), std::string::npos)
      << before[1];
  EXPECT_NE(before[2].find("1 cave"), std::string::npos) << before[2];
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The cave pack \"tail\" cannot be played.\nm1.lvl: line 49: ale row 1 column 1: 'x' is "
                              "not a number.");
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_NE(after[2].find("cannot be played: m1.lvl: line 49"), std::string::npos) << after[2];
  EXPECT_EQ(app().Find("frmGame"), nullptr);
  EXPECT_TRUE(quarrow::packs::ActiveCaves().Folder.empty());
}

// Enter on a row plays it as --caves does; the menu plays it from then on,
// also after the next start, and says so on its plate.
TEST_F(CavesScreenTest, EnterPlaysARowAndTheChoiceIsKept) {
  TwoPacks();
  Menu();
  EXPECT_EQ(Caption("frmMain", "lblCaves"), "Caves: Quarrow's own caves");
  Key(10, plat::Key::C);
  Key(20, plat::Key::Down);
  Key(30, plat::Key::Enter);
  app().RunFor(60);
  ASSERT_NE(app().Find("frmGame"), nullptr);
  EXPECT_EQ(app().Find("frmMain"), nullptr);
  EXPECT_EQ(quarrow::Game().LevelName, "Alpha One");
  EXPECT_NE(ReadData("options.txt").find("caves=alpha\r\n"), std::string::npos) << ReadData("options.txt");
  script.Close(100, "frmGame");
  app().RunFor(150);
  ASSERT_NE(app().Find("frmMain"), nullptr);
  EXPECT_EQ(Caption("frmMain", "lblCaves"), "Caves: Deep Delving");

  // The next start: the splash reads the options and the menu plays the pack.
  app().Reset();
  quarrow::packs::ActiveCaves() = quarrow::packs::CaveSet{};
  frontend::CavesChoice().clear();
  app().Load<frontend::frmSplash>().Show();
  app().RunFor(3100);
  ASSERT_NE(app().Find("frmMain"), nullptr);
  EXPECT_EQ(Caption("frmMain", "lblCaves"), "Caves: Deep Delving");
  script.Click(app().NowMs() + 10, "frmMain", "imgButton", 0);
  app().RunFor(50);
  EXPECT_EQ(quarrow::Game().LevelName, "Alpha One");
}

TEST_F(CavesScreenTest, ClicksOpenTheScreenAndADoubleClickPlays) {
  TwoPacks();
  Menu();
  script.Click(10, "frmMain", "lblCaves");
  // The list starts 30 pixels down: its first row, the shipped caves, twice in a moment.
  script.MouseClick(30, "frmCaves", 270, 38);
  script.MouseClick(40, "frmCaves", 270, 38);
  app().RunFor(100);
  ASSERT_NE(app().Find("frmGame"), nullptr);
  EXPECT_EQ(quarrow::Game().LevelName, "Shipped One");
  EXPECT_NE(ReadData("options.txt").find("fullscreen=0\r\n"), std::string::npos);
  EXPECT_EQ(ReadData("options.txt").find("caves="), std::string::npos);
}

TEST_F(CavesScreenTest, APadAloneChoosesAndPlays) {
  TwoPacks();
  Menu();
  script.PadAdded(0, 1);
  // The plate comes after the six buttons: up from "Start Game" reaches it.
  script.PadHold(1, plat::PadButton::DpadUp, 10, 20);
  script.PadHold(1, plat::PadButton::South, 30, 40);
  script.PadHold(1, plat::PadButton::DpadDown, 50, 60);
  script.PadHold(1, plat::PadButton::South, 70, 80);
  app().RunFor(120);
  ASSERT_NE(app().Find("frmGame"), nullptr);
  EXPECT_EQ(quarrow::Game().LevelName, "Alpha One");
}

TEST_F(CavesScreenTest, ABrokenPackSaysWhyAndIsNotPlayed) {
  TwoPacks();
  Menu();
  Key(10, plat::Key::C);
  Key(20, plat::Key::End);
  Key(30, plat::Key::Enter);
  bool stillOpen = false;
  At(40, [&] { stillOpen = app().Find("frmCaves") != nullptr; });
  Key(50, plat::Key::Escape);
  app().RunFor(80);
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The cave pack \"beta\" cannot be played.\nm2.lvl: the file is missing.");
  EXPECT_EQ(app().Find("frmGame"), nullptr);
  EXPECT_TRUE(quarrow::packs::ActiveCaves().Folder.empty());
}

// "New Pack" asks a name under the rule it states, and hands it with the
// author to the editor, which takes the menu's place.
TEST_F(CavesScreenTest, NewPackAsksANameAndOpensTheEditor) {
  std::vector<std::string> asked;
  frontend::Editor().newPack = [&](const std::string& id, const std::string& author, std::string*) {
    asked = {id, author};
    return true;
  };
  Menu();
  std::string rule;
  Key(10, plat::Key::C);
  script.Click(20, "frmCaves", "imgButton", 1);
  At(30, [&] { rule = Caption("frmPackName", "Label5"); });
  script.Type(40, "my pack");
  Key(50, plat::Key::Enter);  // refused: the box stays
  for (int i = 0; i < 7; ++i) script.KeyDown(60 + i, plat::Key::Backspace);
  script.Type(70, "my-pack");
  Key(80, plat::Key::Tab);
  script.Type(90, "Ann");
  Key(100, plat::Key::Enter);
  app().RunFor(150);
  EXPECT_NE(rule.find("letters, digits, - and _"), std::string::npos) << rule;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("\"my pack\" cannot be the name of a new pack"), std::string::npos);
  EXPECT_EQ(asked, (std::vector<std::string>{"my-pack", "Ann"}));
  EXPECT_EQ(app().Find("frmCaves"), nullptr);
  EXPECT_EQ(app().Find("frmMain"), nullptr);
  EXPECT_FALSE(app().Ended());
}

TEST_F(CavesScreenTest, EditOpensPacksNotShippedCaves) {
  TwoPacks();
  std::vector<std::string> asked;
  frontend::Editor().editPack = [&](const std::string& id, int cave, std::string*) {
    asked = {id, std::to_string(cave)};
    return true;
  };
  Menu();
  Key(10, plat::Key::C);
  script.Click(20, "frmCaves", "imgButton", 2);  // the shipped caves: refused
  // The click took the focus to "Edit": back to the list, the next row.
  for (int i = 0; i < 3; ++i) Key(30 + 3 * i, plat::Key::BackTab);
  Key(40, plat::Key::Down);
  script.Click(50, "frmCaves", "imgButton", 2);
  app().RunFor(90);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("stay as they are"), std::string::npos);
  EXPECT_EQ(asked, (std::vector<std::string>{"alpha", "1"}));
  EXPECT_EQ(app().Find("frmMain"), nullptr);
}

// The editor's closing brings the menu back with the Caves screen open on
// the pack it edited.
TEST_F(CavesScreenTest, ReturnToCavesOpensTheScreenOnThePack) {
  TwoPacks();
  frontend::ReturnToCaves("alpha");
  int selected = -1;
  At(10, [&] {
    if (auto* caves = app().Find<frontend::frmCaves>("frmCaves")) selected = caves->Selected();
  });
  Key(20, plat::Key::Escape);
  app().RunFor(50);
  EXPECT_EQ(selected, 1);
  EXPECT_NE(app().Find("frmMain"), nullptr);
}

// "Open Folder" runs xdg-open without a shell: the folder, blanks and all,
// is its one argument.
TEST_F(CavesScreenTest, OpenFolderPathIsOneArgument) {
  Write(caves / "my caves; rm -rf x/m1.lvl", FixtureLevel("Odd One", 300, 300));
  const fs::path bin = Base() / "bin";
  const fs::path said = Base() / "said";
  Write(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + said.string() + ".part'\nmv '" +
                              said.string() + ".part' '" + said.string() + "'\n");
  ::chmod((bin / "xdg-open").c_str(), 0755);
  setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  Menu();
  Key(10, plat::Key::C);
  Key(20, plat::Key::Down);
  script.Click(30, "frmCaves", "imgButton", 3);
  Key(40, plat::Key::Escape);
  app().RunFor(60);
  EXPECT_TRUE(messages.empty()) << messages[0].text;
  // The program runs on its own; its answer is waited for, not timed.
  for (int i = 0; i < 200 && !fs::exists(said); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(said);
  std::string count, path;
  std::getline(in, count);
  std::getline(in, path);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(path, plat::FileUrl((caves / "my caves; rm -rf x").string()));
}

TEST_F(CavesScreenTest, WithoutXdgOpenTheFolderIsNamed) {
  TwoPacks();
  setenv("PATH", (Base() / "nothing").c_str(), 1);
  Menu();
  Key(10, plat::Key::C);
  Key(20, plat::Key::Down);
  script.Click(30, "frmCaves", "imgButton", 3);
  Key(40, plat::Key::Escape);
  app().RunFor(60);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("xdg-open"), std::string::npos) << messages[0].text;
  EXPECT_NE(messages[0].text.find((caves / "alpha").string()), std::string::npos) << messages[0].text;
}

// The table a pack's games go to says whose it is.
TEST_F(CavesScreenTest, APacksTableIsNamed) {
  TwoPacks();
  std::string error;
  ASSERT_TRUE(frontend::UseCaves("alpha", &error)) << error;
  Menu();
  std::string heading;
  std::vector<std::string> rows;
  script.Click(10, "frmMain", "imgButton", 2);
  At(20, [&] {
    heading = Caption("frmHighScores", "Label2", 2);
    if (auto* grid = Control<plat::Grid>("frmHighScores", "Grid"))
      for (size_t i = 0; i < grid->RowCount(); ++i) rows.push_back(grid->Row(i));
  });
  script.Click(30, "frmHighScores", "imgButton", 5);
  app().RunFor(50);
  EXPECT_EQ(heading, "High Scores: Deep Delving");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[1].find("Alpha Two"), std::string::npos);
}

}  // namespace
}  // namespace frontend_test
