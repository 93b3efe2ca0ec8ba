// Text for labels and screens in Liberation Sans, cut to what a line can show.
#include "platform/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "files/TextBounds.h"

namespace plat {

namespace {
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
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  TTF_Font* font = nullptr;
  for (const char* dir : {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"}) {
    font = TTF_OpenFont((std::string(dir) + FaceFile(f.bold, f.italic)).c_str(), px);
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
    if (font) TTF_CloseFont(font);
  Fonts().clear();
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
    TTF_SetFontWrappedAlign(f, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT);
    s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, static_cast<Uint32>(wrapWidth));
  } else {
    s = TTF_RenderUTF8_Blended(f, text.c_str(), c);
  }
  return Surface::Adopt(s);
}

int TextWidth(const std::string& text, const FontSpec& font) {
  TTF_Font* f = Open(font);
  int w = 0, h = 0;
  if (f) TTF_SizeUTF8(f, Bounded(text).c_str(), &w, &h);
  return w;
}

int LineHeight(const FontSpec& font) {
  TTF_Font* f = Open(font);
  return f ? TTF_FontLineSkip(f) : 0;
}

}  // namespace plat
