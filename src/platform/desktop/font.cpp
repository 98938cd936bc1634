/*
 * Loads a regular and a bold face, bakes a glyph atlas texture for each style and pixel size asked
 * for, and turns UTF-8 text into positioned quads. Load must succeed before Get, which reads the
 * faces, and Layout needs an atlas filled by Get because it uses the glyph metrics kept there.
 * Atlases stay cached until the Fonts object is destroyed and point into the loaded faces, so the
 * faces must outlive their use. Get and the destructor make GL calls and need a current context.
 */
#include "platform/desktop/font.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace platform::desktop {

namespace {

constexpr int kFirstAscii = 32, kAsciiCount = 95;     // ' ' .. '~'
constexpr int kFirstLatin = 160, kLatinCount = 96;    // nbsp .. 'ÿ'
constexpr uint32_t kReplacement = '?';

const char* kFileNames[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// The order is the search priority. SDL may return no base path, in which case that entry is left
// out; the returned string belongs to the caller and is freed here.
std::vector<std::filesystem::path> SearchDirs() {
  std::vector<std::filesystem::path> dirs;
  if (char* base = SDL_GetBasePath()) {
    dirs.emplace_back(std::filesystem::path(base) / "assets" / "fonts");
    SDL_free(base);
  }
#ifdef SORTIE_BUILD_FONT_DIR
  dirs.emplace_back(SORTIE_BUILD_FONT_DIR);
#endif
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  return dirs;
}

// An empty file counts as a failure, so the caller falls back just as it does for a missing one.
bool ReadFile(const std::filesystem::path& p, std::vector<unsigned char>& out) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Decodes one UTF-8 code point; malformed bytes read as the replacement.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  // At least one byte is consumed even when it is malformed, which guarantees that the caller's
  // loop moves on.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : (c >= 0xE0 ? 2 : (c >= 0xC0 ? 1 : -1));
  if (extra < 0) return kReplacement;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
  // bytes. For C3 A9 this gives 3, then (3 << 6) | 0x29 = 0xE9.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed and gets decoded on its own next: C3 41 reads as '?' and
    // then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// Maps a code point to its slot in the baked tables, Latin after ASCII: 'A' is 33, 160 is 95, and
// a code point outside both ranges gets slot 31, the question mark.
int GlyphIndex(uint32_t cp) {
  if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) return static_cast<int>(cp - kFirstAscii);
  if (cp >= kFirstLatin && cp < kFirstLatin + kLatinCount) return kAsciiCount + static_cast<int>(cp - kFirstLatin);
  return static_cast<int>(kReplacement - kFirstAscii);
}

}  // namespace

// The font info points into data, so the bytes must stay in place as long as the info is used.
struct Fonts::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

// Both chars and cps are indexed by GlyphIndex slots. The scale turns font units into pixels for
// kerning and line metrics.
struct FontAtlas::Impl {
  const stbtt_fontinfo* info = nullptr;
  float scale = 1.0f;
  std::vector<stbtt_packedchar> chars;
  uint32_t cps[kAsciiCount + kLatinCount] = {};
};

Fonts::Fonts() = default;

Fonts::~Fonts() {
  for (auto& [key, a] : atlases_)
    if (a.texture) glDeleteTextures(1, &a.texture);
}

bool Fonts::Load(std::string& error) {
  for (const auto& dir : SearchDirs()) {
    auto regular = std::make_unique<Face>(), bold = std::make_unique<Face>();
    if (!ReadFile(dir / kFileNames[0], regular->data)) continue;
    // A missing bold file is replaced by the regular one, so both styles are usable after a
    // successful load.
    if (!ReadFile(dir / kFileNames[1], bold->data)) bold->data = regular->data;
    if (!stbtt_InitFont(&regular->info, regular->data.data(), stbtt_GetFontOffsetForIndex(regular->data.data(), 0)) ||
        !stbtt_InitFont(&bold->info, bold->data.data(), stbtt_GetFontOffsetForIndex(bold->data.data(), 0)))
      continue;
    // Faces are stored only once both have parsed; a directory with unusable files is passed over
    // without changing them.
    faces_[0] = std::move(regular);
    faces_[1] = std::move(bold);
    source_ = dir.string();
    return true;
  }
  error = std::string("no interface font found (") + kFileNames[0] + ")";
  return false;
}

