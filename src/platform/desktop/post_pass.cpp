/*
 * Gives the scene an off-screen target and then writes it to the caller's framebuffer with a glow
 * added. The order is BeginScene, the caller's drawing, then Composite, which picks out bright
 * areas, blurs them at two sizes, merges the two and adds the result to the scene. The half-float
 * colour format matters, because the bright pass looks for values above 1. Despite their names,
 * half_ is a quarter and quarter_ an eighth of the scene's width and height. Each is a pair that a
 * blur bounces between, and its result ends in element 0.
 */
#include "platform/desktop/post_pass.h"

#include <algorithm>

namespace platform::desktop {

namespace {

// Builds one oversized triangle from the vertex index, without a vertex buffer. Indices 0, 1 and 2
// give p = (0,0), (2,0) and (0,2), so the corners sit at (-1,-1), (3,-1) and (-1,3), and vUv runs
// from 0 to 1 over the visible part.
const char* kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Downsamples with a small box and keeps only what is brighter than a lit surface gets.
const char* kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uTexel;
out vec4 oColor;
void main() {
  vec3 c = texture(uSrc, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSrc, vUv + uTexel * vec2(1.0, -1.0)).rgb +
           texture(uSrc, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSrc, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  c *= 0.25;
  float m = max(c.r, max(c.g, c.b));
  float k = smoothstep(0.75, 1.6, m);
  oColor = vec4(c * k, 1.0);
}
)";

// Nine-tap Gaussian through five bilinear fetches.
const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uDir;
out vec4 oColor;
void main() {
  vec3 c = texture(uSrc, vUv).rgb * 0.2270270270;
  c += texture(uSrc, vUv + uDir * 1.3846153846).rgb * 0.3162162162;
  c += texture(uSrc, vUv - uDir * 1.3846153846).rgb * 0.3162162162;
  c += texture(uSrc, vUv + uDir * 3.2307692308).rgb * 0.0702702703;
  c += texture(uSrc, vUv - uDir * 3.2307692308).rgb * 0.0702702703;
  oColor = vec4(c, 1.0);
}
)";

// Shoulder leaves values up to 0.8 alone and bends the rest towards 1 for each channel: an input
// of 1.0 gives 0.8 + 0.2 * (1 - exp(-1)), about 0.93. Glows therefore flatten out gently instead
// of clipping.
const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uGlow;
out vec4 oColor;
vec3 Shoulder(vec3 x) {
  vec3 over = max(x - 0.8, 0.0);
  return min(x, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}
void main() {
  vec3 c = texture(uScene, vUv).rgb + texture(uGlow, vUv).rgb * 0.9;
  oColor = vec4(Shoulder(c), 1.0);
}
)";

}  // namespace

bool PostPass::Init(std::string& error) {
  // Each program is built only if the one before it was, so error keeps the first failure and a
  // non-zero compositeProgram_ means all three exist. The destructor frees any built before a
  // failure.
  brightProgram_ = BuildProgram(kFullscreenVertex, kBrightFragment, "", error);
  blurProgram_ = brightProgram_ ? BuildProgram(kFullscreenVertex, kBlurFragment, "", error) : 0;
  compositeProgram_ = blurProgram_ ? BuildProgram(kFullscreenVertex, kCompositeFragment, "", error) : 0;
  if (!compositeProgram_) return false;
  uBrightSrc_ = Uniform(brightProgram_, "uSrc");
  uBrightTexel_ = Uniform(brightProgram_, "uTexel");
  uBlurSrc_ = Uniform(blurProgram_, "uSrc");
  uBlurDir_ = Uniform(blurProgram_, "uDir");
  uCompScene_ = Uniform(compositeProgram_, "uScene");
  uCompGlow_ = Uniform(compositeProgram_, "uGlow");
  // It holds no attributes, but a core profile refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &vao_);
  return true;
}

PostPass::~PostPass() {
  // A zero size frees the targets and returns before making new ones.
  Resize(0, 0);
  glDeleteVertexArrays(1, &vao_);
  for (GLuint p : {brightProgram_, blurProgram_, compositeProgram_})
    if (p) glDeleteProgram(p);
}

// Expects an empty target, as the old handles are overwritten and not freed. The minimum of 1
// covers tiny windows, where 6 / 8 would give 0, and keeps Composite's 1 / w finite. Its
// framebuffer is left bound.
void PostPass::MakeTarget(Target& t, int w, int h) {
  t.w = std::max(1, w);
  t.h = std::max(1, h);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, t.w, t.h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  // The blur samples between texels and relies on linear filtering to weigh two at once. Clamping
  // stops samples past the border from bringing in glow from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
}

