// The Caves screen: the shipped caves and every pack in the player's caves
// folder, one row each. A row is played with Enter, a double click or
// "Play"; "New Pack" and "Edit" hand over to the cave editor; "Open Folder"
// shows the pack's folder in the file manager.
#include <filesystem>

#include "files/Folders.h"
#include "frontend/CaveList.h"
#include "frontend/Forms.h"
#include "frontend/Options.h"
#include "frontend/frmPackName.h"
#include "game/packs/CavePack.h"
#include "platform/ui/App.h"
#include "platform/system/Launch.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

namespace frontend {

namespace {

const char* const kButtonCaptions[5] = {"Play", "New Pack", "Edit", "Open Folder", "Close"};
// Where the buttons stand, in twips: three in the first row, two below.
const int kButtonAt[5][2] = {{300, 3900}, {2850, 3900}, {5400, 3900}, {1575, 4470}, {4125, 4470}};
#ifdef __EMSCRIPTEN__
// A web page has no file manager to show a folder in: no "Open Folder", and
// "Close" stands alone under the middle button.
constexpr bool kOpenFolder = false;
#else
constexpr bool kOpenFolder = true;
#endif

// "New Pack": the name of the pack's folder, under the rule the box states,
// and its author. "Make" hands both over in `made` for the Caves screen to
// open the cave editor on the pack's first cave; a name that cannot be a new
// pack's keeps the box open for another.
PackNameQuestion NewPackQuestion(std::shared_ptr<CavesOutcome> made) {
  namespace packs = quarrow::packs;
  PackNameQuestion q;
  q.title = "New Pack";
  q.nameCaption = "Name";
  q.ruleIntro = "It names the pack's folder: ";
  q.okCaption = "Make";
  q.buttonSound = true;
  q.accept = [made = std::move(made)](const std::string& id, const std::string& author) {
    plat::App& app = plat::App::Get();
    if (!packs::NewPackName(id)) {
      app.MessageBox("\"" + id + "\" cannot be the name of a new pack: it names the pack's folder, so it may hold " +
                         packs::kNewPackNameRule + " characters.",
                     "Quarrow");
      return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(files::CavesFolder()) / id, ec)) {
      app.MessageBox("There is a pack called \"" + id + "\" already. Choose it in the list and use \"Edit\", or "
                     "give the new one another name.",
                     "Quarrow");
      return false;
    }
    made->what = CavesOutcome::What::NewPack;
    made->id = id;
    made->author = author;
    return true;
  };
  return q;
}

// The rows of the list, in columns: what the caves are and who made them,
// how many there are, the best score. The list centres every row, so each
// field is padded to its column's width and every row to the same width:
// blanks, then hair spaces for the last pixel or two.
const plat::FontSpec kRowFont{8.25, false, false};
constexpr int kColumnGap = 18;
const std::string kHairSpace = "\xE2\x80\x8A";  // U+200A

// text followed by as many of pad as fit in width: counted from the widths
// first, then checked against the text's own (a text's width need not be
// the sum of its parts'), so that it is the most that fit, as adding one at
// a time would find, with a few measures rather than one a pad.
std::string PadWith(std::string text, const std::string& pad, int width) {
  const int padW = plat::TextWidth(pad, kRowFont);
  if (padW <= 0) return text;
  auto with = [&](int n) {
    std::string out = text;
    for (int i = 0; i < n; ++i) out += pad;
    return out;
  };
  int n = std::max(0, (width - plat::TextWidth(text, kRowFont)) / padW);
  while (plat::TextWidth(with(n + 1), kRowFont) <= width) ++n;
  while (n > 0 && plat::TextWidth(with(n), kRowFont) > width) --n;
  return with(n);
}

std::string PaddedTo(std::string text, int width) {
  return PadWith(PadWith(std::move(text), " ", width), kHairSpace, width);
}

// Cut to the width, ending in "...", where it is longer.
std::string CutTo(const std::string& text, int width) {
  if (plat::TextWidth(text, kRowFont) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && plat::TextWidth(cut + "...", kRowFont) > width) {
    cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
  }
  return cut + "...";
}

std::vector<std::string> CaveRows(const std::vector<CaveEntry>& entries, int room) {
  struct Fields {
    std::string what, count, best;
  };
  std::vector<Fields> rows;
  int countW = 0, bestW = 0, whatW = 0;
  for (const CaveEntry& e : entries) {
    Fields f;
    f.what = e.Author.empty() ? e.Name : e.Name + " by " + e.Author;
    if (!e.Broken && !e.Pending) {
      f.count = std::to_string(e.Caves) + (e.Caves == 1 ? " cave" : " caves");
      f.best = e.Best ? "best " + std::to_string(*e.Best) : std::string("no score yet");
      countW = std::max(countW, plat::TextWidth(f.count, kRowFont));
      bestW = std::max(bestW, plat::TextWidth(f.best, kRowFont));
    }
    rows.push_back(std::move(f));
  }
  const int numbersW = countW + kColumnGap + bestW;
  int whyW = 0;  // a broken pack's reason stands where the numbers do, and may run further
  for (size_t i = 0; i < rows.size(); ++i) {
    whatW = std::max(whatW, plat::TextWidth(rows[i].what, kRowFont));
    if (entries[i].Broken) whyW = std::max(whyW, plat::TextWidth("cannot be played: " + entries[i].Problem, kRowFont));
  }
  // The names whole where they fit beside the numbers; the reasons in what is left.
  whatW = std::min(whatW, room - kColumnGap - numbersW);
  const int restW = std::max(numbersW, std::min(whyW, room - kColumnGap - whatW));
  const int total = whatW + kColumnGap + restW;
  std::vector<std::string> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Fields& f = rows[i];
    std::string row = PaddedTo(CutTo(f.what, whatW), whatW + kColumnGap);
    if (entries[i].Broken) {
      row += CutTo("cannot be played: " + entries[i].Problem, restW);
    } else if (entries[i].Pending) {
      row += PaddedTo("...", restW);
    } else {
      row += PaddedTo(f.count, countW + kColumnGap) + PaddedTo(f.best, bestW);
    }
    out.push_back(PaddedTo(row, total));
  }
  return out;
}

