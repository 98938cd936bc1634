/*
 * Stores an image as four bytes per pixel, row by row, and converts to and from float colours.
 */
#include "platform/render/texture.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
// Adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel, initially transparent black. The pixel
// buffer relies on width_ and height_ being declared before it.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      id_(gNextTextureId++),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // At width 4, pixel (2, 1) starts at byte (4 + 2) * 4 = 24.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::Fill(Color c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

}  // namespace platform
