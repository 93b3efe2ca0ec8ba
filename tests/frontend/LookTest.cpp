// Every screen drawn over another, and the help, in the one look: the
// theme's ground, every text readable on what it stands on, and buttons that
// are buttons, never pictures.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/frmControls.h"
#include "frontend/frmPackName.h"
#include "platform/ui/Theme.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontend_test {
namespace {

namespace theme = plat::theme;
using plat::Color;

// The fixture adds nothing to FrontEndTest; it only gives these checks their own name.
class LookTest : public FrontEndTest {};

// The colour most pixels of r have on the form's canvas.
Color MostOf(const plat::Surface& s, const plat::Rect& r) {
  // Pixels are counted by their r, g and b alone, so any other part of Color plays no part in
  // which colour wins.
  std::map<std::tuple<int, int, int>, int> seen;
  // Both loops are clipped to the surface, so a rectangle reaching past the canvas counts only the
  // pixels that lie on it.
  for (int y = std::max(0, r.y); y < std::min(s.Height(), r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(s.Width(), r.x + r.w); ++x) {
      const Color c = s.Pixel(x, y);
      ++seen[{c.r, c.g, c.b}];
    }
  std::tuple<int, int, int> most{};
  int n = -1;
  // The map iterates in ascending (r, g, b) order and the comparison is strict, so on a tie the
  // smallest triple wins; an empty rectangle leaves the default tuple and yields black.
  for (const auto& [c, count] : seen)
    if (count > n) most = c, n = count;
  return Color{static_cast<uint8_t>(std::get<0>(most)), static_cast<uint8_t>(std::get<1>(most)),
               static_cast<uint8_t>(std::get<2>(most))};
}

TEST_F(LookTest, EveryScreenIsDrawnInTheOneLook) {
  const struct {
    const char* name;
    std::function<plat::Form&()> open;
  } screens[] = {
      {"frmOptions", [this]() -> plat::Form& { return app().Load<frontend::frmOptions>(); }},
      {"frmControls", [this]() -> plat::Form& { return app().Load<frontend::frmControls>(); }},
      {"frmHighScores", [this]() -> plat::Form& { return app().Load<frontend::frmHighScores>(); }},
      {"frmHelp", [this]() -> plat::Form& { return app().Load<frontend::frmHelp>(); }},
      {"frmCredits", [this]() -> plat::Form& { return app().Load<frontend::frmCredits>(); }},
      {"frmCaves",
       [this]() -> plat::Form& {
         // frmCaves needs an outcome holder and a string, so it is opened with a fresh outcome and
         // an empty string.
         return app().Load<frontend::frmCaves>(std::make_shared<frontend::CavesOutcome>(), std::string());
       }},
      {"frmLoading", [this]() -> plat::Form& { return app().Load<frontend::frmLoading>(); }},
      {"frmLeave", [this]() -> plat::Form& { return app().Load<frontend::frmLeave>(std::make_shared<bool>()); }},
      {"frmInitials", [this]() -> plat::Form& { return app().Load<frontend::frmInitials>(); }},
      {"frmAddPack",
       [this]() -> plat::Form& {
         frontend::PackToAdd add;
         add.source.Name = "Far Caves";
         add.source.Author = "Bea";
         add.source.Caves = 2;
         add.id = "far";
         return app().Load<frontend::frmAddPack>(add, std::make_shared<bool>());
       }},
      {"frmPackName",
       [this]() -> plat::Form& {
         frontend::PackNameQuestion q;
         q.title = "New Pack";
         q.nameCaption = "Name";
         q.note = "A note above the name.";
         q.okCaption = "Make";
         return app().Load<frontend::frmPackName>(q);
       }},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    plat::Form& f = s.open();
    f.Show();
    // Invalidate before Render so the whole form is drawn afresh rather than only what changed.
    f.Invalidate();
    f.Render();
    const plat::Rect all{0, 0, f.Canvas().Width(), f.Canvas().Height()};
    // The theme's ground must cover more of the canvas than any other single colour.
    EXPECT_EQ(MostOf(f.Canvas(), all), theme::kGround);
    for (const auto& owned : f.Controls()) {
      plat::Control* c = owned.get();
      if (!c->Visible()) continue;
      const std::string what = c->Name() + "(" + std::to_string(c->Index()) + ")";
      // A button is the theme's button, never a picture that takes clicks.
      if (auto* image = dynamic_cast<plat::Image*>(c)) {
        // An Image that has an onClick handler counts as a failure, since a clickable picture
        // would stand in for a button.
        EXPECT_FALSE(static_cast<bool>(image->onClick)) << what;
      }
      if (auto* b = dynamic_cast<plat::CommandButton*>(c)) {
        // A button's caption is measured against the theme's face colour and not against the
        // canvas, and the continue keeps it out of the label check below.
        EXPECT_GE(theme::Contrast(b->CaptionColor(), theme::kFaceColor), 4.5) << what;
        continue;
      }
      auto* l = dynamic_cast<plat::Label*>(c);
      // Labels with no caption draw no text, so they have nothing to measure.
      if (!l || l->Caption().empty()) continue;
      // The text against what it stands on: the colour most of its
      // rectangle has without it.
      l->SetVisible(false);
      f.Invalidate();
      f.Render();
      const plat::Rect r = l->FormBounds();
      const int k = f.Scale();
      // FormBounds is in form units and is scaled to canvas pixels; for example, bounds {10, 20,
      // 30, 8} at scale 2 sample {20, 40, 60, 16}.
      const Color ground = MostOf(f.Canvas(), plat::Rect{r.x * k, r.y * k, r.w * k, r.h * k});
      l->SetVisible(true);
      const double ratio = theme::Contrast(l->ForeColor(), ground);
      EXPECT_GE(ratio, 4.5) << what << " \"" << l->Caption() << "\"";
    }
    // Each screen is unloaded before the next one opens, so no form's controls carry over.
    f.Unload();
  }
}

}  // namespace
}  // namespace frontend_test