// The key to the list's arrow, drawn as the list draws it.
plat::Surface MarkArrow(int size) {
  plat::Surface s(size, 2 * size);
  s.FillRect(plat::Rect{0, 0, size, 2 * size}, theme::kGround);
  for (int dx = 0; dx < size; ++dx) s.FillRect(plat::Rect{dx, size - (size - dx), 1, 2 * (size - dx)}, theme::kAllWell);
  return s;
}

}  // namespace

frmCaves::frmCaves(std::shared_ptr<CavesOutcome> outcome, std::string select)
    : plat::Form("frmCaves", plat::Twips(8100), plat::Twips(5100)), outcome_(std::move(outcome)),
      select_(std::move(select)) {
  SetTitleBar(false);
  SetBackColor(theme::kGround);
}

void frmCaves::OnLoad() {
  StandOnPanel(*this);
  AddLabel(*this, "Label2", 2, 180, 150, 7740, 285, "Caves", theme::kHeadingFont, theme::kHeading,
           plat::Align::Center);
  // What the arrow in the list means, at the right of the heading.
  const int arrow = 5;
  Add<plat::Image>("imgMark", -1, plat::Rect{372, 14, arrow, 2 * arrow}, MarkArrow(arrow));
  AddLabel(*this, "lblMark", -1, 5700, 165, 2340, 255, "the caves \"Start Game\" plays", kRowFont, theme::kQuiet,
           plat::Align::Left);
  auto& grid = Add<plat::Grid>("Grid", -1, plat::TwipsRect(60, 450, 7980, 2850));
  grid.SetFont(kRowFont);
  AddLabel(*this, "lblDetail", -1, 120, 3360, 7860, 480, "", theme::kTextFont, theme::kText, plat::Align::Center);
  for (int i = 0; i < 5; ++i) {
    if (i == 3 && !kOpenFolder) continue;
    const int x = i == 4 && !kOpenFolder ? kButtonAt[1][0] : kButtonAt[i][0];
    auto& b = AddButton(*this, i, x, kButtonAt[i][1], kButtonCaptions[i]);
    b.onClick = [this](int index) { imgButton_Click(index); };
  }

  // Every pack is listed at once by its folder's name, and read (its
  // pack.txt, the first lines of its caves, its scores) row by row: what
  // is read within a moment is shown with the screen, the rest as it comes.
  entries_ = {ShippedEntry()};
  for (const std::string& id : ListedPackIds(&unlisted_)) {
    CaveEntry e;
    e.Id = id;
    e.Name = id;
    e.Pending = true;
    entries_.push_back(std::move(e));
  }
  next_ = 1;
  const std::string inUse = CavesInUse();
  const std::string& wanted = select_.empty() ? inUse : select_;
  int chosen = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    grid.AddRow({});
    // The arrow marks the caves "Start Game" plays.
    if (entries_[i].Id == inUse) grid.SetMark(i, true);
    if (entries_[i].Id == wanted) chosen = static_cast<int>(i);
  }
  grid.onActivate = [this](int row) { Choose(row); };
  grid.onSelect = [this](int row) { ShowDetail(row); };
  FillSome();
  grid.Select(chosen);
  ShowDetail(chosen);
  if (!Filled()) {
    filler_ = std::make_unique<plat::Timer>(this, fillTickMs, true, [this] {
      FillSome();
      if (Filled()) filler_->SetEnabled(false);
    });
  }

  // The list first, then the buttons in reading order; Esc closes.
  Order().Add(grid).press = [this, &grid] { Choose(grid.Selected()); };
  for (int i = 0; i < 5; ++i)
    if (plat::Control* b = Find("imgButton", i)) Order().Add(*b);
  Order().onEscape = [this] { imgButton_Click(4); };
  SetFocus(&grid);
}

