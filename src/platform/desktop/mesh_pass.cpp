/*
 * Draws the scene's meshes for one camera with instancing. MakeLighting boils the lights and
 * settings down to uniform values; Prepare culls and sorts the meshes and writes their matrices;
 * Draw uploads these and issues one call per run of neighbours that share mesh and material. Entry
 * i of visible_ and the 16 floats at i * 16 in instances_ describe the same mesh, so neither may
 * be reordered alone. Positions reach the shaders relative to the camera, so view.viewProj must
 * not contain the camera's translation. Init must have succeeded before Draw.
 */
#include "platform/desktop/mesh_pass.h"

#include <algorithm>

#include "platform/desktop/stopwatch.h"

#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace platform::desktop {

namespace {

// Locations 3 to 6 take the columns of the instance matrix and must match the attribute numbers in
// Draw. For normals, an axis scaled by 2 is divided by 4 and multiplied by 2, which leaves the 1/2
// an inverse transpose gives. Logarithmic depth is multiplied by c.w to survive the perspective
// divide: with uLogDepthC 0.2, w = 0 lands at -1 and w = 1023 at 10 * 0.2 - 1 = 1. The max keeps
// log2 defined for points behind the camera.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
uniform float uLogDepthC;
out vec3 vNormal;
out vec4 vColor;
out vec3 vPos;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 wp = m * vec4(aPos, 1.0);
  vPos = wp.xyz;
  // Rotation times scale: dividing by the squared axis scales gives the inverse transpose without inverting.
  mat3 r = mat3(m);
  vNormal = r * (aNormal / vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2])));
  vColor = aColor;
  vec4 c = uViewProj * wp;
  if (uLogDepthC > 0.0) c.z = (log2(max(1e-6, 1.0 + c.w)) * uLogDepthC - 1.0) * c.w;
  gl_Position = c;
}
)";

// The arrays of 4 must match Lighting. uSunDir has to be of unit length, as it is dotted with a
// unit normal. A point light fades with the square of the remaining range, so at half range it
// gives 0.25. As vPos is relative to the camera, its length is the fog distance: density 0.01 at
// 100 units keeps exp(-1), about 37%, of the surface colour. Additive output is multiplied by
// alpha here because its blend function ignores alpha.
const char* kFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vPos;
uniform vec4 uBase;
uniform vec4 uEmissive;
uniform int uUnlit;
uniform int uAdditive;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uFog;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
out vec4 oColor;
void main() {
  vec4 albedo = uBase * vColor;
  vec3 c = albedo.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, uSunDir), 0.0);
    // A bounce from the side away from the sun keeps shadowed facets readable and apart.
    float back = max(-dot(n, uSunDir), 0.0) * 0.45;
    vec3 light = uAmbient * (0.8 + 0.2 * n.y + back) + uSunColor * d;
    for (int i = 0; i < uPointCount; ++i) {
      vec3 l = uPointPos[i].xyz - vPos;
      float dist = length(l);
      float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
      light += uPointColor[i] * att * att * max(dot(n, l / max(dist, 1e-4)), 0.0);
    }
    c *= light;
  }
  c += uEmissive.rgb * uEmissive.a;
  if (uFog.w > 0.0) {
    float f = exp(-pow(uFog.w * length(vPos), 2.0));
    c = mix(uFog.rgb, c, f);
  }
  oColor = uAdditive == 1 ? vec4(c * albedo.a, 1.0) : vec4(c, albedo.a);
}
)";

Vec3 Rgb(Color c, float k = 1.0f) { return {c.r * k, c.g * k, c.b * k}; }

}  // namespace

