// The user-interface widgets: button, text, image, line, grid layout, sound source.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/binder.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/types.h"

namespace engine {

// A clickable widget. Listeners run in the order they were added.
class Button : public ComponentOf<Button> {
 public:
  static constexpr const char* kTypeName = "Button";
  Button() = default;
  // Clones keep the scene-data bindings but not listeners added by code.
  Button(const Button& other)
      : ComponentOf<Button>(other),
        interactable(other.interactable),
        label(other.label),
        onClick(other.onClick.CloneBindings()) {}
  void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
  int listenerCount() const { return onClick.listenerCount(); }
  // Runs the scene-data bindings, then the listeners added by code.
  void Click();
  void Bind(FieldBinder& b) override;
  bool IsRaycastTarget() const override { return true; }

  bool interactable = true;
  // What the button does, in words, for a button that shows only an icon ("SETTINGS").
  std::string label;
  Event onClick;
};

class Text : public ComponentOf<Text> {
 public:
  static constexpr const char* kTypeName = "Text";
  enum class Align { Left, Center, Right };
  void SetText(std::string text);
  const std::string& text() const { return text_; }
  void SetColor(Color c);
  Color color() const { return color_; }
  void Bind(FieldBinder& b) override;

  float fontSize = 40;  // reference pixels
  Align align = Align::Center;
  bool wrap = false;

 private:
  std::string text_;
  Color color_{255, 255, 255, 255};
};

class Image : public ComponentOf<Image> {
 public:
  static constexpr const char* kTypeName = "Image";
  void SetSprite(std::string sprite);
  const std::string& sprite() const { return sprite_; }
  void Bind(FieldBinder& b) override;
  bool IsRaycastTarget() const override { return raycastTarget; }

  Color color{255, 255, 255, 255};  // tint; with no sprite, a flat fill
  bool raycastTarget = false;       // true: presses on it stop here (a modal backdrop)
  bool preserveAspect = false;

 private:
  std::string sprite_;
};

// A line through world-space points, drawn with a width that runs from start to end.
class LineRenderer : public ComponentOf<LineRenderer> {
 public:
  static constexpr const char* kTypeName = "LineRenderer";
  void SetPositionCount(int count);
  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const { return positions_.at(static_cast<size_t>(index)); }
  void SetVisible(bool visible);
  bool visible() const { return visible_; }
  void Bind(FieldBinder& b) override;

  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;
  Color color{255, 200, 40, 255};
  // An edge of this colour and width (world units, on each side) under the line, so that it
  // stands out on light and dark ground alike; none while the width is 0. The edges of lines
  // drawn one after another all go under their lines, so no edge crosses a joint.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

 private:
  std::vector<Vec3> positions_;
  bool visible_ = true;
};

// Places the active children of its object in rows, left to right, top row first, centred. A
// child's layout.pos moves it from its slot; its anchor and size are not used.
class GridLayout : public ComponentOf<GridLayout> {
 public:
  static constexpr const char* kTypeName = "GridLayout";
  void Bind(FieldBinder& b) override;
  // The rectangle of the child with the given index among the active children.
  Rect CellRect(const Rect& parent, float scale, int index, int count) const;

  // The most columns a scene file may ask for.
  static constexpr int kMaxColumns = 1000;

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int columns = 1;
};

// Plays sound clips through the engine's audio output.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr const char* kTypeName = "AudioSource";
  // Plays the clip once to its end, overlapping anything already playing.
  void PlayOneShot(const std::string& clip, float volumeScale);
};

}  // namespace engine
