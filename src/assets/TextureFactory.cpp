#include "assets/TextureFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <numbers>
#include <string>

#include "platform/ui/Font.h"

namespace rollway {
namespace {

// Digits 0–9 as 3 × 5 bitmaps, one row per entry, the top bit the left column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// Adding a half before the cast rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The
// channel must lie in 0 to 1, as converting a float outside the byte range is undefined.
std::uint8_t Byte(float channel) { return static_cast<std::uint8_t>(channel * 255.0f + 0.5f); }

}  // namespace

namespace {

constexpr std::uint8_t kPlate[3] = {30, 40, 90};
// As bytes this is 255, 230, 120, the same colour the bitmap digits are painted with, so both
// kinds of level picture match; keep the two in step.
constexpr glm::vec4 kLettering{1.0f, 0.9f, 0.47f, 1};

/// The level number in the UI font, as large as fits the plate.
/// Painted when first drawn: laying out and rasterising the lettering at this size is most of a
/// headless start-up's work otherwise, for pictures nobody sees.
platform::TextureRef LetteredLevelPicture(std::shared_ptr<platform::Font> font, const std::string& text) {
  // Sides of powers of two, as every texture the world draws has (see platform::MeshPass).
  constexpr int kWidth = 256;
  constexpr int kHeight = 128;
  return platform::Texture::Deferred(
      fmt::format("Level{}", text), kWidth, kHeight,
      [font = std::move(font), text] {
        constexpr int kLargest = 100;
        const platform::Rect plate{0, 0, kWidth, kHeight};
        int size = kLargest;
        const float width = font->LayOut(text, size, plate, platform::TextAnchor::MiddleCenter).bounds.width;
        if (width > kWidth * 0.88f)
          size = static_cast<int>(static_cast<float>(size) * kWidth * 0.88f / width);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight * 4));
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
          rgba[i] = kPlate[0];
          rgba[i + 1] = kPlate[1];
          rgba[i + 2] = kPlate[2];
          rgba[i + 3] = 255;
        }
        font->DrawInto(rgba, kWidth, kHeight, text, size, plate, platform::TextAnchor::MiddleCenter,
                       kLettering);
        return rgba;
      },
      platform::Texture::Wrap::Clamp, platform::Texture::Filter::Linear);
}

}  // namespace

platform::TextureRef TextureFactory::LevelPicture(int level) {
  const std::string text = std::to_string(level);
  if (std::shared_ptr<platform::Font> font = platform::Font::Default())
    return LetteredLevelPicture(std::move(font), text);

  constexpr int kScale = 8;  // pixels per bitmap cell
  constexpr int kMargin = 8;
  const int digitWidth = 3 * kScale;
  // The plate is widened to sides of powers of two, the digits in its middle.
  auto powerOfTwo = [](int at) {
    int side = 1;
    while (side < at) side *= 2;
    return side;
  };
  const int digitsWidth = static_cast<int>(text.size()) * (digitWidth + kScale) - kScale;
  const int width = powerOfTwo(kMargin * 2 + digitsWidth);
  const int height = powerOfTwo(kMargin * 2 + 5 * kScale);
  const int top = (height - 5 * kScale) / 2;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  for (int i = 0; i < width * height; ++i) {
    rgba[static_cast<std::size_t>(i * 4) + 0] = kPlate[0];
    rgba[static_cast<std::size_t>(i * 4) + 1] = kPlate[1];
    rgba[static_cast<std::size_t>(i * 4) + 2] = kPlate[2];
    rgba[static_cast<std::size_t>(i * 4) + 3] = 255;
  }
  for (std::size_t d = 0; d < text.size(); ++d) {
    if (text[d] < '0' || text[d] > '9') continue;  // the minus sign of a negative level is left out
    const auto& bitmap = kDigits[static_cast<std::size_t>(text[d] - '0')];
    const int left = (width - digitsWidth) / 2 + static_cast<int>(d) * (digitWidth + kScale);
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        if ((bitmap[static_cast<std::size_t>(row)] >> (2 - column) & 1) == 0) continue;
        for (int y = 0; y < kScale; ++y) {
          for (int x = 0; x < kScale; ++x) {
            const int px = left + column * kScale + x;
            const int py = top + row * kScale + y;
            std::uint8_t* p = &rgba[static_cast<std::size_t>((py * width + px) * 4)];
            p[0] = 255;
            p[1] = 230;
            p[2] = 120;
          }
        }
      }
    }
  }
  return platform::Texture::Create("Level" + text, width, height, std::move(rgba),
                                   platform::Texture::Wrap::Clamp, platform::Texture::Filter::Nearest);
}

