// Text for labels and screens in Liberation Sans, cut to what a line can show.
#include "platform/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "files/Folders.h"
#include "files/TextBounds.h"

namespace plat {

namespace {
struct TextLibrary {
  bool loaded = false;
  decltype(&::TTF_Init) init;
  decltype(&::TTF_WasInit) wasInit;
  decltype(&::TTF_Quit) quit;
  decltype(&::TTF_OpenFont) openFont;
  decltype(&::TTF_CloseFont) closeFont;
  decltype(&::TTF_FontLineSkip) lineSkip;
  decltype(&::TTF_SizeUTF8) size;
  decltype(&::TTF_RenderUTF8_Blended) render;
  decltype(&::TTF_RenderUTF8_Blended_Wrapped) renderWrapped;
  decltype(&::TTF_SetFontWrappedAlign) setWrappedAlign;
};

bool textAsked = false;  // whether anything has drawn text yet

const TextLibrary* Ttf() {
  textAsked = true;
  static const TextLibrary t{true,        &::TTF_Init,        &::TTF_WasInit,      &::TTF_Quit,
                             &::TTF_OpenFont, &::TTF_CloseFont, &::TTF_FontLineSkip, &::TTF_SizeUTF8,
                             &::TTF_RenderUTF8_Blended, &::TTF_RenderUTF8_Blended_Wrapped,
                             &::TTF_SetFontWrappedAlign};
  return &t;
}

const char* FaceFile(bool bold, bool italic) {
  if (bold && italic) return "LiberationSans-BoldItalic.ttf";
  if (bold) return "LiberationSans-Bold.ttf";
  if (italic) return "LiberationSans-Italic.ttf";
  return "LiberationSans-Regular.ttf";
}

std::map<std::tuple<int, bool, bool>, TTF_Font*>& Fonts() {
  static std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts;
  return fonts;
}

TTF_Font* Open(const FontSpec& f) {
  auto& fonts = Fonts();
  static bool warned = false;
  // Sizes in points at 96 dots per inch, as the screens were laid out.
  const int px = static_cast<int>(std::lround(f.points * 96.0 / 72.0));
  auto key = std::make_tuple(px, f.bold, f.italic);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  const TextLibrary* ttf = Ttf();
  if (!ttf || (!ttf->wasInit() && ttf->init() != 0)) return nullptr;
  TTF_Font* font = nullptr;
  // The game's own folder first (a copy that brings its fonts along, the
  // browser's), then the system's.
  const std::string own = files::BasePath() + "/fonts/";
  for (const std::string& dir : {own, std::string("/usr/share/fonts/truetype/liberation2/"),
                                 std::string("/usr/share/fonts/truetype/liberation/")}) {
    font = ttf->openFont((dir + FaceFile(f.bold, f.italic)).c_str(), px);
    if (font) break;
  }
  if (!font && !warned) {
    std::fprintf(stderr, "Liberation Sans not found: texts will not be shown (install fonts-liberation2)\n");
    warned = true;
  }
  fonts[key] = font;
  return font;
}
}  // namespace

void CloseFonts() {
  for (auto& [key, font] : Fonts())
    if (font) Ttf()->closeFont(font);  // a font was opened: the library is there
  Fonts().clear();
}

void QuitText() {
  CloseFonts();
  // A program that drew no text has nothing to let go of, and loads nothing now.
  if (!textAsked) return;
  if (const TextLibrary* ttf = Ttf(); ttf && ttf->wasInit()) ttf->quit();
}

namespace {
// Layout costs time for every character (wrapping, for every line); text from
// a file could hold millions, none of which a screen could show.
std::string Bounded(const std::string& text) { return files::CutText(text, files::kMaxLayoutChars); }
}  // namespace

Surface RenderText(const std::string& whole, const FontSpec& font, Color color, int wrapWidth, Align align) {
  if (whole.empty()) return {};
  const std::string text = Bounded(whole);
  TTF_Font* f = Open(font);
  if (!f) return {};
  SDL_Color c{color.r, color.g, color.b, 255};
  SDL_Surface* s = nullptr;
  if (wrapWidth > 0) {
    Ttf()->setWrappedAlign(f, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT);
    s = Ttf()->renderWrapped(f, text.c_str(), c, static_cast<Uint32>(wrapWidth));
  } else {
    s = Ttf()->render(f, text.c_str(), c);
  }
  return Surface::Adopt(s);
}

int TextWidth(const std::string& text, const FontSpec& font) {
  TTF_Font* f = Open(font);
  int w = 0, h = 0;
  if (f) Ttf()->size(f, Bounded(text).c_str(), &w, &h);
  return w;
}

int LineHeight(const FontSpec& font) {
  TTF_Font* f = Open(font);
  return f ? Ttf()->lineSkip(f) : 0;
}

}  // namespace plat
