/*
 * Draws the background of a camera: one screen-covering triangle shaded by view direction, then
 * additive point stars. The constructor starts baking nebula noise on worker threads, Init
 * collects the result into a cube map and builds the star buffer, and Draw picks a program by
 * whether there is a sky material and a usable texture. Init must therefore succeed once before
 * Draw. The star buffer holds a single seed's stars and is rebuilt when a material asks for
 * another seed. The nebula and a third of the stars share kBandNormal, which keeps both along the
 * same band.
 */
#include "platform/desktop/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "platform/random.h"

namespace platform::desktop {

namespace {

// One program per sky kind, so a software rasteriser runs no branch it does not need.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
noperspective out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // Points of one depth plane are affine in screen space, so the direction interpolates exactly.
  vec4 w = uInvViewProj * vec4(p, 0.5, 1.0);
  vDir = w.xyz / w.w;
  gl_Position = vec4(p, 0.5, 1.0);
}
)";

// The square root makes the gradient change fastest at the horizon: d.y = 0.25 is already halfway
// to the zenith. For images, +z lands at u = 0.5 and straight up at v = 0. The sun disc fades in
// between about 2.6 and 2.0 degrees from its centre, and repeated squaring builds the 8th and 64th
// powers of the cosine for the wide and tight halos without calling pow.
const char* kSkyFragment = R"(
noperspective in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uNadir;
uniform vec3 uSunDir;
uniform vec4 uSunColor;
uniform samplerCube uCube;
uniform sampler2D uEquirect;
out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
#if defined(SKY_NEBULA)
  vec3 c = texture(uCube, d).rgb;
#else
#if defined(SKY_IMAGE)
  vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, acos(clamp(d.y, -1.0, 1.0)) / 3.1415927);
  vec3 c = texture(uEquirect, uv).rgb;
#else
  float t = d.y;
  vec3 c = t >= 0.0 ? mix(uHorizon, uZenith, sqrt(t)) : mix(uHorizon, uNadir, sqrt(-t));
#endif
  if (uSunColor.a > 0.0) {
    float s = max(dot(d, uSunDir), 0.0);
    float disc = smoothstep(0.9990, 0.9994, s);
    float s8 = s * s;
    s8 *= s8;
    s8 *= s8;
    float s64 = s8 * s8;
    s64 *= s64;
    s64 *= s64;
    c += uSunColor.rgb * uSunColor.a * (disc * 3.0 + s64 * 0.35 + s8 * 0.08);
  }
#endif
  oColor = vec4(c, 1.0);
}
)";

// The star's direction is used as a position one unit away, so uViewProj must be relative to the
// camera. Setting z to half of w fixes depth at 0.5 after the divide, so the near and far planes
// never clip a star.
const char* kStarVertex = R"(
layout(location = 0) in vec4 aDirSize;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProj;
uniform float uScale;
uniform float uAlpha;
out vec3 vColor;
void main() {
  vec4 c = uViewProj * vec4(aDirSize.xyz, 1.0);
  gl_Position = vec4(c.xy, 0.5 * c.w, c.w);
  gl_PointSize = aDirSize.w * uScale;
  vColor = aColor * uAlpha;
}
)";

const char* kStarFragment = R"(
in vec3 vColor;
out vec4 oColor;
void main() {
  float r = length(gl_PointCoord * 2.0 - 1.0);
  float a = clamp(1.0 - r, 0.0, 1.0);
  oColor = vec4(vColor * (a * a * 1.6), 1.0);
}
)";

// [SECTION] procedural nebula

float Hash(int x, int y, int z) {
  // Unsigned arithmetic wraps by definition, so negative cell coordinates and large products are
  // well defined here; signed multiplication could overflow.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(z) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 24 bits, which a float holds exactly, and divides by the largest such value, giving 0 to
  // 1 inclusive.
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
}