void frmCaves::FillSome() {
  if (Filled()) return;
  plat::Clock& clock = plat::App::Get().GetClock();
  const int64_t until = clock.NowUs() + int64_t{fillStepMs} * 1000;
  do {
    // (A row played meanwhile has been read whole already.)
    if (entries_[next_].Pending) entries_[next_] = PackEntry(entries_[next_].Id, &assets_);
    ++next_;
  } while (!Filled() && clock.NowUs() < until);
  ShowRows();
  ShowDetail(Selected());
}

void frmCaves::ShowRows() {
  auto* grid = dynamic_cast<plat::Grid*>(Find("Grid"));
  if (!grid) return;
  // The list's room for a row: its inside, less a scroll bar and the arrow's place at each side.
  const std::vector<std::string> rows = CaveRows(entries_, grid->Bounds().w - 4 - 17 - 2 * 16);
  for (size_t i = 0; i < rows.size() && i < grid->RowCount(); ++i) grid->SetRow(i, rows[i]);
}

int frmCaves::Selected() const {
  const auto* grid = dynamic_cast<const plat::Grid*>(Find("Grid"));
  return grid ? grid->Selected() : -1;
}

void frmCaves::ShowDetail(int row) {
  auto* detail = dynamic_cast<plat::Label*>(Find("lblDetail"));
  if (!detail || row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
  const CaveEntry& e = entries_[static_cast<size_t>(row)];
  if (e.Broken) {
    detail->SetForeColor(theme::kAlarm);
    detail->SetCaption("This pack cannot be played. " + e.Problem + ".");
  } else if (e.Id.empty()) {
    detail->SetForeColor(theme::kText);
#ifdef __EMSCRIPTEN__
    // The page's folder is the browser's own: packs come through the page.
    std::string text = "The fifty caves that come with the game. Add your own packs with the page's \"Open...\" button, "
                       "or drop a pack's folder on the page.";
#else
    std::string text = "The fifty caves that come with the game. Your own packs go in " + files::CavesFolder() + "/";
#endif
    if (unlisted_ > 0)
      text += " Only the first " + std::to_string(kMaxListedPacks) + " of the " +
              std::to_string(entries_.size() - 1 + unlisted_) + " packs there are listed.";
    detail->SetCaption(text);
  } else {
    detail->SetForeColor(theme::kText);
    detail->SetCaption("Pack folder: " + files::CavesFolder() + "/" + e.Id + "/");
  }
}

void frmCaves::Close(CavesOutcome::What what, const std::string& id, const std::string& author) {
  outcome_->what = what;
  outcome_->id = id;
  outcome_->author = author;
  Unload();
}

void frmCaves::Choose(int row) {
  if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
  plat::App& app = plat::App::Get();
  ButtonSound();
  CaveEntry& e = entries_[static_cast<size_t>(row)];
  // A pack is read whole only now that it is to be played: every cave, as
  // the game reads it. What that finds is shown in its row too.
  if (!e.Id.empty() && !e.Broken) {
    e = CheckedPackEntry(e.Id);
    ShowRows();
    ShowDetail(row);
  }
  std::string problem;
  if (e.Broken) {
    app.MessageBox(e.Message, "Quarrow");
    return;
  }
  if (!UseCaves(e.Id, &problem)) {
    app.MessageBox(problem, "Quarrow");
    return;
  }
  // Remembered for the next start; a file that cannot be written costs only that.
  CavesChoice() = e.Id;
  SaveOptions();
  Close(CavesOutcome::What::Play, e.Id);
}

void frmCaves::imgButton_Click(int index) {
  plat::App& app = plat::App::Get();
  const int row = Selected();
  const CaveEntry* e = row >= 0 && static_cast<size_t>(row) < entries_.size() ? &entries_[static_cast<size_t>(row)]
                                                                              : nullptr;
  switch (index) {
    case 0: Choose(row); break;
    case 1: {
      ButtonSound();
      auto made = std::make_shared<CavesOutcome>();
      app.Load<frmPackName>(NewPackQuestion(made)).ShowModal();
      if (Loaded() && made->what == CavesOutcome::What::NewPack) Close(made->what, made->id, made->author);
      break;
    }
    case 2:
      ButtonSound();
      if (!e || e->Id.empty()) {
        app.MessageBox("The caves that come with the game stay as they are. \"New Pack\" makes caves of your own.",
                       "Quarrow");
        break;
      }
      Close(CavesOutcome::What::Edit, e->Id);
      break;
    case 3: {
      ButtonSound();
      // The pack's folder, or for the shipped caves the folder packs go in.
      const std::string root = files::CavesFolder();
      const std::string folder = e && !e->Id.empty() ? root + "/" + e->Id : root;
      std::error_code ec;
      if (!folder.empty()) std::filesystem::create_directories(folder, ec);
      std::string error;
      if (!plat::OpenFolder(folder, &error))
        app.MessageBox("The folder could not be opened in a file manager: " + error + ".\n\nIt is " + folder,
                       "Quarrow");
      break;
    }
    case 4:
      ButtonSound();
      Close(CavesOutcome::What::Nothing, {});
      break;
    default: break;
  }
}

}  // namespace frontend
