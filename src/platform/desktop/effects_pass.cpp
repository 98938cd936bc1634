/*
 * Turns the scene's particle emitters and trails into blended geometry that is drawn with depth
 * writes off. Both halves work alike: a build step fills a float array with camera-relative
 * positions and drops what the view cannot see, then a draw step uploads the array and issues the
 * GL calls. Particles are instances of one shared quad, grouped into runs of equal texture and
 * blend mode, while all ribbons share a single indexed draw. Init has to succeed before Draw, and
 * the GL context must be current for both and for the destructor.
 */
#include "platform/desktop/effects_pass.h"

#include <algorithm>

#include "platform/desktop/stopwatch.h"

#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"

namespace platform::desktop {

namespace {

// The corner offset is added in view space, after the rotation, which is what keeps each quad
// facing the camera. Corners run from -1 to 1 and are halved, so the size is the full width of the
// quad. With logarithmic depth on, z is multiplied by w to cancel the later perspective divide; w
// = 0 maps to depth -1. The max keeps log2 defined for points behind the camera.
const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uLogDepthC;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 vp = uView * vec4(iPosSize.xyz, 1.0);
  vp.xy += aCorner * iPosSize.w * 0.5;
  vec4 c = uProj * vp;
  if (uLogDepthC > 0.0) c.z = (log2(max(1e-6, 1.0 + c.w)) * uLogDepthC - 1.0) * c.w;
  gl_Position = c;
  vUv = aCorner;
  vColor = iColor;
}
)";

// Without a texture, alpha falls off with distance from the centre: the factor is 0.75 + 1.5 =
// 2.25 in the middle, about 0.19 halfway out, and 0 from radius 1 on, so the quad's corners
// vanish. The texture lookup flips v because the first texture row is the image's top. Additive
// output is multiplied by alpha here since its blend function is plain ONE, ONE.
const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uTextured;
uniform int uAdditive;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (uTextured == 1) {
    c *= texture(uTex, vUv * vec2(0.5, -0.5) + 0.5);
  } else {
    float r = length(vUv);
    float k = clamp(1.0 - r, 0.0, 1.0);
    c.a *= k * k * 0.75 + pow(k, 8.0) * 1.5;
  }
  oColor = uAdditive == 1 ? vec4(c.rgb * c.a, 1.0) : c;
}
)";

// The depth formula has to stay the same as in the particle shader, so that both compare alike
// against one depth buffer.
const char* kTrailVertex = R"(
layout(location = 0) in vec4 aPosAcross;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform float uLogDepthC;
out float vAcross;
out vec4 vColor;
void main() {
  vec4 c = uViewProj * vec4(aPosAcross.xyz, 1.0);
  if (uLogDepthC > 0.0) c.z = (log2(max(1e-6, 1.0 + c.w)) * uLogDepthC - 1.0) * c.w;
  gl_Position = c;
  vAcross = aPosAcross.w;
  vColor = aColor;
}
)";

// Brightness across the ribbon is 1.5 at the centre line, about 0.67 halfway to the edge (k =
// 0.75) and 0 at the edge itself.
const char* kTrailFragment = R"(
in float vAcross;
in vec4 vColor;
out vec4 oColor;
void main() {
  // Samples just past the ribbon's edge read |vAcross| a hair over 1; pow of a negative base is
  // NaN, which the glow blur would smear into a flat grey block.
  float k = max(0.0, 1.0 - vAcross * vAcross);
  oColor = vec4(vColor.rgb * vColor.a * (k * 0.7 + pow(k, 6.0) * 0.8), 1.0);
}
)";

}  // namespace

bool EffectsPass::Init(std::string& error) {
  particleProgram_ = BuildProgram(kParticleVertex, kParticleFragment, "", error);
  if (!particleProgram_) return false;
  trailProgram_ = BuildProgram(kTrailVertex, kTrailFragment, "", error);
  if (!trailProgram_) return false;
  uPView_ = Uniform(particleProgram_, "uView");
  uPProj_ = Uniform(particleProgram_, "uProj");
  uPLogDepthC_ = Uniform(particleProgram_, "uLogDepthC");
  uPTextured_ = Uniform(particleProgram_, "uTextured");
  uPAdditive_ = Uniform(particleProgram_, "uAdditive");
  uPTex_ = Uniform(particleProgram_, "uTex");
  uTViewProj_ = Uniform(trailProgram_, "uViewProj");
  uTLogDepthC_ = Uniform(trailProgram_, "uLogDepthC");

  // Corner order suits a four-vertex triangle strip.
  const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Attributes 1 and 2 advance once per instance. Their pointers are left unset here because
  // DrawParticles aims them at the start of each run.
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &trailVao_);
  glBindVertexArray(trailVao_);
  glGenBuffers(1, &trailVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glGenBuffers(1, &trailIbo_);
  // The index buffer binding is stored in the vertex array, so it must be made while trailVao_ is
  // bound. DrawTrails relies on it and binds no index buffer itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, trailIbo_);
  glBindVertexArray(0);
  return true;
}