float ValueNoise(Vec3 p) {
  // floor, not a plain cast, keeps cells continuous below zero: -0.3 belongs to cell -1 with
  // fraction 0.7, where truncation would give cell 0 and fraction -0.3.
  int xi = static_cast<int>(std::floor(p.x)), yi = static_cast<int>(std::floor(p.y)), zi = static_cast<int>(std::floor(p.z));
  float fx = p.x - xi, fy = p.y - yi, fz = p.z - zi;
  // Smoothed weights have zero slope at both ends, which hides the cell borders; 0.25 becomes
  // about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  fz = fz * fz * (3 - 2 * fz);
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  float x00 = lerp(Hash(xi, yi, zi), Hash(xi + 1, yi, zi), fx);
  float x10 = lerp(Hash(xi, yi + 1, zi), Hash(xi + 1, yi + 1, zi), fx);
  float x01 = lerp(Hash(xi, yi, zi + 1), Hash(xi + 1, yi, zi + 1), fx);
  float x11 = lerp(Hash(xi, yi + 1, zi + 1), Hash(xi + 1, yi + 1, zi + 1), fx);
  return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

// Sums five octaves with weights 0.5 down to 0.03125, so the result lies between 0 and 0.96875.
// The thresholds in NebulaColor are tuned to that range. The uneven 2.03 step and the offset keep
// the octaves' lattices from lining up.
float Fbm(Vec3 p) {
  float sum = 0.0f, amp = 0.5f;
  for (int i = 0; i < 5; ++i) {
    sum += ValueNoise(p) * amp;
    p = p * 2.03f + Vec3{1.7f, 9.2f, 4.1f};
    amp *= 0.5f;
  }
  return sum;
}

const Vec3 kBandNormal = Vec3{0.25f, 0.92f, 0.3f}.Normalized();

Vec3 NebulaColor(Vec3 d) {
  float h = Vec3::Dot(d, kBandNormal);
  // h is the sine of the angle away from the band's plane, so the glow is full at h = 0 and falls
  // to about 37% at h = 0.22.
  float band = std::exp(-(h * h) / (0.22f * 0.22f));
  float n = Fbm(d * 2.6f);
  float m = Fbm(d * 1.4f + Vec3{7, 3, 1});
  // A much narrower profile cuts a dark lane along the middle of the band, removing at most 55% of
  // the glow where the noise is strong.
  float dust = 1.0f - 0.55f * std::exp(-(h * h) / (0.05f * 0.05f)) * Clamp01(Fbm(d * 6.0f) * 1.6f - 0.3f);
  Vec3 violet{0.10f, 0.035f, 0.15f}, teal{0.02f, 0.08f, 0.13f}, warm{0.14f, 0.06f, 0.05f};
  Vec3 tint = Vec3::Lerp(violet, teal, m) * (1.0f - 0.4f * band) + warm * (0.4f * band * m);
  // Noise below about 0.17 gives no glow and above about 0.83 gives full glow, which leaves gaps
  // between the clouds.
  float glow = band * Clamp01(n * 1.5f - 0.25f) * dust;
  // A second, fainter cloud off the band keeps the rest of the sky from reading as flat black.
  float cloud = std::pow(Clamp01(Fbm(d * 1.8f + Vec3{3, 11, 5}) * 1.7f - 0.55f), 2.0f) * 0.5f;
  Vec3 base{0.004f, 0.006f, 0.014f};
  return base + tint * (glow * 1.5f + cloud * 1.2f);
}

// Face numbers follow GL's order from GL_TEXTURE_CUBE_MAP_POSITIVE_X, because BuildNebula adds the
// same index to that constant.
Vec3 CubeDirection(int face, float u, float v) {
  // OpenGL cube map face orientation (u, v in -1..1).
  switch (face) {
    case 0: return Vec3{1, -v, -u}.Normalized();
    case 1: return Vec3{-1, -v, u}.Normalized();
    case 2: return Vec3{u, 1, v}.Normalized();
    case 3: return Vec3{u, -1, -v}.Normalized();
    case 4: return Vec3{u, -v, 1}.Normalized();
    default: return Vec3{-u, -v, -1}.Normalized();
  }
}

}  // namespace

