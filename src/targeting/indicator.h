#pragma once

#include <string>
#include <vector>

#include "piloting/camera_set.h"
#include "platform/render/camera.h"
#include "platform/gui/skin.h"
#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace sortie {

class FlightSystem;

/// Overlay kind of the plain indicator.
enum class NavMode { Third = 0, Cockpit = 1, None = 2 };

/// The target indicator on the player's craft: marks objects of the listed tags ahead of the
/// craft and draws a simple crosshair overlay. The player's marker reads its cockpit cameras
/// through `CockpitCameras`.
class Indicator : public CockpitCameras {
 public:
  // [SECTION] editor-set
  std::vector<std::string> TargetTag;
  std::vector<platform::TextureRef> NavTexture;  ///< marker per entry of TargetTag
  platform::TextureRef Crosshair;                ///< outside view
  platform::TextureRef Crosshair_in;             ///< cockpit frame
  platform::Vec2 CrosshairOffset{};
  float DistanceSee = 800.0f;
  float Alpha = 0.7f;
  bool Show = true;
  NavMode Mode = NavMode::Third;

  // [SECTION] run time
  float hid_w = 0.0f, hid_h = 0.0f, hid_x = 0.0f, hid_y = 0.0f;
  platform::Ref<FlightSystem> flight;

  void Awake() override;
  void Start() override;
  void OnGUI() override;

  /// Marks every live object of the listed tags within DistanceSee and about 45 degrees of the nose.
  void DrawNavEnemy();
  /// Draws NavTexture[type] centred on the target's screen point, if the rendering camera faces it.
  void DrawTargetLockon(platform::Transform* target, int type);

 private:
  // The markers of one pass share one camera lookup (the lookup walks the whole scene).
  void DrawTargetLockon(const platform::Camera* cam, platform::Transform* target, int type);
  /// Draws a marker image centred on a screen point (y up).
  void DrawMarker(platform::Vec3 screenPoint, const platform::TextureRef& image);
};

/// The cockpit overlay: frame, target markers, a reticle turned with the craft's roll and the
/// speed gauge, shown only from the first cockpit camera; it switches the radar with the camera.
class ModernIndicator : public Indicator {
 public:
  // [SECTION] editor-set
  platform::GuiSkinRef skin;
  platform::TextureRef ZephranTargetTexture;  ///< the rebellion freighter's reticle
  platform::TextureRef KorvaneTargetTexture;  ///< every other fighter's reticle
  platform::TextureRef gui_but;               ///< speed gauge background
  platform::TextureRef gui_speed;             ///< speed gauge bar
  int MaxSpeed = 1000;                        ///< speed shown as a full bar

  // [SECTION] run time
  platform::TextureRef HlineTexture;
  float hud_x = 0.0f, hud_y = 0.0f, hud_w = 0.0f, hud_h = 0.0f;
  float speed_x = 0.0f, speed_y = 0.0f, speed_w = 0.0f, speed_h = 0.0f;
  float speed2_x = 0.0f, speed2_y = 0.0f, speed2_w = 0.0f, speed2_h = 0.0f;
  float hlinex = 0.0f, hliney = 0.0f, hlinew = 0.0f, hlineh = 0.0f;

  /// Gauge ceiling: the bar never shows more than this speed, whatever MaxSpeed says.
  static constexpr float kBarSpeedCap = 210.0f;

  void Start() override;
  void OnGUI() override;

  /// The read-out text for a speed: two decimals and " SPD".
  static std::string SpeedText(float speed);
};

}  // namespace sortie