namespace {

/// A lattice value noise that repeats every `period` cells, smoothly interpolated: the basis of the
/// cloud textures.
class TiledNoise {
 public:
  TiledNoise(int period, std::uint32_t seed)
      : period_(period), values_(static_cast<std::size_t>(period * period)) {
    std::uint32_t state = seed;
    for (float& value : values_) {
      state = state * 1664525u + 1013904223u;  // a fixed sequence: the same clouds every start
      value = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
  }
  /// The noise at (x, y) in cells, in [0, 1].
  float At(float x, float y) const {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
  }

 private:
  float Value(int x, int y) const {
    const int wx = ((x % period_) + period_) % period_, wy = ((y % period_) + period_) % period_;
    return values_[static_cast<std::size_t>(wy * period_ + wx)];
  }
  int period_;
  std::vector<float> values_;
};

}  // namespace

const platform::TextureRef& TextureFactory::CloudNoise() {
  // Painted when the sky is first drawn: a run that never draws (headless) never pays for the noise.
  constexpr int kSize = 128;
  static const platform::TextureRef texture = platform::Texture::Deferred("CloudNoise", kSize, kSize, [] {
    constexpr int kOctaves = 5;
    std::vector<TiledNoise> octaves;
    for (int octave = 0; octave < kOctaves; ++octave)
      octaves.emplace_back(4 << octave, 0x9e3779b9u + static_cast<std::uint32_t>(octave) * 7919u);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        float sum = 0, weight = 0, amplitude = 1;
        for (int octave = 0; octave < kOctaves; ++octave) {
          const float cells = static_cast<float>(4 << octave) / kSize;
          sum += amplitude * octaves[static_cast<std::size_t>(octave)].At(static_cast<float>(x) * cells,
                                                                          static_cast<float>(y) * cells);
          weight += amplitude;
          amplitude *= 0.5f;
        }
        // Billows: the middle of the range spread out, so tops and hollows both show.
        const float value = std::clamp((sum / weight - 0.5f) * 1.8f + 0.5f, 0.0f, 1.0f);
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
        p[0] = p[1] = p[2] = Byte(value);
        p[3] = 255;
      }
    }
    return rgba;
  });
  return texture;
}

namespace {

/// A grey floor texture from `tone` (the pattern's light or dark at a pixel, in [0, 1]), worn by a
/// soft mottle and a fine grain, so a floor reads as a surface and not as flat paint: subtle
/// (under a tenth), the tint and the pattern stay in charge. Painted when a floor is first drawn.
platform::TextureRef Floor(const char* name, const auto& tone) {
  constexpr int kSize = 128;
  return platform::Texture::Deferred(name, kSize, kSize, [tone] {
    const TiledNoise mottle(8, 0x51ed27u), grain(64, 0x2545f491u), hue(16, 0x1b873593u);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float wear = 0.08f * (mottle.At(fx * 8 / kSize, fy * 8 / kSize) - 0.5f) +
                           0.05f * (grain.At(fx * 64 / kSize, fy * 64 / kSize) - 0.5f);
        const float value = std::clamp(tone(x, y, kSize) + wear, 0.0f, 1.0f);
        // Patches a little warmer or cooler than the grey, as weathered stone is.
        const float warmth = 0.06f * (hue.At(fx * 16 / kSize, fy * 16 / kSize) - 0.5f);
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
        p[0] = Byte(std::clamp(value * (0.97f + warmth), 0.0f, 1.0f));
        p[1] = Byte(value * 0.985f);
        p[2] = Byte(std::clamp(value * (1.0f - warmth), 0.0f, 1.0f));
        p[3] = 255;
      }
    }
    return rgba;
  });
}

}  // namespace