const FontAtlas& Fonts::Get(FontStyle style, int pixelSize) {
  // Clamping before the lookup lets sizes 256 and 300 share one atlas.
  int px = std::clamp(pixelSize, 4, 256);
  int s = style == FontStyle::Bold ? 1 : 0;
  auto key = std::make_pair(s, px);
  auto it = atlases_.find(key);
  if (it != atlases_.end()) return it->second;
  // Map nodes do not move, so references returned earlier stay valid while more sizes are added.
  FontAtlas& a = atlases_[key];
  const Face& face = *faces_[s];
  auto impl = std::make_shared<FontAtlas::Impl>();
  impl->info = &face.info;
  // This em-based scale matches the STBTT_POINT_SIZE sizes used for packing, so kerning and line
  // metrics agree with the baked glyphs.
  impl->scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(px));
  impl->chars.resize(kAsciiCount + kLatinCount);
  for (int i = 0; i < kAsciiCount; ++i) impl->cps[i] = static_cast<uint32_t>(kFirstAscii + i);
  for (int i = 0; i < kLatinCount; ++i) impl->cps[kAsciiCount + i] = static_cast<uint32_t>(kFirstLatin + i);

  // Small sizes get horizontal oversampling for sharper spacing.
  int over = px <= 36 ? 2 : 1;
  // Guesses the area from an average glyph box plus margins. At 16 px with oversampling 2 it is
  // about 22.8 * 23 * 191 = 100,000 texels; with the 1.3 reserve a side of 256 is too small and
  // 512 is chosen.
  float estimate = (px * 0.62f * over + 3.0f) * (px * 1.25f + 3.0f) * (kAsciiCount + kLatinCount);
  int side = 64;
  while (static_cast<float>(side * side) < estimate * 1.3f) side *= 2;
  std::vector<unsigned char> alpha;
  // If the glyphs do not fit, the whole bake is repeated at twice the side. The search ends at
  // 4096 whether or not everything was packed.
  for (;; side *= 2) {
    alpha.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&pc, static_cast<unsigned>(over), 1);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(px));
    ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = impl->chars.data();
    ranges[1].font_size = STBTT_POINT_SIZE(static_cast<float>(px));
    ranges[1].first_unicode_codepoint_in_range = kFirstLatin;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = impl->chars.data() + kAsciiCount;
    int ok = stbtt_PackFontRanges(&pc, face.data.data(), 0, ranges, 2);
    stbtt_PackEnd(&pc);
    if (ok || side >= 4096) break;
  }
  // White in every texel, even uncovered ones, keeps linear filtering from mixing dark colour into
  // glyph edges.
  std::vector<unsigned char> rgba(alpha.size() * 4, 255);
  for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
  glGenTextures(1, &a.texture);
  glBindTexture(GL_TEXTURE_2D, a.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  a.width = a.height = side;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  a.ascent = static_cast<float>(ascent) * impl->scale;
  a.descent = static_cast<float>(descent) * impl->scale;
  a.lineHeight = static_cast<float>(ascent - descent + gap) * impl->scale;
  a.impl = std::move(impl);
  return a;
}

// Splits the text into paragraphs at newlines and wraps each into lines. Empty text still gives
// one empty line, and "a\n" gives two lines.
void Fonts::Layout(const FontAtlas& atlas, std::string_view text, float wrapWidth, TextLayout& out) const {
  out.lines.clear();
  out.glyphs.clear();
  out.height = 0;
  const FontAtlas::Impl& im = *atlas.impl;

  struct Item {
    uint32_t cp;
    int glyph;
    float advance;
  };
  std::vector<Item> items;
  auto flushLine = [&](size_t begin, size_t end, float baseline) {
    TextLayout::Line line;
    line.firstGlyph = out.glyphs.size();
    float x = 0;
    for (size_t k = begin; k < end; ++k) {
      const Item& it = items[k];
      stbtt_aligned_quad q;
      float gx = x, gy = baseline;
      // The call advances the copies gx and gy, while the pen x is moved below with the stored
      // advance and kerning.
      stbtt_GetPackedQuad(im.chars.data(), atlas.width, atlas.height, it.glyph, &gx, &gy, &q, 0);
      if (it.cp != ' ') out.glyphs.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
      x += it.advance;
      if (k + 1 < end)
        x += im.scale * static_cast<float>(stbtt_GetCodepointKernAdvance(im.info, static_cast<int>(it.cp),
                                                                          static_cast<int>(items[k + 1].cp)));
    }
    // Trailing spaces do not count toward the width used for alignment.
    size_t e = end;
    while (e > begin && items[e - 1].cp == ' ') x -= items[--e].advance;
    line.width = std::max(0.0f, x);
    line.glyphCount = out.glyphs.size() - line.firstGlyph;
    out.lines.push_back(line);
  };

  size_t i = 0;
  int lineIndex = 0;
  while (true) {
    // One paragraph up to the next newline.
    items.clear();
    bool more = false;
    while (i < text.size()) {
      if (text[i] == '\n') {
        ++i;
        more = true;
        break;
      }
      // Dropping '\r' makes a CR LF pair count as one line break.
      if (text[i] == '\r') {
        ++i;
        continue;
      }
      uint32_t cp = NextCodePoint(text, i);
      if (cp == '\t') cp = ' ';
      int g = GlyphIndex(cp);
      // The character really drawn is stored, so kerning for an unsupported one uses the question
      // mark's pairs.
      uint32_t drawn = im.cps[g];
      items.push_back({drawn, g, im.chars[static_cast<size_t>(g)].xadvance});
    }
    size_t begin = 0;
    while (true) {
      size_t end = items.size();
      if (wrapWidth > 0.0f) {
        float x = 0;
        size_t lastSpace = std::string::npos;
        for (size_t k = begin; k < items.size(); ++k) {
          if (items[k].cp == ' ') lastSpace = k;
          x += items[k].advance;
          // Only a non-space can overflow, so spaces may hang past the edge. The line breaks after
          // the last space, or inside the word if there is none, and k > begin puts at least one
          // item on each line so the loop advances. With advances of 10 and a width of 50, "abc
          // defgh" overflows at 'e' and splits into "abc " and "defgh".
          if (x > wrapWidth && k > begin && items[k].cp != ' ') {
            end = lastSpace != std::string::npos && lastSpace > begin ? lastSpace + 1 : k;
            break;
          }
        }
      }
      flushLine(begin, end, atlas.ascent + static_cast<float>(lineIndex) * atlas.lineHeight);
      ++lineIndex;
      if (end >= items.size()) break;
      begin = end;
    }
    if (!more) break;
  }
  // Full line heights lie between baselines only. Two lines with ascent 12, descent -3 and line
  // height 16 give 16 + 15 = 31.
  out.height = static_cast<float>(lineIndex - 1) * atlas.lineHeight + (atlas.ascent - atlas.descent);
}

}  // namespace platform::desktop