bool SkyPass::SkyProgram::Build(const char* defines, std::string& error) {
  id = BuildProgram(kSkyVertex, kSkyFragment, defines, error);
  if (!id) return false;
  // A uniform compiled out of a variant has location -1, and GL ignores writes to it, so Draw can
  // set the same list for gradient and image skies.
  invViewProj = Uniform(id, "uInvViewProj");
  zenith = Uniform(id, "uZenith");
  horizon = Uniform(id, "uHorizon");
  nadir = Uniform(id, "uNadir");
  sunDir = Uniform(id, "uSunDir");
  sunColor = Uniform(id, "uSunColor");
  cube = Uniform(id, "uCube");
  equirect = Uniform(id, "uEquirect");
  return true;
}

bool SkyPass::Init(std::string& error) {
  if (!sky_[kNebula].Build("#define SKY_NEBULA", error) || !sky_[kGradient].Build("", error) ||
      !sky_[kImage].Build("#define SKY_IMAGE", error))
    return false;
  starProgram_ = BuildProgram(kStarVertex, kStarFragment, "", error);
  if (!starProgram_) return false;
  uStarViewProj_ = Uniform(starProgram_, "uViewProj");
  uStarAlpha_ = Uniform(starProgram_, "uAlpha");
  uStarScale_ = Uniform(starProgram_, "uScale");
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &starVao_);
  glGenBuffers(1, &starVbo_);
  BuildNebula();
  BuildStars(1);
  return true;
}

SkyPass::~SkyPass() {
  // The future is no longer valid once BuildNebula has taken its result, and waiting on it then
  // would be undefined.
  if (nebulaPixels_.valid()) nebulaPixels_.wait();
  glDeleteTextures(1, &nebula_);
  glDeleteBuffers(1, &starVbo_);
  glDeleteVertexArrays(1, &starVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  for (SkyProgram& p : sky_)
    if (p.id) glDeleteProgram(p.id);
  if (starProgram_) glDeleteProgram(starProgram_);
}

SkyPass::SkyPass() {
  // The nebula's noise is the slowest part of start-up; it runs while the window and context open.
  nebulaPixels_ = std::async(std::launch::async, [] {
    // Each worker writes to its own face's vector, so no lock is needed; px is shared by
    // reference, so all workers must be joined before it is returned.
    std::vector<std::vector<float>> px(6, std::vector<float>(kNebulaSize * kNebulaSize * 3));
    std::vector<std::thread> workers;
    for (int face = 0; face < 6; ++face)
      workers.emplace_back([face, &px] {
        for (int y = 0; y < kNebulaSize; ++y)
          for (int x = 0; x < kNebulaSize; ++x) {
            // Samples at texel centres: with 128 texels, x = 0 gives u = -0.996 and x = 127 gives
            // 0.996.
            float u = (x + 0.5f) / kNebulaSize * 2.0f - 1.0f, v = (y + 0.5f) / kNebulaSize * 2.0f - 1.0f;
            Vec3 c = NebulaColor(CubeDirection(face, u, v));
            float* p = &px[static_cast<size_t>(face)][(static_cast<size_t>(y) * kNebulaSize + static_cast<size_t>(x)) * 3];
            p[0] = c.x;
            p[1] = c.y;
            p[2] = c.z;
          }
      });
    for (std::thread& t : workers) t.join();
    return px;
  });
}

void SkyPass::BuildNebula() {
  // Blocks until the bake is finished and empties the future, so this can run only once per
  // SkyPass.
  std::vector<std::vector<float>> px = nebulaPixels_.get();
  glGenTextures(1, &nebula_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, nebula_);
  for (int face = 0; face < 6; ++face)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGB16F, kNebulaSize, kNebulaSize, 0,
                 GL_RGB, GL_FLOAT, px[static_cast<size_t>(face)].data());
  // Just level 0 is uploaded, and the default minifying filter expects mipmaps; without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  // Global GL state: linear filtering may then blend across neighbouring faces, where it would
  // otherwise show seams.
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
}

