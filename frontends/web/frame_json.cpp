#include "frontends/web/frame_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace web {

namespace {

uint32_t Packed(engine::Color c) {
  return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
         (static_cast<uint32_t>(c.b) << 8) | static_cast<uint32_t>(c.a);
}

// Line ends to a hundredth of a pixel: the painter needs no more, and the text stays short.
double Rounded(float v) {
  return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

std::string FrameJson(const frontend::Frame& frame, const frontend::PixelRect& viewport) {
  nlohmann::json commands = nlohmann::json::array();
  for (const frontend::DrawCommand& c : frame.commands) {
    const auto& r = c.rect;
    switch (c.kind) {
      case frontend::DrawKind::Fill:
        commands.push_back({0, r.x, r.y, r.w, r.h, Packed(c.color)});
        break;
      case frontend::DrawKind::Sprite:
        commands.push_back({1, r.x, r.y, r.w, r.h, Packed(c.color), c.name, c.stretch});
        break;
      case frontend::DrawKind::Text: {
        nlohmann::json lines = nlohmann::json::array();
        for (const frontend::TextLine& line : c.lines)
          if (!line.text.empty()) lines.push_back({line.text, line.penX, line.baseline});
        commands.push_back({2, r.x, r.y, r.w, r.h, Packed(c.color), c.fontPx, std::move(lines)});
        break;
      }
      case frontend::DrawKind::Line:
        commands.push_back({3, Rounded(c.from.x), Rounded(c.from.y), Rounded(c.to.x),
                            Rounded(c.to.y), Packed(c.color), Rounded(c.width)});
        break;
    }
  }
  nlohmann::json j = {{"x", viewport.x},
                      {"y", viewport.y},
                      {"w", frame.size.w},
                      {"h", frame.size.h},
                      {"bg", Packed(frame.background)},
                      {"c", std::move(commands)}};
  // Texts come from the game's own data; replace rather than throw on a broken UTF-8 sequence.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace web