// Names that are still 0 after a failed Init are ignored by the GL delete calls.
EffectsPass::~EffectsPass() {
  GLuint buffers[] = {quadVbo_, particleVbo_, trailVbo_, trailIbo_};
  glDeleteBuffers(4, buffers);
  GLuint vaos[] = {particleVao_, trailVao_};
  glDeleteVertexArrays(2, vaos);
  if (particleProgram_) glDeleteProgram(particleProgram_);
  if (trailProgram_) glDeleteProgram(trailProgram_);
}

// On exit blending is off and depth writes and face culling are on, as fixed values and not as a
// restored earlier state; the blend function stays as last set. With nothing to draw, GL state is
// not touched at all.
int EffectsPass::Draw(const FrameScene& scene, const ViewInfo& view, float now, TextureCache& textures) {
  if (scene.emitters.empty() && scene.trails.empty()) return 0;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // Ribbon triangles can wind either way depending on the view, so culling would make parts of
  // them disappear.
  glDisable(GL_CULL_FACE);
  int calls = DrawTrails(scene, view, now) + DrawParticles(scene, view, textures);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  return calls;
}

int EffectsPass::DrawParticles(const FrameScene& scene, const ViewInfo& view, TextureCache& textures) {
  if (scene.emitters.empty()) return 0;
  BuildParticles(scene, view, textures);
  if (particleData_.empty()) return 0;
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(uPView_, 1, GL_FALSE, view.viewRot.m);
  glUniformMatrix4fv(uPProj_, 1, GL_FALSE, view.proj.m);
  glUniform1f(uPLogDepthC_, view.logDepthC);
  glUniform1i(uPTex_, 0);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  GLsizeiptr bytes = static_cast<GLsizeiptr>(particleData_.size() * sizeof(float));
  // Passing null first lets the driver hand out fresh storage instead of waiting for draws that
  // still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particleData_.data());
  int calls = 0;
  for (const Run& r : runs_) {
    if (r.count == 0) continue;
    // Runs are selected by moving the attribute pointers, as OpenGL 3.3 has no base-instance draw.
    // A run starting at particle 10 has its positions at byte 320 and its colours at byte 336.
    size_t offset = r.first * 8 * sizeof(float);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(offset));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(offset + 4 * sizeof(float)));
    glUniform1i(uPTextured_, r.texture ? 1 : 0);
    glUniform1i(uPAdditive_, r.additive ? 1 : 0);
    if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
    // Additive colour was already scaled by alpha in the shader. Alpha-blended colour was not, so
    // it is scaled here, with separate factors that let destination alpha accumulate coverage.
    if (r.additive) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(r.count));
    ++calls;
  }
  return calls;
}

