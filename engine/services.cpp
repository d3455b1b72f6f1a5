/*
 * Converts points between screen pixels and world units, with the middle of the screen at the
 * world origin.
 */
#include "engine/services.h"

namespace engine {

Vec3 Camera::ScreenToWorldPoint(const Screen& screen, Vec3 p) const {
  // Height sets the factor for both axes: at size 5 and height 1334, y = 1334 gives 667 * 10 /
  // 1334 = 5.
  const float units_per_pixel = orthographicSize * 2.0f / static_cast<float>(screen.height);
  return {(p.x - static_cast<float>(screen.width) * 0.5f) * units_per_pixel,
          (p.y - static_cast<float>(screen.height) * 0.5f) * units_per_pixel, p.z};
}

Vec2 Camera::WorldToScreenPoint(const Screen& screen, Vec3 p) const {
  const float pixels_per_unit = static_cast<float>(screen.height) / (orthographicSize * 2.0f);
  return {p.x * pixels_per_unit + static_cast<float>(screen.width) * 0.5f,
          p.y * pixels_per_unit + static_cast<float>(screen.height) * 0.5f};
}

}  // namespace engine
