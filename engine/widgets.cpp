/*
 * Carries out the widgets' changes: setters store a value and call Touch() on the current engine,
 * the Bind() methods hand fields to a FieldBinder under their scene-data names, and the grid
 * computes its slots. The setters of Text, Image and LineRenderer skip Touch() when no engine is
 * current, so they also work outside one. Button::Click() and AudioSource::PlayOneShot() make no
 * such test and need a current engine.
 */
#include "engine/widgets.h"

#include <cmath>

#include "engine/engine.h"

namespace engine {

void Button::Click() {
  Engine::Current().Touch();
  onClick.Invoke();
}

void Button::Bind(FieldBinder& b) {
  b.Field("interactable", interactable);
  b.Field("label", label);
  b.Calls("onClick", onClick.calls);
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (Engine::HasCurrent()) Engine::Current().Touch();
}

void Text::SetColor(Color c) {
  color_ = c;
  if (Engine::HasCurrent()) Engine::Current().Touch();
}

void Text::Bind(FieldBinder& b) {
  b.Field("text", text_);
  b.Field("color", color_);
  b.Field("fontSize", fontSize);
  // The name starts from the present alignment, so a binder that leaves it alone changes nothing.
  std::string align_name = align == Align::Left    ? "left"
                           : align == Align::Right ? "right"
                                                   : "center";
  b.Field("align", align_name);
  if (align_name != "left" && align_name != "center" && align_name != "right")
    b.Invalid("align", "must be \"left\", \"center\" or \"right\"");
  align = align_name == "left" ? Align::Left : align_name == "right" ? Align::Right : Align::Center;
  b.Field("wrap", wrap);
}

void Image::SetSprite(std::string sprite) {
  sprite_ = std::move(sprite);
  if (Engine::HasCurrent()) Engine::Current().Touch();
}

void Image::Bind(FieldBinder& b) {
  b.Field("sprite", sprite_);
  b.Field("color", color);
  b.Field("raycastTarget", raycastTarget);
  b.Field("preserveAspect", preserveAspect);
}

void LineRenderer::SetPositionCount(int count) {
  // A negative count becomes 0; cast unclamped to size_t, it would be a huge size. Points added by
  // growing start at the origin.
  positions_.resize(static_cast<size_t>(std::max(count, 0)));
  if (Engine::HasCurrent()) Engine::Current().Touch();
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  // at() throws for an index past the end, and for a negative one, which the cast makes huge;
  // Touch() is then not reached.
  positions_.at(static_cast<size_t>(index)) = p;
  if (Engine::HasCurrent()) Engine::Current().Touch();
}

void LineRenderer::SetVisible(bool visible) {
  visible_ = visible;
  if (Engine::HasCurrent()) Engine::Current().Touch();
}

void LineRenderer::Bind(FieldBinder& b) {
  b.Field("startWidth", startWidth);
  b.Field("endWidth", endWidth);
  b.Field("color", color);
  b.Field("outlineColor", outlineColor);
  b.Field("visible", visible_);
}

void GridLayout::Bind(FieldBinder& b) {
  b.Field("cellSize", cellSize);
  b.Field("spacing", spacing);
  b.Field("columns", columns, 1, kMaxColumns);
}

Rect GridLayout::CellRect(const Rect& parent, float scale, int index, int count) const {
  // In 64 bits: a column count set in code may be anything an int holds.
  const int64_t cols = std::max(columns, 1);
  // Rounds up: 5 children in 3 columns give (5 + 2) / 3 = 2 rows.
  const int64_t rows = (std::max(count, 0) + cols - 1) / cols;
  const float cw = cellSize.x * scale, ch = cellSize.y * scale;
  const float sx = spacing.x * scale, sy = spacing.y * scale;
  const float total_w = static_cast<float>(cols) * cw + static_cast<float>(cols - 1) * sx;
  const float total_h =
      static_cast<float>(rows) * ch + static_cast<float>(std::max<int64_t>(rows - 1, 0)) * sy;
  const float left = parent.x + (parent.w - total_w) * 0.5f;
  // Y grows upwards, so rows count down from the top edge. With a 400x300 parent at 0,0, scale 1,
  // 100x100 cells, spacing 10, 3 columns and 5 children, left is 40 and top 255; index 4 is row 1,
  // column 1, at x 150, y 45.
  const float top = parent.y + parent.h - (parent.h - total_h) * 0.5f;
  const int64_t row = index / cols, col = index % cols;
  return {left + static_cast<float>(col) * (cw + sx),
          top - static_cast<float>(row) * (ch + sy) - ch, cw, ch};
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  Engine::Current().audio().PlayOneShot(clip, volumeScale);
}

}  // namespace engine
