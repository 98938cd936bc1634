/*
 * Turns the enums of palette.h into fixed colours, computes planet surface colours from noise
 * samples, and hands out named materials and skies. Constant tables feed the colour lookups, and
 * the material functions call those same lookups, so a change to one tone reaches both meshes and
 * materials. Each material function goes through Cached, which joins a name to a fill step run on
 * a default Material. The name is the cache key, so it has to encode whatever parameter the fill
 * step reads.
 */
#include "content/kit/palette.h"

#include <cmath>
#include <string>

#include "content/kit/cache.h"
#include "content/kit/noise.h"

namespace content::kit {

using platform::BlendMode;
using platform::Material;
using platform::MaterialRef;

namespace {

constexpr Color Hex(unsigned rgb, float a = 1.0f) { return Color::Hex(rgb, a); }

// The values are positional and follow the member order of ColorFamily, so reordering that struct
// silently repaints every side. Only the sixth entry, the canopy, passes an alpha below 1.
const ColorFamily kRebellion{Hex(0xD8CFBE), Hex(0xF0EADC), Hex(0x7E7464), Hex(0xD24A26),
                             Hex(0xC9A46E), Hex(0x2B3A44, 0.72f), Hex(0xFF8A3D), Hex(0xFF3A28)};
const ColorFamily kRepublic{Hex(0xDDE6EE), Hex(0xFAFCFF), Hex(0x4C5F75), Hex(0x2F6CD0),
                            Hex(0x94B4D2), Hex(0x1E3550, 0.70f), Hex(0x5CC8FF), Hex(0x3C8CFF)};
const ColorFamily kDrekk{Hex(0x3C4044), Hex(0x5C6267), Hex(0x1C1E21), Hex(0xB8F03A),
                         Hex(0x6E7D3C), Hex(0x1A2410, 0.80f), Hex(0xC6FF4A), Hex(0x46FF6A)};
const ColorFamily kUnion{Hex(0xB88A3E), Hex(0xD6AE62), Hex(0x5A4226), Hex(0x9C4622),
                         Hex(0x7C6C52), Hex(0x3A2C1E, 0.75f), Hex(0xFFA040), Hex(0xFF5A2A)};

// Deep, low, mid, high, atmosphere.
const PlanetTones kOcean{Hex(0x0E2A5C), Hex(0x1B4F8F), Hex(0x3D8C5A), Hex(0xE8EEF2), Hex(0x6FB8FF, 0.55f)};
const PlanetTones kDesert{Hex(0x7A4A26), Hex(0xB8793E), Hex(0xD9A966), Hex(0xF2D7A0), Hex(0xFFC58A, 0.40f)};
const PlanetTones kIce{Hex(0x5C7A96), Hex(0x9DB8CF), Hex(0xD2E2EE), Hex(0xFFFFFF), Hex(0xBFE4FF, 0.45f)};
const PlanetTones kLava{Hex(0x1A0E0C), Hex(0x3A1E16), Hex(0xC23A12), Hex(0xFFB03A), Hex(0xFF6A2A, 0.50f)};
const PlanetTones kGas{Hex(0x8A5A3A), Hex(0xC28A5A), Hex(0xE2BE8E), Hex(0xF6E6C8), Hex(0xFFD9A8, 0.50f)};
const PlanetTones kForest{Hex(0x123A22), Hex(0x2C6434), Hex(0x5E8E3E), Hex(0xC9D6A0), Hex(0x9CE6B0, 0.45f)};
// Black at strength 0 leaves the additive atmosphere material nothing to add, so an airless body
// needs no special case there.
const PlanetTones kMoon{Hex(0x3A3A3E), Hex(0x5E5E62), Hex(0x8C8A88), Hex(0xC4C2BC), Hex(0x000000, 0.0f)};

// Piecewise blend with b at the midpoint: t = 0.25 lies halfway from a to b, t = 0.75 halfway from
// b to c. Both halves meet in b at 0.5, so there is no seam.
Color Mix3(Color a, Color b, Color c, float t) {
  return t < 0.5f ? Color::Lerp(a, b, t * 2.0f) : Color::Lerp(b, c, t * 2.0f - 1.0f);
}

// A function-local static is built on first use, so callers don't depend on initialisation order.
// Every material function shares this one cache, which is why their names carry prefixes such as
// "glow_" and "shield_".
NamedCache<Material>& Materials() {
  static NamedCache<Material> cache;
  return cache;
}

// The fill step starts from a default Material and sets only what differs. It captures the
// caller's arguments by reference, so it must run before the caller returns and must not be
// stored.
template <class Fill>
MaterialRef Cached(const std::string& name, Fill&& fill) {
  return Materials().Get(name, [&] {
    auto m = std::make_shared<Material>();
    m->name = name;
    fill(*m);
    return m;
  });
}

// The result becomes part of a cache key, so two glows must never share a word.
const char* GlowName(Glow g) {
  switch (g) {
    case Glow::Blue: return "blue";
    case Glow::Orange: return "orange";
    case Glow::Green: return "green";
    case Glow::Red: return "red";
    case Glow::White: return "white";
  }
  return "blue";
}

const char* PlanetName(PlanetKind k) {
  switch (k) {
    case PlanetKind::Ocean: return "ocean";
    case PlanetKind::Desert: return "desert";
    case PlanetKind::Ice: return "ice";
    case PlanetKind::Lava: return "lava";
    case PlanetKind::Gas: return "gas";
    case PlanetKind::Forest: return "forest";
    case PlanetKind::Moon: return "moon";
  }
  return "ocean";
}

}  // namespace

// [SECTION] colours

const ColorFamily& Family(Side side) {
  switch (side) {
    case Side::Rebellion: return kRebellion;
    case Side::Republic: return kRepublic;
    case Side::Drekk: return kDrekk;
    case Side::Union: return kUnion;
  }
  return kUnion;
}

Color GlowColor(Glow glow) {
  switch (glow) {
    case Glow::Blue: return Hex(0x5CC8FF);
    case Glow::Orange: return Hex(0xFF8A3D);
    case Glow::Green: return Hex(0xB8FF4A);
    case Glow::Red: return Hex(0xFF3A2A);
    case Glow::White: return Hex(0xF4F8FF);
  }
  return Color::White();
}

Color BoltTone(BoltColor bolt) {
  switch (bolt) {
    case BoltColor::Red: return Hex(0xFF3A28);
    case BoltColor::Green: return Hex(0x46FF6A);
    case BoltColor::Blue: return Hex(0x3C9CFF);
  }
  return Color::White();
}

const PlanetTones& Tones(PlanetKind kind) {
  switch (kind) {
    case PlanetKind::Ocean: return kOcean;
    case PlanetKind::Desert: return kDesert;
    case PlanetKind::Ice: return kIce;
    case PlanetKind::Lava: return kLava;
    case PlanetKind::Gas: return kGas;
    case PlanetKind::Forest: return kForest;
    case PlanetKind::Moon: return kMoon;
  }
  return kMoon;
}

// The inputs are expected in the ranges given in the header. Latitude matters only to gas planets;
// the other kinds work from height, detail or both.
Color PlanetSurface(PlanetKind kind, float h, float detail, float latitude) {
  const PlanetTones& t = Tones(kind);
  switch (kind) {
    case PlanetKind::Ocean:
    case PlanetKind::Forest: {
      // Sea level on the height scale; the lower forest value leaves more land. Sea colour reaches
      // low exactly here while land starts at mid, which makes the coastline a sharp edge. On an
      // ocean world, h = 0.36 is halfway from 0.2 to 0.52 and gives an even mix of deep and low.
      float sea = kind == PlanetKind::Ocean ? 0.52f : 0.40f;
      Color col = h < sea ? Color::Lerp(t.deep, t.low, SmoothStep(0.2f, sea, h))
                          : Mix3(t.mid, Shade(t.mid, 0.8f), t.high, SmoothStep(sea, 0.85f, h));
      // Applied last so that clouds cover sea and land alike. A detail of 0.68 is half of the
      // ramp, giving 0.5 × 0.85 = 0.425 white.
      return Color::Lerp(col, Color::White(), SmoothStep(0.58f, 0.78f, detail) * 0.85f);  // clouds
    }
    case PlanetKind::Desert: return Mix3(t.low, t.mid, t.high, SmoothStep(0.3f, 0.75f, h));
    case PlanetKind::Ice:
      // The narrow ramp gives patches a crisp border. Above 0.5 the step stays at 1, so the whole
      // patch is tinted halfway to low, not just its outline.
      return Color::Lerp(Mix3(t.deep, t.mid, t.high, SmoothStep(0.25f, 0.65f, h)), t.low,
                         SmoothStep(0.47f, 0.5f, detail) * 0.5f);
    case PlanetKind::Lava: {
      // Peaks where the height crosses 0.5 and fades to nothing 0.035 to either side, so cracks
      // follow a contour line of the noise. At h = 0.5175 the crack strength is one half.
      float crack = 1.0f - SmoothStep(0.0f, 0.035f, std::fabs(h - 0.5f));
      return Color::Lerp(Color::Lerp(t.deep, t.low, h), t.high, crack);
    }
    case PlanetKind::Gas: {
      // From pole to pole the phase runs through 22 radians, about three and a half bands. Height
      // shifts it by up to 2.5 radians either way, which makes the bands waver.
      float band = 0.5f + 0.5f * std::sin(latitude * 11.0f + (h - 0.5f) * 5.0f);
      // The weights sum to 1, keeping the blend within Mix3's 0 to 1 range.
      return Mix3(t.low, t.mid, t.high, band * 0.8f + detail * 0.2f);
    }
    case PlanetKind::Moon: {
      // Detail climbs to a bright rim at 0.66 to 0.68, then drops to 0.4 from 0.74 on, leaving a
      // dimmer floor. The final blend toward high is thus 0.6 on the rim and 0.24 inside.
      float crater = SmoothStep(0.62f, 0.66f, detail) - SmoothStep(0.68f, 0.74f, detail) * 0.6f;
      return Color::Lerp(Mix3(t.deep, t.low, t.mid, h), t.high, crater * 0.6f);
    }
  }
  return t.mid;
}

Color GroundTone(GroundKind kind) {
  switch (kind) {
    case GroundKind::Sand: return Hex(0xCFA66A);
    case GroundKind::Rock: return Hex(0x6E6660);
    case GroundKind::Snow: return Hex(0xE6EEF4);
    case GroundKind::Deck: return Hex(0x5A6068);
  }
  return Color::White();
}

// [SECTION] materials

MaterialRef HullMaterial() {
  return Cached("hull", [](Material&) {});
}

MaterialRef CanopyMaterial() {
  return Cached("canopy", [](Material& m) {
    m.baseColor = Hex(0x8FB8D8, 0.55f);
    m.emissive = Hex(0x3C6A90, 0.15f);
    m.blend = BlendMode::Alpha;
    // Without a depth write, the glass doesn't hide surfaces behind it that are drawn later.
    m.depthWrite = false;
  });
}

MaterialRef EngineGlowMaterial(Glow glow) {
  return Cached(std::string("glow_") + GlowName(glow), [&](Material& m) {
    Color c = GlowColor(glow);
    m.baseColor = c;
    m.emissive = WithAlpha(c, 1.0f);
    m.unlit = true;
  });
}

MaterialRef BoltMaterial(BoltColor bolt) {
  // Indexed by the enum's value, so the order must match BoltColor; the same holds for the ground
  // and sky name tables.
  static constexpr const char* kNames[] = {"bolt_red", "bolt_green", "bolt_blue"};
  return Cached(kNames[static_cast<int>(bolt)], [&](Material& m) {
    Color c = BoltTone(bolt);
    m.baseColor = c;
    m.emissive = c;
    m.blend = BlendMode::Additive;
    m.unlit = true;
    m.depthWrite = false;
  });
}

MaterialRef ShieldMaterial(Glow tint) {
  return Cached(std::string("shield_") + GlowName(tint), [&](Material& m) {
    m.baseColor = WithAlpha(GlowColor(tint), 0.28f);
    m.emissive = WithAlpha(GlowColor(tint), 0.35f);
    m.blend = BlendMode::Alpha;
    m.doubleSided = true;
    m.depthWrite = false;
  });
}

MaterialRef PlanetMaterial(PlanetKind kind) {
  return Cached(std::string("planet_") + PlanetName(kind), [&](Material& m) {
    // Only lava overrides anything; the other kinds keep the default material under their own
    // name.
    if (kind == PlanetKind::Lava) m.emissive = WithAlpha(Tones(kind).mid, 0.35f);
  });
}

MaterialRef AtmosphereMaterial(PlanetKind kind) {
  return Cached(std::string("atmosphere_") + PlanetName(kind), [&](Material& m) {
    Color c = Tones(kind).atmosphere;
    // Strength is multiplied into the rgb and alpha set to 1: ocean's blue channel of 1.0 becomes
    // 0.55. The emissive colour keeps the strength in its alpha instead.
    m.baseColor = Shade(WithAlpha(c, 1.0f), c.a);
    m.emissive = c;
    m.blend = BlendMode::Additive;
    m.unlit = true;
    m.depthWrite = false;
  });
}

MaterialRef GroundMaterial(GroundKind kind) {
  static constexpr const char* kNames[] = {"ground_sand", "ground_rock", "ground_snow", "ground_deck"};
  return Cached(kNames[static_cast<int>(kind)], [&](Material& m) { m.baseColor = GroundTone(kind); });
}

MaterialRef RockMaterial() {
  return Cached("rock", [](Material& m) { m.baseColor = Hex(0xB0A898); });
}

MaterialRef FlatMaterial() {
  return Cached("flat", [](Material& m) { m.unlit = true; });
}

// [SECTION] skies

platform::SkyMaterialRef Sky(SkyLook look) {
  // Skies have a cache of their own, with const elements, so callers can't alter a shared sky
  // through the returned reference.
  static NamedCache<const platform::SkyMaterial> skies;
  static constexpr const char* kNames[] = {"sky_deep_space", "sky_nebula", "sky_dusk", "sky_desert_day",
                                           "sky_ice_day"};
  return skies.Get(kNames[static_cast<int>(look)], [&] {
    auto s = std::make_shared<platform::SkyMaterial>();
    s->name = kNames[static_cast<int>(look)];
    switch (look) {
      case SkyLook::DeepSpace:
        break;  // the engine defaults are our deep-space look
      case SkyLook::Nebula:
        s->zenith = Hex(0x0A0620);
        s->horizon = Hex(0x2A1240);
        s->nadir = Hex(0x061424);
        s->starDensity = 0.8f;
        s->starSeed = 7;
        break;
      case SkyLook::Dusk:
        s->zenith = Hex(0x2A2450);
        s->horizon = Hex(0xE88A5A);
        s->nadir = Hex(0x3A2430);
        s->starDensity = 0.25f;
        s->starSeed = 3;
        // Not a unit vector (its length is about 1.09), nor are the two daytime directions, so
        // normalise before using them in angle calculations.
        s->sunDirection = {-0.4f, 0.15f, 1.0f};
        s->sunColor = Hex(0xFFC890, 1.0f);
        break;
      case SkyLook::DesertDay:
        s->zenith = Hex(0x5E8EC8);
        s->horizon = Hex(0xE6C89A);
        s->nadir = Hex(0x8A6A44);
        s->starDensity = 0.0f;
        s->sunDirection = {0.3f, 0.6f, 0.8f};
        s->sunColor = Hex(0xFFF4DC, 1.0f);
        break;
      case SkyLook::IceDay:
        s->zenith = Hex(0x6A9AD0);
        s->horizon = Hex(0xDCEAF6);
        s->nadir = Hex(0xA8BCCE);
        s->starDensity = 0.0f;
        s->sunDirection = {-0.2f, 0.35f, 1.0f};
        s->sunColor = Hex(0xFFFFFF, 1.0f);
        break;
    }
    return s;
  });
}

}  // namespace content::kit