// Keeps the four point lights nearest the camera, judged by distance alone and not by range or
// intensity. cameraPos must be the position Draw's view uses, or the lights shift against the
// meshes.
Lighting MakeLighting(const FrameScene& scene, const RenderSettings& settings, Vec3 cameraPos) {
  Lighting l;
  // The default direction is about 0.994 long, so it is normalised for the case without a sun.
  l.sunDir = l.sunDir.Normalized();
  if (scene.sun) {
    // A directional light shines along its forward axis.
    l.sunDir = -(scene.sun->transform()->forward());
    l.sunColor = Rgb(scene.sun->color, scene.sun->intensity);
  }
  l.ambient = Rgb(settings.ambientLight);
  // Without fog the density stays 0, which the shader takes as off.
  if (settings.fog) l.fog = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, settings.fogDensity};
  std::vector<std::pair<float, const Light*>> near;
  for (const Light* p : scene.pointLights) near.emplace_back(Vec3::Distance(p->transform()->position(), cameraPos), p);
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [d, p] : near) {
    if (l.pointCount == 4) break;
    Vec3 pos = p->transform()->position() - cameraPos;
    // The shader divides by the range, so it is kept above zero.
    l.pointPos[l.pointCount] = {pos.x, pos.y, pos.z, std::max(0.01f, p->range)};
    l.pointColor[l.pointCount] = Rgb(p->color, p->intensity);
    ++l.pointCount;
  }
  return l;
}

// Fails before the instance buffer is made. A uniform the GLSL compiler drops gets location -1,
// which the glUniform calls ignore.
bool MeshPass::Init(std::string& error) {
  program_ = BuildProgram(kVertex, kFragment, "", error);
  if (!program_) return false;
  uViewProj_ = Uniform(program_, "uViewProj");
  uLogDepthC_ = Uniform(program_, "uLogDepthC");
  uBase_ = Uniform(program_, "uBase");
  uEmissive_ = Uniform(program_, "uEmissive");
  uUnlit_ = Uniform(program_, "uUnlit");
  uAdditive_ = Uniform(program_, "uAdditive");
  uSunDir_ = Uniform(program_, "uSunDir");
  uSunColor_ = Uniform(program_, "uSunColor");
  uAmbient_ = Uniform(program_, "uAmbient");
  uFog_ = Uniform(program_, "uFog");
  uPointCount_ = Uniform(program_, "uPointCount");
  uPointPos_ = Uniform(program_, "uPointPos");
  uPointColor_ = Uniform(program_, "uPointColor");
  glGenBuffers(1, &instanceVbo_);
  return true;
}

// Needs the GL context that Init used to be current still.
MeshPass::~MeshPass() {
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (program_) glDeleteProgram(program_);
}

