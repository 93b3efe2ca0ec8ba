// The screens' pictures (title, menu, panels, key caps, icons), written into gfx/.
// The other screens, their buttons included, are drawn by the game in its
// theme (platform/ui/Theme.h).
#include "tools/assetgen/parts.h"
#include "tools/assetgen/screen_parts.h"

namespace assetgen {

void MakeScreens(AssetWriter& out) {
  out.Picture("gfx/panel.bmp", PanelPicture());
  out.Picture("gfx/editpanel.bmp", EditorPanelPicture());
  out.Picture("gfx/splash.bmp", SplashPicture());
  out.Picture("gfx/menu.bmp", MenuPicture());
  out.Picture("gfx/key_up.bmp", ArrowKeyPicture(Arrow::kUp));
  out.Picture("gfx/key_down.bmp", ArrowKeyPicture(Arrow::kDown));
  out.Picture("gfx/key_left.bmp", ArrowKeyPicture(Arrow::kLeft));
  out.Picture("gfx/key_right.bmp", ArrowKeyPicture(Arrow::kRight));
  out.Picture("gfx/icon.bmp", IconPicture(32));
  out.Picture("gfx/icon64.bmp", IconPicture(64), false);  // too big for a sheet cell; icon.bmp shows the design
  // The desktop's icons, drawn four times larger and shrunk, so that their
  // rounded edges blend into any panel.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    out.File("icons/hicolor/" + folder + "/apps/quarrow.png", EncodePngWithAlpha(IconPicture(size * 4), 4, kKeyBlack));
  }
}

}  // namespace assetgen
