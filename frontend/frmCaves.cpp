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

namespace frontend {

namespace {

const char* const kButtonFiles[5] = {"btn_play.bmp", "btn_newpack.bmp", "btn_edit.bmp", "btn_folder.bmp",
                                     "btn_close.bmp"};
// Where the buttons stand, in twips: three in the first row, two below.
const int kButtonAt[5][2] = {{300, 3900}, {2850, 3900}, {5400, 3900}, {1575, 4470}, {4125, 4470}};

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

}  // namespace

frmCaves::frmCaves(std::shared_ptr<CavesOutcome> outcome, std::string select)
    : plat::Form("frmCaves", plat::Twips(8100), plat::Twips(5100)), outcome_(std::move(outcome)),
      select_(std::move(select)) {
  SetTitleBar(false);
  SetBackColor(kLightGrey);
}

void frmCaves::OnLoad() {
  Pictures pictures;
  AddLabel(*this, "Label2", 2, 180, 150, 7740, 285, "Caves", plat::FontSpec{9.75, true, false}, kDarkBlue,
           plat::Align::Center);
  auto& grid = Add<plat::Grid>("Grid", -1, plat::TwipsRect(60, 450, 7980, 2850));
  grid.SetFont(plat::FontSpec{8.25, false, false});
  AddLabel(*this, "lblDetail", -1, 120, 3360, 7860, 480, "", plat::FontSpec{8.25, false, false}, kDarkBlue,
           plat::Align::Center);
  for (int i = 0; i < 5; ++i) {
    auto& b = AddButton(*this, pictures, i, kButtonAt[i][0], kButtonAt[i][1], kButtonFiles[i]);
    b.onClick = [this](int index) { imgButton_Click(index); };
  }
  pictures.Report();

  entries_ = ListCaves(&unlisted_);
  const std::string inUse = CavesInUse();
  const std::string& wanted = select_.empty() ? inUse : select_;
  int chosen = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    grid.AddRow(CaveRow(entries_[i]));
    // The arrow marks the caves "Start Game" plays.
    if (entries_[i].Id == inUse) grid.SetMark(i, true);
    if (entries_[i].Id == wanted) chosen = static_cast<int>(i);
  }
  grid.onActivate = [this](int row) { Choose(row); };
  grid.onSelect = [this](int row) { ShowDetail(row); };
  grid.Select(chosen);
  ShowDetail(chosen);

  // The list first, then the buttons in reading order; Esc closes.
  Order().Add(grid).press = [this, &grid] { Choose(grid.Selected()); };
  for (int i = 0; i < 5; ++i) Order().Add(*Find("imgButton", i));
  Order().onEscape = [this] { imgButton_Click(4); };
  SetFocus(&grid);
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
    detail->SetForeColor(kDarkRed);
    detail->SetCaption("This pack cannot be played. " + e.Problem + ".");
  } else if (e.Id.empty()) {
    detail->SetForeColor(kDarkBlue);
    std::string text = "The fifty caves that come with the game. Your own packs go in " + files::CavesFolder() + "/";
    if (unlisted_ > 0)
      text += " Only the first " + std::to_string(kMaxListedPacks) + " of the " +
              std::to_string(entries_.size() - 1 + unlisted_) + " packs there are listed.";
    detail->SetCaption(text);
  } else {
    detail->SetForeColor(kDarkBlue);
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
  const CaveEntry& e = entries_[static_cast<size_t>(row)];
  ButtonSound();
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