int MeshPass::Draw(const FrameScene& scene, const ViewInfo& view, const Lighting& light, MeshCache& meshes) {
  if (!Prepare(scene, view)) return 0;

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  GLsizeiptr bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(float));
  // Fresh storage each time lets the driver keep the old block for draws still reading it, instead
  // of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, view.viewProj.m);
  glUniform1f(uLogDepthC_, view.logDepthC);
  glUniform3f(uSunDir_, light.sunDir.x, light.sunDir.y, light.sunDir.z);
  glUniform3f(uSunColor_, light.sunColor.x, light.sunColor.y, light.sunColor.z);
  glUniform3f(uAmbient_, light.ambient.x, light.ambient.y, light.ambient.z);
  glUniform4f(uFog_, light.fog.x, light.fog.y, light.fog.z, light.fog.w);
  glUniform1i(uPointCount_, light.pointCount);
  if (light.pointCount > 0) {
    // Passed as raw floats, so Vec4 and Vec3 must be tightly packed.
    glUniform4fv(uPointPos_, light.pointCount, &light.pointPos[0].x);
    glUniform3fv(uPointColor_, light.pointCount, &light.pointColor[0].x);
  }

  int calls = 0;
  // Neither start value matches a real run, so the first one drawn sets all its state.
  const Material* boundMat = nullptr;
  int boundState = -1;
  size_t i = 0;
  while (i < visible_.size()) {
    const MeshRenderer* r = visible_[i].item->renderer;
    const Material* mat = r->material.get();
    const Mesh* mesh = r->mesh.get();
    size_t j = i + 1;
    // Blended surfaces keep their back-to-front order, so only neighbours batch.
    while (j < visible_.size() && visible_[j].item->renderer->material.get() == mat &&
           visible_[j].item->renderer->mesh.get() == mesh)
      ++j;
    // An empty mesh yields null; its run is skipped, but i still moves on to j.
    const GpuMesh* gpu = meshes.Get(r->mesh);
    if (gpu) {
      // Packs three settings into one number to compare: blend value 1, double-sided and without
      // depth writes gives 4 + 2 + 0 = 6.
      int state = static_cast<int>(mat->blend) * 4 + (mat->doubleSided ? 2 : 0) + (mat->depthWrite ? 1 : 0);
      if (state != boundState) {
        boundState = state;
        if (mat->blend == BlendMode::Opaque) {
          glDisable(GL_BLEND);
        } else {
          glEnable(GL_BLEND);
          if (mat->blend == BlendMode::Additive) glBlendFunc(GL_ONE, GL_ONE);
          else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (mat->doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        // Glows never hide what lies behind them.
        glDepthMask(mat->depthWrite && mat->blend != BlendMode::Additive ? GL_TRUE : GL_FALSE);
      }
      if (mat != boundMat) {
        boundMat = mat;
        glUniform4f(uBase_, mat->baseColor.r, mat->baseColor.g, mat->baseColor.b, mat->baseColor.a);
        glUniform4f(uEmissive_, mat->emissive.r, mat->emissive.g, mat->emissive.b, mat->emissive.a);
        glUniform1i(uUnlit_, mat->unlit ? 1 : 0);
        glUniform1i(uAdditive_, mat->blend == BlendMode::Additive ? 1 : 0);
      }
      glBindVertexArray(gpu->vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      // Pointing the attributes at the run's first matrix stands in for a base instance: a run
      // starting at 3 begins at byte 3 * 64 = 192. glVertexAttribPointer records the buffer bound
      // at that moment, hence the bind above. The vertex array must already step attributes 3 to 6
      // once per instance.
      size_t offset = i * 16 * sizeof(float);
      for (GLuint a = 0; a < 4; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>(offset + a * 4 * sizeof(float)));
      glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
      ++calls;
    }
    i = j;
  }
  // Leaves blending off and culling and depth writes on for whatever draws next; a depth clear
  // also obeys the depth mask.
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  return calls;
}

bool MeshPass::Prepare(const FrameScene& scene, const ViewInfo& view) {
  Stopwatch watch(cpuMs);
  visible_.clear();
  for (const MeshItem& it : scene.meshes) {
    // The culling test takes the centre relative to the camera, like the matrices below.
    Vec3 c = it.center - view.position;
    if (!SphereVisible(view, c, it.radius)) continue;
    BlendMode b = it.renderer->material->blend;
    // Any blend mode other than these two joins the back-to-front group.
    int order = b == BlendMode::Opaque ? 0 : (b == BlendMode::Additive ? 1 : 2);
    // Depth along the view direction, not straight-line distance.
    visible_.push_back({&it, order, Vec3::Dot(c, view.forward)});
  }
  if (visible_.empty()) return false;
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.order == 2) return a.distance > b.distance;  // blended surfaces back to front
    const Material* ma = a.item->renderer->material.get();
    const Material* mb = b.item->renderer->material.get();
    // Pointer order means nothing in itself; it just puts equal materials, then equal meshes, side
    // by side so Draw can batch them.
    if (ma != mb) return ma < mb;
    return a.item->renderer->mesh.get() < b.item->renderer->mesh.get();
  });

  instances_.resize(visible_.size() * 16);
  float* dst = instances_.data();
  for (const Visible& v : visible_) {
    const Mat4& m = v.item->model;
    std::copy(m.m, m.m + 16, dst);
    // Elements 12 to 14 hold the translation. A mesh at x = 1003 seen from x = 1000 is drawn at 3,
    // so large world coordinates stay out of the shader.
    dst[12] -= view.position.x;
    dst[13] -= view.position.y;
    dst[14] -= view.position.z;
    dst += 16;
  }
  return true;
}

}  // namespace platform::desktop
