#pragma once

#include <string>
#include <vector>

#include "missions/mission_state.h"
#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// Screen corner or edge the radar square is placed at.
enum class Alignment { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4, MiddleTop = 5, MiddleBot = 6 };

/// Top-down radar: markers of the listed tags around the player by horizontal offset (world x to
/// the right, world z up), clipped to the circle, under a backdrop and a compass. The layout is
/// authored for a 1024 x 600 screen and scaled once at start; shown while `show_radar` is set.
class RadarSystem : public platform::Component, public RadarSystemState {
 public:
  static constexpr float STANDARD_SCREEN_WIDTH = 1024.0f;
  static constexpr float STANDARD_SCREEN_HEIGHT = 600.0f;

  // [SECTION] editor-set
  float Size = 400.0f;     ///< side of the square; virtual pixels, real ones after start
  float Distance = 100.0f; ///< range factor: shown within Distance x Scale world units
  float Alpha = 0.5f;
  std::vector<platform::TextureRef> Navtexture;  ///< marker per entry of EnemyTag
  std::vector<std::string> EnemyTag;
  platform::TextureRef NavCompass;
  platform::TextureRef NavBG;
  platform::Vec2 PositionOffset{};  ///< virtual pixels, real ones after start
  float Scale = 1.0f;               ///< world units per pixel; converted to real pixels at start
  Alignment PositionAlignment = Alignment::None;
  bool MapRotation = false;
  platform::Ref<platform::GameObject> Player;  ///< map centre; the own object when unset
  bool Show = true;
  platform::Color ColorMult{1, 1, 1, 1};  ///< tint; its alpha gives way to Alpha

  // [SECTION] run time
  platform::Vec2 inposition{};  ///< top-left of the radar square, pixels
  float screenw = 0.0f, screenh = 0.0f;

  void Start() override;
  void OnGUI() override;

  /// Screen pixel of a world position on the map (the player at the centre; height ignored).
  platform::Vec2 ConvertToNavPosition(platform::Vec3 position) const;
  /// Draws the markers of one tag's objects that are in range and fit inside the circle.
  void DrawNav(const std::vector<platform::GameObject*>& objects, const platform::TextureRef& image);
  /// Centre of the radar square, pixels.
  platform::Vec2 Centre() const { return inposition + platform::Vec2{Size / 2.0f, Size / 2.0f}; }

 private:
  /// What every marker of one tag shares in a pass.
  struct NavMarks {
    const platform::TextureRef* image = nullptr;
    platform::Vec3 player{};
    platform::Vec2 centre{};
    float w = 0.0f, h = 0.0f, halfImage = 0.0f;
  };
  NavMarks Marks(const platform::GameObject& player, const platform::TextureRef& image) const;
  void DrawMark(const NavMarks& m, platform::Vec3 p);
};

}  // namespace sortie