const platform::TextureRef& TextureFactory::PathChecker() {
  static const platform::TextureRef texture = Floor("PathChecker", [](int x, int y, int size) {
    // Four squares across; each square's rim a shade darker, as a groove between tiles.
    const int tile = size / 4;
    const bool light = ((x / tile) + (y / tile)) % 2 == 0;
    const int inX = x % tile, inY = y % tile;
    const bool groove = inX == 0 || inY == 0 || inX == tile - 1 || inY == tile - 1;
    return (light ? 0.98f : 0.7f) - (groove ? 0.06f : 0.0f);
  });
  return texture;
}

const platform::TextureRef& TextureFactory::PathStripes() {
  static const platform::TextureRef texture = Floor("PathStripes", [](int, int y, int size) {
    // Four stripes along the texture's height: across a floor slab, whose length runs along v.
    const bool light = (y / (size / 8)) % 2 == 0;
    return light ? 0.96f : 0.68f;
  });
  return texture;
}

const platform::TextureRef& TextureFactory::TowerFacade() {
  static const platform::TextureRef texture = [] {
    // Four storeys of four windows, 16 pixels a window across and 32 a storey up (v, and the rows,
    // run up the tower): a band of darker stone at the foot of each storey, a pale sill, the window.
    constexpr int kWidth = 64, kHeight = 128, kStorey = 32, kBay = 16;
    const TiledNoise weather(4, 0x68e31da4u);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight * 4));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int storey = y / kStorey, inStorey = y % kStorey, bay = x / kBay, inBay = x % kBay;
        // Stone weathered in broad patches.
        const float stone =
            0.86f + 0.08f * (weather.At(static_cast<float>(x) / 16, static_cast<float>(y) / 32) - 0.5f);
        glm::vec3 color(stone);
        if (inStorey < 4) {
          color = glm::vec3(0.52f, 0.5f, 0.5f);  // the band
        } else if (inBay >= 4 && inBay < 12 && inStorey >= 9 && inStorey < 27) {
          // Glass: dark, bluish, each pane its own depth; one in five lit from inside.
          const int pane = storey * 4 + bay;
          const float depth = 0.16f + 0.05f * static_cast<float>((pane * 7) % 5);
          const bool lit = (pane * 11 + 3) % 5 == 0;
          color =
              lit ? glm::vec3(0.98f, 0.86f, 0.56f) : glm::vec3(depth * 0.8f, depth * 0.95f, depth * 1.35f);
          // The upper part of a pane reflects the sky a little.
          if (!lit && inStorey >= 22) color += glm::vec3(0.06f, 0.08f, 0.12f);
        } else if (inBay >= 3 && inBay < 13 && inStorey >= 7 && inStorey < 9) {
          color = glm::vec3(0.97f);  // the sill
        }
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
        p[0] = Byte(std::clamp(color.r, 0.0f, 1.0f));
        p[1] = Byte(std::clamp(color.g, 0.0f, 1.0f));
        p[2] = Byte(std::clamp(color.b, 0.0f, 1.0f));
        p[3] = 255;
      }
    }
    return platform::Texture::Create("TowerFacade", kWidth, kHeight, std::move(rgba));
  }();
  return texture;
}