void EffectsPass::BuildParticles(const FrameScene& scene, const ViewInfo& view, TextureCache& textures) {
  Stopwatch watch(cpuMs);
  // Emitters sharing a look draw together; runs keep the order of first appearance.
  std::vector<const ParticleEmitter*> emitters(scene.emitters.begin(), scene.emitters.end());
  std::stable_sort(emitters.begin(), emitters.end(), [](const ParticleEmitter* a, const ParticleEmitter* b) {
    // Additive emitters sort ahead of alpha-blended ones. The texture address only brings equal
    // textures together; the order between different textures carries no meaning.
    if (a->additive != b->additive) return a->additive > b->additive;
    return a->texture.get() < b->texture.get();
  });
  particleData_.clear();
  runs_.clear();
  for (const ParticleEmitter* e : emitters) {
    GLuint tex = e->texture ? textures.Get(e->texture) : 0;
    // The start of a run is counted in particles of 8 floats. A run whose particles are all culled
    // keeps count 0 and is skipped when drawing.
    if (runs_.empty() || runs_.back().texture != tex || runs_.back().additive != e->additive)
      runs_.push_back({tex, e->additive, particleData_.size() / 8, 0});
    const Transform* t = e->transform();
    Mat4 local = e->worldSpace ? Mat4{} : t->localToWorldMatrix();
    for (const Particle& p : e->particles()) {
      // Only the position goes through the emitter's matrix; the particle's size is used as it is.
      Vec3 pos = e->worldSpace ? p.position : local.MultiplyPoint3x4(p.position);
      // Subtracting the camera position on the CPU keeps the numbers small far from the world
      // origin. The matrices given to the shaders must therefore not contain the camera's
      // translation.
      pos -= view.position;
      // The size serves as a generous radius: a quad of size 2 has its corners about 1.41 from the
      // centre.
      if (!SphereVisible(view, pos, p.size)) continue;
      particleData_.insert(particleData_.end(), {pos.x, pos.y, pos.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
      ++runs_.back().count;
    }
  }
}

int EffectsPass::DrawTrails(const FrameScene& scene, const ViewInfo& view, float now) {
  BuildTrails(scene, view, now);
  if (trailIndices_.empty()) return 0;
  glUseProgram(trailProgram_);
  glUniformMatrix4fv(uTViewProj_, 1, GL_FALSE, view.viewProj.m);
  glUniform1f(uTLogDepthC_, view.logDepthC);
  // Additive blending gives the same sum in any order, so all ribbons can go into one draw without
  // sorting.
  glBlendFunc(GL_ONE, GL_ONE);
  glBindVertexArray(trailVao_);
  glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
  GLsizeiptr vb = static_cast<GLsizeiptr>(trailVerts_.size() * sizeof(float));
  glBufferData(GL_ARRAY_BUFFER, vb, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, vb, trailVerts_.data());
  GLsizeiptr ib = static_cast<GLsizeiptr>(trailIndices_.size() * sizeof(uint32_t));
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, ib, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, trailIndices_.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(trailIndices_.size()), GL_UNSIGNED_INT, nullptr);
  return 1;
}

// Writes two vertices per trail point and two triangles per pair of neighbouring points. Each
// trail needs at least one point, because its first and last are read before the loop.
void EffectsPass::BuildTrails(const FrameScene& scene, const ViewInfo& view, float now) {
  Stopwatch watch(cpuMs);
  trailVerts_.clear();
  trailIndices_.clear();
  for (const TrailRenderer* tr : scene.trails) {
    const auto& pts = tr->points();
    size_t n = pts.size();
    // The lower bound keeps the age division finite when the trail time is 0.
    float life = std::max(1e-4f, tr->trailTime);
    // Cull the whole ribbon by the sphere around its two ends.
    Vec3 a = pts.front().position - view.position, b = pts.back().position - view.position;
    float reach = (a - b).Magnitude() * 0.5f + std::max(tr->startWidth, tr->endWidth);
    if (!SphereVisible(view, (a + b) * 0.5f, reach)) continue;
    // Indices count from the start of the shared vertex array, so the ribbon's first vertex number
    // is taken before its own vertices are added.
    uint32_t base = static_cast<uint32_t>(trailVerts_.size() / 8);
    for (size_t i = 0; i < n; ++i) {
      // Newest point last: it is the head of the ribbon.
      Vec3 p = pts[i].position - view.position;
      // The direction at a point runs from its previous to its next neighbour, which smooths
      // bends; at either end the point stands in for the missing neighbour.
      Vec3 prev = pts[i > 0 ? i - 1 : 0].position - view.position;
      Vec3 next = pts[i + 1 < n ? i + 1 : n - 1].position - view.position;
      Vec3 tangent = (next - prev).Normalized();
      // The camera sits at the origin here, so -p points to the eye. An orthographic view has
      // parallel rays and uses one direction for all points.
      Vec3 toEye = view.orthographic ? -view.forward : -p.Normalized();
      Vec3 side = Vec3::Cross(tangent, toEye).Normalized();
      float age = Clamp01((now - pts[i].born) / life);
      // With widths 4 to 0 and a trail time of 2 s, a point 0.5 s old has age 0.25 and width 3, so
      // its edges lie 1.5 to each side.
      float width = tr->startWidth + (tr->endWidth - tr->startWidth) * age;
      Color c = Color::Lerp(tr->startColor, tr->endColor, age);
      Vec3 o = side * (width * 0.5f);
      Vec3 l = p - o, r = p + o;
      trailVerts_.insert(trailVerts_.end(), {l.x, l.y, l.z, -1.0f, c.r, c.g, c.b, c.a, r.x, r.y, r.z, 1.0f, c.r, c.g, c.b, c.a});
      if (i > 0) {
        // Vertices k and k + 1 are this point's two edges, k - 2 and k - 1 the previous point's.
        // For the second point of the first ribbon that gives 0, 1, 2 and 1, 3, 2.
        uint32_t k = base + static_cast<uint32_t>(i) * 2;
        trailIndices_.insert(trailIndices_.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
      }
    }
  }
}

}  // namespace platform::desktop