void SkyPass::BuildStars(uint32_t seed) {
  starSeed_ = seed;
  Random rng(seed);
  std::vector<float> data;
  data.reserve(kStarCount * 7);
  for (int i = 0; i < kStarCount; ++i) {
    Vec3 d = rng.OnUnitSphere();
    // A third of the stars crowd toward the nebula band, like a galaxy seen edge on.
    if (i % 3 == 0) {
      float h = Vec3::Dot(d, kBandNormal);
      // Removes 80% of the distance from the band's plane, so h = 0.5 shrinks to 0.1 before
      // renormalising. Choosing by index rather than by chance keeps the mix even in any leading
      // part of the buffer, which is what Draw uses for lower densities.
      d = (d - kBandNormal * (h * 0.8f)).Normalized();
    }
    float r = rng.Value();
    // The same r drives brightness and size, so bright stars are also large: r = 0.5 gives only
    // about 0.26, r = 1 gives 1.
    float bright = 0.25f + 0.75f * std::pow(r, 6.0f);  // many faint, few bright
    float size = 1.6f + 2.4f * std::pow(r, 8.0f);
    float temp = rng.Value();
    Vec3 col = temp < 0.15f ? Vec3{1.0f, 0.75f, 0.55f} : (temp < 0.45f ? Vec3{0.75f, 0.85f, 1.0f} : Vec3{1.0f, 0.97f, 0.92f});
    // About one star in fifty, some 120 of the 6000, is made a standout whatever r was.
    if (rng.Value() < 0.02f) {
      bright = 1.6f;
      size = 4.5f;
    }
    // Seven floats per star; the order must match the attribute offsets and stride set below.
    data.insert(data.end(), {d.x, d.y, d.z, size, col.x * bright, col.y * bright, col.z * bright});
  }
  glBindVertexArray(starVao_);
  glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

void SkyPass::Draw(const ViewInfo& view, const SkyMaterial* sky, TextureCache& textures) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  Mat4 inv = view.viewProj.Inverse();
  float starAlpha = 1.0f;
  if (!sky) {
    const SkyProgram& p = sky_[kNebula];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, inv.m);
    glUniform1i(p.cube, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, nebula_);
  } else {
    // A texture that yields no GL name falls back to the material's gradient.
    GLuint tex = sky->texture ? textures.Get(sky->texture) : 0;
    const SkyProgram& p = sky_[tex ? kImage : kGradient];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, inv.m);
    glUniform3f(p.zenith, sky->zenith.r, sky->zenith.g, sky->zenith.b);
    glUniform3f(p.horizon, sky->horizon.r, sky->horizon.g, sky->horizon.b);
    glUniform3f(p.nadir, sky->nadir.r, sky->nadir.g, sky->nadir.b);
    Vec3 s = sky->sunDirection.Normalized();
    glUniform3f(p.sunDir, s.x, s.y, s.z);
    glUniform4f(p.sunColor, sky->sunColor.r, sky->sunColor.g, sky->sunColor.b, sky->sunColor.a);
    glUniform1i(p.equirect, 0);
    if (tex) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
    }
    starAlpha = Clamp01(sky->starDensity);
    if (sky->starSeed != starSeed_) BuildStars(sky->starSeed);
  }
  // The triangle's corners come from gl_VertexID, as (-1,-1), (3,-1) and (-1,3), so no attributes
  // are needed, but a core profile still requires a bound vertex array.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  // Without a perspective divide the unit directions would be drawn as a small ball instead of
  // spreading across the sky.
  if (starAlpha > 0.0f && !view.orthographic) {
    glEnable(GL_BLEND);
    // Adding light gives the same result in any order, so the stars need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glUseProgram(starProgram_);
    glUniformMatrix4fv(uStarViewProj_, 1, GL_FALSE, view.viewProj.m);
    glUniform1f(uStarAlpha_, 1.0f);
    glUniform1f(uStarScale_, std::max(1.0f, view.pixelScale));
    glBindVertexArray(starVao_);
    // Density shortens the draw instead of dimming it: 0.5 draws the first 3000 stars.
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(kStarCount * starAlpha));
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  // Meshes are drawn next and RenderCamera does not turn depth writes back on after the sky, so
  // this must.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace platform::desktop