const platform::TextureRef& TextureFactory::IslandFace() {
  static const platform::TextureRef texture = [] {
    // v from the rock's point below (0) to the rim (0.5) and the hilltop (1): dark rock lightening
    // toward the rim, a band of earth, then grass that lightens up the hill; a ragged line between
    // rock and earth across the width.
    constexpr int kWidth = 16, kHeight = 64;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight * 4));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const float v = (static_cast<float>(y) + 0.5f) / kHeight;
        const float ragged = 0.02f * std::sin(static_cast<float>(x) * 1.9f);
        glm::vec3 color;
        if (v < 0.44f + ragged) {
          const float rock = 0.3f + 0.3f * v / 0.44f;
          color = {rock * 0.95f, rock * 0.88f, rock * 0.85f};
        } else if (v < 0.52f) {
          color = {0.5f, 0.36f, 0.24f};
        } else {
          const float up = (v - 0.52f) / 0.48f;
          color = glm::mix(glm::vec3(0.3f, 0.55f, 0.26f), glm::vec3(0.62f, 0.8f, 0.42f), up);
        }
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
        p[0] = Byte(color.r);
        p[1] = Byte(color.g);
        p[2] = Byte(color.b);
        p[3] = 255;
      }
    }
    return platform::Texture::Create("IslandFace", kWidth, kHeight, std::move(rgba));
  }();
  return texture;
}

namespace {

/// A point of the ball in ball space: its direction (unit length), and its angles on the sphere's
/// mesh, `around` (0 to 2 pi, from +x toward +z) and `down` (0 at the top pole to pi).
struct SkinPoint {
  glm::vec3 direction;
  float around;
  float down;
};

/// The twelve corners of an icosahedron, as unit directions: evenly spread spots.
const std::array<glm::vec3, 12>& SpotCentres() {
  static const std::array<glm::vec3, 12> centres = [] {
    constexpr float kGolden = 1.618034f;
    std::array<glm::vec3, 12> made{};
    std::size_t i = 0;
    for (const float a : {-1.0f, 1.0f}) {
      for (const float b : {-kGolden, kGolden}) {
        for (const glm::vec3 corner : {glm::vec3(0, a, b), glm::vec3(a, b, 0), glm::vec3(b, 0, a)}) {
          made[i++] = glm::normalize(corner);
        }
      }
    }
    return made;
  }();
  return centres;
}

/// Whether the point wears the mark colour.
bool SkinMarked(SkinPattern pattern, const SkinPoint& point) {
  constexpr float kPi = std::numbers::pi_v<float>;
  auto alternate = [](float value, float period) {
    return static_cast<int>(std::floor(value / period)) % 2 != 0;
  };
  const glm::vec3& d = point.direction;
  switch (pattern) {
    case SkinPattern::Band:
      return std::abs(d.y) < 0.3f;
    case SkinPattern::Stripes:
      return alternate(point.around, kPi / 4);
    case SkinPattern::Spots: {
      // A spot 21 degrees across round each centre.
      static const float kEdge = std::cos(21.0f * kPi / 180);
      for (const glm::vec3& centre : SpotCentres()) {
        if (glm::dot(d, centre) > kEdge) return true;
      }
      return false;
    }
    case SkinPattern::Checker:
      return ((d.x > 0 ? 1 : 0) + (d.y > 0 ? 1 : 0) + (d.z > 0 ? 1 : 0)) % 2 != 0;
    case SkinPattern::Halves:
      return d.y < 0;
    case SkinPattern::Rings:
      return alternate(point.down, kPi / 7);
    case SkinPattern::Spiral:
      return alternate(point.around + kPi + point.down * 1.5f, kPi / 3);
  }
  return false;
}

}  // namespace

