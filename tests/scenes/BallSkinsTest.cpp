/*
 * Checks the ball's skins twice over: as textures, by counting texels, and as drawn, by rendering
 * the ball in the playing scene and reading pixels back. The render tests share a fixture that
 * loads the scene, hides its UI and puts the camera close in front of the ball. One predicts the
 * colour at points of the ball from the texture and compares it with the picture. The other draws
 * a glossy and a matte version of one material and looks for the highlight and the sky's
 * reflection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <vector>

#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "platform/core/Rotation.h"
#include "platform/render/Light.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/WorldBender.h"
#include "scenes/BallSkins.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using platform::Image;

// The weights add up to 1, so white gives 1 and black 0, and a difference of 0.3 is 30% of the
// whole range.
float Luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

glm::vec3 Rgb(glm::u8vec4 p) { return glm::vec3(p.r, p.g, p.b) / 255.0f; }

/// The texel of a skin that shows at `direction` (ball space, unit length) on the sphere's mesh.
glm::u8vec4 TexelAt(const platform::Texture& texture, const glm::vec3& direction, glm::ivec2 nudge = {0, 0}) {
  constexpr float kPi = std::numbers::pi_v<float>;
  // atan2 gives -π to π, so u starts out between -0.5 and 0.5 and its negative half is moved up by
  // one turn. For example, direction (0, 0, -1) gives -0.25 and then 0.75.
  float u = std::atan2(direction.z, direction.x) / (2 * kPi);
  if (u < 0) u += 1;
  // The clamp keeps acos from returning NaN when rounding leaves y slightly above 1. Straight up
  // gives v = 0, the first row, and the equator 0.5.
  const float v = std::acos(std::clamp(direction.y, -1.0f, 1.0f)) / kPi;
  // Columns wrap round the seam: at column 0 a nudge of -3 gives Width() - 3, and adding the width
  // first keeps the remainder from being negative. Rows end at the poles, so they are clamped,
  // which also catches v = 1.
  const int x = (static_cast<int>(u * static_cast<float>(texture.Width())) + nudge.x + texture.Width()) %
                texture.Width();
  const int y = std::clamp(static_cast<int>(v * static_cast<float>(texture.Height())) + nudge.y, 0,
                           texture.Height() - 1);
  return texture.Pixel(x, y);
}

TEST(BallSkinsTest, EverySkinWearsItsPatternInTwoColoursFarApartInLightness) {
  const std::vector<BallSkins::Skin>& skins = BallSkins::All();
  const std::vector<platform::MaterialRef>& materials = BallSkins::Materials();
  ASSERT_EQ(skins.size(), static_cast<std::size_t>(GlobalValue::kBallCount));
  for (std::size_t id = 0; id < skins.size(); ++id) {
    SCOPED_TRACE(materials[id]->name);
    const BallSkins::Skin& skin = skins[id];
    EXPECT_GT(std::abs(Luminance(skin.base) - Luminance(skin.mark)), 0.3f) << "the roll would not show";
    const platform::Texture& texture = *materials[id]->mainTexture;
    int base = 0, mark = 0;
    for (int y = 0; y < texture.Height(); ++y) {
      for (int x = 0; x < texture.Width(); ++x) {
        const glm::vec3 c = Rgb(texture.Pixel(x, y));
        // No texel can count for both colours: their luminances differ by over 0.3, while each
        // match allows a distance of only 0.02.
        if (glm::distance(c, skin.base) < 0.02f) ++base;
        if (glm::distance(c, skin.mark) < 0.02f) ++mark;
      }
    }
    const int texels = texture.Width() * texture.Height();
    EXPECT_GT(base, texels / 10) << "the base colour covers a good part of the ball";
    EXPECT_GT(mark, texels / 10) << "so does the pattern";
    EXPECT_LT(texels - base - mark, texels / 5) << "the edges between them are sharp";
  }
}

/// The player ball drawn up close, straight ahead of the game's camera, with the world's sky and sun.
class BallLookTest : public platform::testing::RenderTestOn<testing::TestWorld> {
 protected:
  void SetUp() override {
    RenderTestOn::SetUp();
    // Static state that outlives a single test, so it is set before the scene is loaded.
    GlobalValue::restartAndStartGameImmediately = false;
    GetEngine().LoadScene(kPlayingScene);
    world.Step();
    GetEngine().FindObject("Canvas")->SetActive(false);
    ball = GetEngine().FindObject("Ball");
    renderer = ball->Get<platform::MeshRenderer>();
    camera = GetEngine().FindComponent<platform::Camera>();
    // With no rotation the camera looks along +z, so standing 1.8 units back on z puts the ball in
    // the middle of its view.
    camera->Owner().GetTransform().SetPosition(ball->GetTransform().Position() + glm::vec3(0, 0, -kDistance));
    camera->Owner().GetTransform().SetEulerAngles({0, 0, 0});
  }
  glm::vec3 OnScreen(const glm::vec3& point) {
    // Takes the scene's world bend into account, so that the point found is where the bent picture
    // shows it.
    return camera->WorldToScreenPoint(
        point, kSize, platform::WorldBend::Of(GetEngine().FindComponent<platform::WorldBender>()));
  }
  void Wear(const platform::MaterialRef& skin, const glm::vec3& eulerAngles) {
    renderer->SetSharedMaterial(skin);
    ball->GetTransform().SetRotation(platform::EulerToQuaternion(eulerAngles));
  }
  /// Where the point of the ball in `direction` (ball space) shows.
  glm::vec3 PointOnScreen(const glm::vec3& direction) {
    const platform::Transform& t = ball->GetTransform();
    // The ball's radius is 0.5, and the rotation takes the direction from ball space into the
    // world.
    return OnScreen(t.Position() + t.Rotation() * direction * 0.5f);
  }

  static constexpr float kDistance = 1.8f;
  platform::GameObject* ball = nullptr;
  platform::MeshRenderer* renderer = nullptr;
  platform::Camera* camera = nullptr;
};

TEST_F(BallLookTest, APatternTurnsWithTheBall) {
  // White with blue segments from pole to pole: a texture laid the wrong way round the ball (or
  // mirrored) puts blue where white belongs.
  const std::size_t id = 1;
  ASSERT_EQ(BallSkins::All()[id].pattern, SkinPattern::Stripes);
  const platform::MaterialRef& skin = BallSkins::Materials()[id];
  const platform::Texture& texture = *skin->mainTexture;
  // In white, blue and red are about equal, so it stays well below the factor of 1.8.
  auto blue = [](glm::u8vec4 p) { return p.b > 1.8f * p.r; };

  std::vector<std::vector<int>> seenPerTurn;
  for (const glm::vec3 turn : {glm::vec3(0, 0, 0), glm::vec3(0, 22.5f, 0), glm::vec3(90, 0, 0),
                               glm::vec3(35, 60, 10), glm::vec3(-70, 200, 0)}) {
    SCOPED_TRACE(::testing::Message() << "turned by " << turn.x << ", " << turn.y << ", " << turn.z);
    Wear(skin, turn);
    const Image image = Draw();
    const glm::quat rotation = ball->GetTransform().Rotation();
    int compared = 0, agreeing = 0;
    std::vector<int> seen;
    // Points of the ball facing the camera, away from the outline, where the sky's mirror is faint.
    for (float x = -0.6f; x <= 0.61f; x += 0.1f) {
      // The limit is 0.61 because repeated steps of 0.1 can end slightly above 0.6 and would then
      // lose the last row.
      for (float y = -0.6f; y <= 0.61f; y += 0.1f) {
        if (x * x + y * y > 0.36f) continue;
        // x² + y² is at most 0.36 here, so the root is of 0.64 or more. The minus sign points to
        // the camera, which stands on the negative z side.
        const glm::vec3 facing(x, y, -std::sqrt(1 - x * x - y * y));  // toward the camera
        // Undoes the ball's turn to find which part of the skin now faces this way; PointOnScreen
        // applies the turn again.
        const glm::vec3 local = glm::inverse(rotation) * facing;
        const bool expected = blue(TexelAt(texture, local));
        // Only where the texture is one colour all round, so a pixel's rounding does not decide.
        bool clear = true;
        for (const glm::ivec2 nudge :
             {glm::ivec2(-3, 0), glm::ivec2(3, 0), glm::ivec2(0, -3), glm::ivec2(0, 3)}) {
          clear = clear && blue(TexelAt(texture, local, nudge)) == expected;
        }
        const glm::vec3 at = PointOnScreen(local);
        const bool drawn = blue(image.Pixel(static_cast<int>(at.x), static_cast<int>(at.y)));
        // Recorded before unclear points are skipped, so that index i means the same spot in every
        // turn when the turns are compared below.
        seen.push_back(drawn ? 1 : 0);
        if (!clear) continue;
        ++compared;
        if (drawn == expected) ++agreeing;
      }
    }
    ASSERT_GT(compared, 30);
    // Multiplied before dividing, as these are integers: of 40 points, 38 must agree.
    EXPECT_GE(agreeing, compared * 95 / 100) << "the drawn ball shows its texture where it has turned";
    seenPerTurn.push_back(seen);
  }
  // Agreement would prove little if the turns all looked alike, so over a fifth of the points must
  // change colour from each turn to the next.
  for (std::size_t k = 1; k < seenPerTurn.size(); ++k) {
    int changed = 0;
    for (std::size_t i = 0; i < seenPerTurn[k].size(); ++i)
      changed += seenPerTurn[k][i] != seenPerTurn[k - 1][i];
    EXPECT_GT(changed, static_cast<int>(seenPerTurn[k].size()) / 5)
        << "turn " << k << " looks like turn " << k - 1;
  }
}

TEST_F(BallLookTest, TheBallShinesWithTheSunAndMirrorsTheSkyRoundItsEdge) {
  // The first skin's finish on its deep red alone, so that no light part of a pattern passes for a
  // highlight.
  auto glossy = platform::Material::Create("Glossy");
  *glossy = *BallSkins::Materials()[0];
  // The assignment copied the skin's name along with its finish. The changes are made to the copy,
  // which leaves the shared skin material as it was.
  glossy->name = "Glossy";
  glossy->mainTexture = nullptr;
  glossy->color = glm::vec4(BallSkins::All()[0].base, 1);
  auto matte = platform::Material::Create("Matte");
  *matte = *glossy;
  matte->name = "Matte";
  matte->specular = 0;
  matte->reflectivity = 0;
  matte->rim = {0, 0, 0, 0};

  // Where the sun's highlight belongs: the point whose normal halves the way to the sun and to the eye.
  const glm::vec3 toSun = -GetEngine().FindComponent<platform::Light>()->Direction();
  const glm::vec3 centre = ball->GetTransform().Position();
  const glm::vec3 toEye = glm::normalize(camera->Owner().GetTransform().Position() - centre);
  const glm::vec3 highlight = OnScreen(centre + 0.5f * glm::normalize(toSun + toEye));
  const glm::vec3 middle = OnScreen(centre);
  // Takes half the vertical view as 30 degrees: 0.5 / (1.8 × 0.577) = 0.48 of half the picture's
  // height. The outline of a sphere this close is about 4% larger than that, so the pixels sampled
  // inside this radius stay on the ball.
  const float radius = 0.5f / (kDistance * std::tan(glm::radians(30.0f))) * (kSize.y / 2.0f);

  struct Look {
    glm::vec2 brightest{0, 0};
    float brightness = 0;
    float edgeBlue = 0;  // how much bluer than red the ball's outline is, on average
  };
  auto look = [&](const platform::MaterialRef& material) {
    Wear(material, {0, 0, 0});
    const Image image = Draw();
    Look seen;
    int edge = 0;
    for (int y = 0; y < kSize.y; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        const float from = glm::distance(glm::vec2(x, y), glm::vec2(middle));
        if (from > radius - 2) {
          continue;
        }
        const glm::vec3 c = Rgb(image.Pixel(x, y));
        // The weakest channel measures whiteness: the deep red has little green or blue, so only a
        // near-white highlight scores high.
        const float brightness = std::min({c.r, c.g, c.b});
        // The whole Look is replaced, so the edge sum gathered so far has to be carried over or it
        // would be lost at each brighter pixel.
        if (brightness > seen.brightness) seen = {{x, y}, brightness, seen.edgeBlue};
        if (from > radius * 0.7f) {
          seen.edgeBlue += c.b - c.r;
          ++edge;
        }
      }
    }
    // Turns the sum into an average; the 1 avoids a division by zero if no pixel fell in the outer
    // ring.
    seen.edgeBlue /= static_cast<float>(std::max(edge, 1));
    return seen;
  };
  const Look shiny = look(glossy);
  const Look plain = look(matte);
  EXPECT_GT(shiny.brightness, 0.9f) << "a white highlight";
  EXPECT_LT(glm::distance(shiny.brightest, glm::vec2(highlight)), radius * 0.15f)
      << "where the sun is mirrored";
  EXPECT_LT(plain.brightness, 0.75f) << "a matte ball has none";
  // Compared with the matte ball, not with a fixed value, so the base colour and the plain
  // lighting cancel out and the reflection and rim remain.
  EXPECT_GT(shiny.edgeBlue, plain.edgeBlue + 0.1f) << "the sky shows round the edge of a glossy ball";
}

}  // namespace
}  // namespace rollway
