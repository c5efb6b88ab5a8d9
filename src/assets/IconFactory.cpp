/*
 * Paints the icon pixel by pixel, from back to front: sky, path, shadow, then ball, with the
 * rounded square's coverage written last as alpha. Lengths are fractions of the size, so the
 * picture keeps its proportions, while edge distances stay in pixels because Coverage blends over
 * one pixel.
 */
#include "assets/IconFactory.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rollway {
namespace {

/// How much of a pixel lies inside a shape whose signed distance (negative inside, in pixels) at
/// its centre is `distance`: a one-pixel ramp, so edges are smooth at any size.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance from `p`, measured from the centre, to the outline. The square is shrunk by the
// radius and the result grown back, which rounds the corners. With half 10 and radius 4, the
// centre gives -6 - 4 = -10 and the point (10, 0) gives 4 - 4 = 0.
float RoundedSquare(glm::vec2 p, float half, float radius) {
  const glm::vec2 q = glm::abs(p) - glm::vec2(half - radius);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

glm::vec3 Over(glm::vec3 below, glm::vec3 above, float alpha) { return glm::mix(below, above, alpha); }

}  // namespace

platform::Image IconFactory::Icon(int size) {
  size = std::max(size, 16);
  platform::Image image;
  image.width = size;
  image.height = size;
  image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const float s = static_cast<float>(size);
  const glm::vec3 skyTop(0.33f, 0.62f, 0.93f);
  const glm::vec3 skyLow(0.78f, 0.89f, 0.99f);
  const glm::vec3 path(0.96f, 0.95f, 0.9f);
  const glm::vec3 pathEdge(0.7f, 0.72f, 0.78f);
  const glm::vec3 ball(0.9f, 0.16f, 0.12f);
  const glm::vec2 ballCentre(0.5f * s, 0.56f * s);
  const float ballRadius = 0.2f * s;
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, -0.6f, 0.8f));

  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float v = p.y / s;
      glm::vec3 colour = glm::mix(skyTop, skyLow, v);

      // The path: a strip narrowing toward the horizon at 40 % of the height.
      if (v > 0.4f) {
        // The half width grows from 0.06 of the size at the horizon to 0.46 at the bottom edge.
        const float halfWidth = (0.06f + 0.4f * (v - 0.4f) / 0.6f) * s;
        const float fromMiddle = std::abs(p.x - 0.5f * s);
        colour = Over(colour, pathEdge, Coverage(fromMiddle - halfWidth));
        colour = Over(colour, path, Coverage(fromMiddle - halfWidth * 0.86f));
      }

      // The ball, lit from the upper left, with a soft shadow under it.
      const glm::vec2 shadowOffset = p - (ballCentre + glm::vec2(0.03f * s, 0.17f * s));
      // Stretching y by 3.2 before measuring makes the shadow a flat ellipse. It darkens by 35 %
      // at its centre and fades to nothing where this reaches 1.
      const float shadow = glm::length(shadowOffset * glm::vec2(1, 3.2f)) / (0.9f * ballRadius);
      colour *= 1 - 0.35f * std::clamp(1 - shadow, 0.0f, 1.0f);
      const glm::vec2 d = (p - ballCentre) / ballRadius;
      const float r2 = glm::dot(d, d);
      // The limit is above 1 so that pixels centred just outside the circle still get their share
      // of the edge; the max below keeps the square root valid for them.
      if (r2 < 1.2f) {
        const glm::vec3 normal(d.x, d.y, std::sqrt(std::max(0.0f, 1 - r2)));
        const float diffuse = std::max(0.0f, glm::dot(normal, -light * glm::vec3(1, 1, -1)));
        const float highlight =
            std::pow(std::max(0.0f, glm::dot(normal, glm::normalize(glm::vec3(-0.4f, -0.5f, 1)))), 40.0f);
        const glm::vec3 lit = ball * (0.35f + 0.75f * diffuse) + glm::vec3(0.9f * highlight);
        // Multiplying by the radius turns ball units into pixels: at size 100 the radius is 20, so
        // a pixel at 1.01 radii is 0.2 outside and gets coverage 0.3.
        colour = Over(colour, glm::min(lit, glm::vec3(1)), Coverage((std::sqrt(r2) - 1) * ballRadius));
      }

      // The colour is not multiplied by this alpha, so corner pixels keep their sky or path colour
      // underneath.
      const float alpha = Coverage(RoundedSquare(p - glm::vec2(0.5f * s), 0.47f * s, 0.2f * s));
      std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255));
      out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  return image;
}

}  // namespace rollway