platform::TextureRef TextureFactory::BallSkin(SkinPattern pattern, const glm::vec3& base,
                                              const glm::vec3& mark) {
  constexpr int kWidth = 128;  // round the ball
  constexpr int kHeight = 64;  // from the top pole to the bottom one
  constexpr int kSamples = 4;  // a side, per texel: the edges come out smooth, not stepped
  const std::string name = std::string("BallSkin-") + kSkinPatternNames.Name(pattern);
  return platform::Texture::Deferred(name, kWidth, kHeight, [pattern, base, mark] {
    constexpr float kPi = std::numbers::pi_v<float>;
    // The sphere's mesh: u goes once round from +x toward +z, v from the top pole down. Each
    // sample's angles are worked out once per column and row, not per sample.
    struct Angle {
      float radians, cosine, sine;
    };
    auto angles = [](int count, float range) {
      std::vector<Angle> made;
      for (int i = 0; i < count * kSamples; ++i) {
        const float radians = range * (static_cast<float>(i) + 0.5f) / static_cast<float>(count * kSamples);
        made.push_back({radians, std::cos(radians), std::sin(radians)});
      }
      return made;
    };
    const std::vector<Angle> around = angles(kWidth, 2 * kPi);
    const std::vector<Angle> down = angles(kHeight, kPi);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kWidth * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        int marked = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          const Angle& theta = down[static_cast<std::size_t>(y * kSamples + sy)];
          for (int sx = 0; sx < kSamples; ++sx) {
            const Angle& phi = around[static_cast<std::size_t>(x * kSamples + sx)];
            const SkinPoint point{
                {theta.sine * phi.cosine, theta.cosine, theta.sine * phi.sine}, phi.radians, theta.radians};
            if (SkinMarked(pattern, point)) ++marked;
          }
        }
        const glm::vec3 color = glm::mix(base, mark, static_cast<float>(marked) / (kSamples * kSamples));
        rgba.insert(rgba.end(), {Byte(color.r), Byte(color.g), Byte(color.b), 255});
      }
    }
    return rgba;
  });
}

// The channels go to the byte conversion unclamped, so the caller must keep each within 0 to 1.
platform::TextureRef TextureFactory::Solid(const glm::vec4& color) {
  return platform::Texture::Create("Solid", 1, 1,
                                   {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)});
}

namespace {

/// A square texture from a function of the pixel's centre in [0, 1]² giving grey level and alpha.
platform::TextureRef Painted(const char* name, int size, const auto& paint) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps u and v strictly between 0 and 1: at size 64 they run from
      // about 0.008 to 0.992.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const glm::vec2 greyAlpha = paint(u, v);
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
      // A paint function may overshoot; the clamp brings its result into the range the byte
      // conversion needs.
      p[0] = p[1] = p[2] = Byte(std::clamp(greyAlpha.x, 0.0f, 1.0f));
      p[3] = Byte(std::clamp(greyAlpha.y, 0.0f, 1.0f));
    }
  }
  return platform::Texture::Create(name, size, size, std::move(rgba), platform::Texture::Wrap::Repeat,
                                   platform::Texture::Filter::Linear);
}

}  // namespace

const platform::TextureRef& TextureFactory::BoostArrows() {
  static const platform::TextureRef texture = Painted("BoostArrows", 64, [](float u, float v) {
    // Two chevrons across the width, their tips toward u = 0.
    const float phase = std::fmod(u * 2.0f, 1.0f);
    // The leading edge falls back with distance from the middle line: 0.25 at the centre, 0.25 +
    // 0.38 × 0.9 = 0.592 at the ends. With the thickness of 0.22 the arms end at 0.812, inside
    // their half of the texture.
    const float tip = 0.25f + std::abs(v - 0.5f) * 0.9f;
    const bool arrow = phase > tip && phase < tip + 0.22f && std::abs(v - 0.5f) < 0.38f;
    return glm::vec2(arrow ? 1.0f : 0.55f, 1.0f);
  });
  return texture;
}

