#pragma once

#include <string>

#include "platform/desktop/gl_util.h"

namespace platform::desktop {

/// The offscreen scene target (half-float colour, float depth) and the glow that bright emissive
/// pixels spread around them, composited into the output framebuffer.
class PostPass {
 public:
  /// Builds the programs; targets are made on first use. Needs a current GL context.
  bool Init(std::string& error);
  ~PostPass();
  /// Makes the scene target width x height and binds it for drawing.
  void BeginScene(int width, int height);
  /// Blurs the bright parts and writes scene + glow into framebuffer target (viewport width x height).
  void Composite(GLuint target, int width, int height);

 private:
  struct Target {
    GLuint fbo = 0, color = 0;
    int w = 0, h = 0;
  };
  void Resize(int width, int height);
  static void MakeTarget(Target& t, int w, int h);
  static void FreeTarget(Target& t);
  void Fullscreen();

  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int width_ = 0, height_ = 0;
  Target half_[2], quarter_[2];
  GLuint brightProgram_ = 0, blurProgram_ = 0, compositeProgram_ = 0, vao_ = 0;
  GLint uBrightSrc_ = -1, uBrightTexel_ = -1, uBlurSrc_ = -1, uBlurDir_ = -1, uCompScene_ = -1, uCompGlow_ = -1;
};

}  // namespace platform::desktop