void PostPass::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  // Clearing the handles makes a second call harmless.
  t = {};
}

// Frees everything before allocating, so no target of the old size survives. At 1280x720 the glow
// pairs become 320x180 and 160x90.
void PostPass::Resize(int width, int height) {
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  }
  for (Target& t : half_) FreeTarget(t);
  for (Target& t : quarter_) FreeTarget(t);
  width_ = width;
  height_ = height;
  if (width <= 0 || height <= 0) return;

  glGenTextures(1, &sceneColor_);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &sceneDepth_);
  // No pass here samples depth, so a renderbuffer is enough.
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  // The glow works at a quarter and an eighth of the resolution: cheap even on a software rasteriser.
  for (Target& t : half_) MakeTarget(t, width / 4, height / 4);
  for (Target& t : quarter_) MakeTarget(t, width / 8, height / 8);
}

// Allocates only when the size changes. Nothing is cleared, so the last frame's colour and depth
// stay until the caller clears them.
void PostPass::BeginScene(int width, int height) {
  if (width != width_ || height != height_) Resize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, width, height);
}

// The caller sets the program, uniforms, textures, framebuffer and viewport first.
void PostPass::Fullscreen() {
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The depth test, culling and scissor test stay off afterwards and target stays bound, so the next
// scene has to set what it needs. Width and height are those of target and may differ from the
// scene's size.
void PostPass::Composite(GLuint target, int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);

  // Blurs across from a into b, then down from b back into a, since a texture cannot be read while
  // it is being drawn to. Both must be the same size: the viewport is set once from b, and the
  // steps come from a.
  auto blur = [this](Target& a, Target& b) {
    glUseProgram(blurProgram_);
    glUniform1i(uBlurSrc_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glViewport(0, 0, b.w, b.h);
    glBindTexture(GL_TEXTURE_2D, a.color);
    glUniform2f(uBlurDir_, 1.0f / static_cast<float>(a.w), 0.0f);
    Fullscreen();
    glBindFramebuffer(GL_FRAMEBUFFER, a.fbo);
    glBindTexture(GL_TEXTURE_2D, b.color);
    glUniform2f(uBlurDir_, 0.0f, 1.0f / static_cast<float>(a.h));
    Fullscreen();
  };

  glUseProgram(brightProgram_);
  glUniform1i(uBrightSrc_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, half_[0].fbo);
  glViewport(0, 0, half_[0].w, half_[0].h);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  // One scene texel. The four samples then fall on texel corners and average 2x2 each, so together
  // they cover the 4x4 block behind one output pixel.
  glUniform2f(uBrightTexel_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
  Fullscreen();
  blur(half_[0], half_[1]);

  glBindFramebuffer(GL_FRAMEBUFFER, quarter_[0].fbo);
  glViewport(0, 0, quarter_[0].w, quarter_[0].h);
  glBindTexture(GL_TEXTURE_2D, half_[0].color);
  glUseProgram(blurProgram_);
  // With no offset the five weights, which add up to 1, all hit the same point, so the blur
  // program acts as a plain copy. Its sampler still holds the 0 set by the blur above.
  glUniform2f(uBlurDir_, 0.0f, 0.0f);
  Fullscreen();
  blur(quarter_[0], quarter_[1]);
  // The wide glow folds into the narrow one at low resolution, so the full-size pass reads one glow.
  glBindFramebuffer(GL_FRAMEBUFFER, half_[0].fbo);
  glViewport(0, 0, half_[0].w, half_[0].h);
  glBindTexture(GL_TEXTURE_2D, quarter_[0].color);
  glUniform2f(uBlurDir_, 0.0f, 0.0f);
  glEnable(GL_BLEND);
  // Computes 0.9 * wide + narrow: 0.5 over 0.2 gives 0.65. The composite shader scales the sum by
  // 0.9 again, so the wide glow ends up at 0.81.
  glBlendColor(0, 0, 0, 0.9f);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE);
  Fullscreen();
  glDisable(GL_BLEND);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glUseProgram(compositeProgram_);
  glUniform1i(uCompScene_, 0);
  glUniform1i(uCompGlow_, 1);
  // Unit 0 is still active here, so the scene goes there and the glow to unit 1, matching the two
  // samplers.
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, half_[0].color);
  Fullscreen();
  // Unbinds the glow from unit 1, then makes unit 0 active again for code that binds textures
  // without choosing a unit.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
