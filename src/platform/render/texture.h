#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

/// An RGBA8 image made by our own code (sprites, icons, panels). Rows run top to bottom.
/// Immutable once shared; the renderer uploads it on first use and keys its cache by id().
class Texture {
 public:
  Texture(std::string name, int width, int height);
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint64_t id() const { return id_; }
  /// Linear filtering (true) or nearest (false, crisp pixel icons).
  bool smooth = true;
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  void Fill(Color c);

 private:
  std::string name_;
  int width_, height_;
  uint64_t id_;
  std::vector<uint8_t> pixels_;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace platform
