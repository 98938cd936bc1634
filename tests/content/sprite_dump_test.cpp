// Writes every sprite as PNG, plus contact sheets over a mid-grey checkerboard, when
// SORTIE_SPRITE_DUMP names a folder. Only for looking at the art; skipped otherwise.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/kit/sprites.h"

using namespace content::kit;

namespace {

// Lays the sprites out row by row in square cells and blends them over the background into one RGB
// image. Sprites larger than a cell shrink to fit; smaller ones keep their size.
void WriteSheet(const std::vector<platform::TextureRef>& sprites, const std::string& path, int cell, int cols = 8) {
  // Division rounded up, so a part-filled last row still gets space: 17 sprites in 8 columns give
  // (17 + 7) / 8 = 3 rows.
  int rows = static_cast<int>((sprites.size() + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
  int w = cols * cell, h = rows * cell;
  std::vector<uint8_t> img(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t v = ((x / 8 + y / 8) % 2) ? 70 : 90;
      for (int k = 0; k < 3; ++k)
        img[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(k)] =
            v;
    }
  for (size_t i = 0; i < sprites.size(); ++i) {
    const auto& t = *sprites[i];
    int ox = static_cast<int>(i % static_cast<size_t>(cols)) * cell,
        oy = static_cast<int>(i / static_cast<size_t>(cols)) * cell;
    // Leaves a 2-pixel margin on each side and never enlarges. A 1024 by 576 image in a 260 cell
    // gets 256 / 1024 = 0.25 and is drawn at 256 by 144.
    float s = std::min(1.0f, static_cast<float>(cell - 4) / static_cast<float>(std::max(t.width(), t.height())));
    int tw = static_cast<int>(static_cast<float>(t.width()) * s),
        th = static_cast<int>(static_cast<float>(t.height()) * s);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        // Nearest-pixel sampling: at scale 0.25, output column 10 reads source column 40.
        auto c = t.GetPixel(static_cast<int>(static_cast<float>(x) / s), static_cast<int>(static_cast<float>(y) / s));
        size_t d = (static_cast<size_t>(oy + 2 + y) * static_cast<size_t>(w) + static_cast<size_t>(ox + 2 + x)) * 3;
        float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
          img[d + static_cast<size_t>(k)] =
              static_cast<uint8_t>(src[k] * 255.0f * c.a + img[d + static_cast<size_t>(k)] * (1.0f - c.a));
      }
  }
  stbi_write_png(path.c_str(), w, h, 3, img.data(), w * 3);
}

TEST(SpriteDump, WritesPngsWhenAsked) {
  const char* dir = std::getenv("SORTIE_SPRITE_DUMP");
  if (!dir) GTEST_SKIP() << "set SORTIE_SPRITE_DUMP=<folder> to write the sprites";
  std::filesystem::create_directories(dir);
  auto all = AllSprites();
  for (const auto& t : all) {
    // Files are named after sprites, so two with the same name would overwrite each other.
    std::string path = std::string(dir) + "/" + t->name() + ".png";
    stbi_write_png(path.c_str(), t->width(), t->height(), 4, t->pixels().data(), t->width() * 4);
  }
  std::vector<platform::TextureRef> small, large;
  for (const auto& t : all) (std::max(t->width(), t->height()) <= 128 ? small : large).push_back(t);
  // A 136 cell leaves 132 usable pixels, so every sprite in this group, at most 128, is shown
  // unscaled.
  WriteSheet(small, std::string(dir) + "/sheet_small.png", 136);
  WriteSheet(large, std::string(dir) + "/sheet_large.png", 260);
  std::vector<platform::TextureRef> briefings;
  for (int scene = 0; scene < kBriefingSceneCount; ++scene)
    for (uint32_t variant : {0u, 5u, 10u})
      briefings.push_back(BriefingPicture(static_cast<BriefingScene>(scene), variant));
  // Three columns put one scene's variants side by side, and 324 less the margins fits the
  // 320-pixel width exactly.
  WriteSheet(briefings, std::string(dir) + "/sheet_briefing.png", 324, 3);
}

}  // namespace