const platform::TextureRef& TextureFactory::WarningStripes() {
  static const platform::TextureRef texture = Painted("WarningStripes", 64, [](float u, float v) {
    // One full texture along either axis adds 4 to the band number, an even step, so the stripes
    // continue unbroken when it repeats. At u = v = 0.3 the sum gives 2.4, band 2, which is light.
    const bool light = static_cast<int>(std::floor((u + v) * 4.0f)) % 2 == 0;
    return glm::vec2(light ? 1.0f : 0.2f, 1.0f);
  });
  return texture;
}

const platform::TextureRef& TextureFactory::ItemBox() {
  static const platform::TextureRef texture = Painted("ItemBox", 32, [](float u, float v) {
    const float x = u * 32, y = v * 32;
    // Pixel centres sit at halves, so the frame is three pixels thick on each side: 0.5 to 2.5 and
    // 29.5 to 31.5.
    const bool frame = x < 3 || x > 29 || y < 3 || y > 29;
    // A question mark: an arc over a stem, and a dot.
    const float dx = x - 16, dy = y - 12;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The ring loses the quarter left of and below its centre, which leaves the hook; its lower
    // end runs into the stem.
    const bool arc = r > 4 && r < 7.5f && !(dx < 0 && dy > 0);
    const bool stem = x > 14 && x < 18 && y > 15 && y < 21;
    const bool dot = x > 14 && x < 18 && y > 23 && y < 27;
    return glm::vec2(frame || arc || stem || dot ? 1.0f : 0.45f, 1.0f);
  });
  return texture;
}

const platform::TextureRef& TextureFactory::X2Badge() {
  static const platform::TextureRef texture = Painted("X2Badge", 32, [](float u, float v) {
    // Within a rounded plate: an "x" on the left half and a blocky "2" on the right.
    const float x = u * 32, y = v * 32;
    // Distance to an inner box of half-size 12 × 8, cut at 3, gives a plate 30 × 22 with rounded
    // corners. At (30.5, 26.5) the distance is about 3.5, so that corner pixel is clear.
    if (std::hypot(std::max(std::abs(x - 16) - 12, 0.0f), std::max(std::abs(y - 16) - 8, 0.0f)) > 3) {
      return glm::vec2(0, 0);
    }
    const bool cross =
        x > 4 && x < 14 && y > 10 && y < 22 &&
        (std::abs((x - 9) - (y - 16) * 0.8f) < 1.4f || std::abs((x - 9) + (y - 16) * 0.8f) < 1.4f);
    bool two = false;
    if (x > 17 && x < 27 && y > 7 && y < 25) {
      // The strict bounds above keep the indices inside the bitmap: x = 26.5 gives 2.85, column 2,
      // and y = 24.5 gives 4.86, row 4.
      const int column = static_cast<int>((x - 17) / 10 * 3);
      const int row = static_cast<int>((y - 7) / 18 * 5);
      two = (kDigits[2][static_cast<std::size_t>(row)] >> (2 - column) & 1) != 0;
    }
    return glm::vec2(cross || two ? 0.15f : 1.0f, 1.0f);
  });
  return texture;
}

const platform::TextureRef& TextureFactory::SoftSpot() {
  static const platform::TextureRef texture = Painted("SoftSpot", 32, [](float u, float v) {
    // Distance from the centre, 1 at the middle of each side and capped there, so the corners are
    // fully clear and no square outline shows. Halfway out, alpha is 0.75 × 0.5 = 0.375.
    const float d = std::min(1.0f, 2.0f * std::hypot(u - 0.5f, v - 0.5f));
    return glm::vec2(0.0f, (1.0f - d * d) * (1.0f - d));
  });
  return texture;
}

const platform::TextureRef& TextureFactory::SoftGlow() {
  static const platform::TextureRef texture = Painted("SoftGlow", 32, [](float u, float v) {
    const float d = std::min(1.0f, 2.0f * std::hypot(u - 0.5f, v - 0.5f));
    return glm::vec2(1.0f, (1.0f - d * d) * (1.0f - d * d));
  });
  return texture;
}

}  // namespace rollway
