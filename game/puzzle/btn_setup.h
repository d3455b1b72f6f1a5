// BtnSetup: sits on every board cell and forwards its pointer events to the puzzle controller,
// naming the cell by its object's name.
#pragma once

#include "engine/object.h"

namespace game {

class BtnSetup : public engine::ComponentOf<BtnSetup>, public engine::PointerHandler {
 public:
  static constexpr const char* kTypeName = "BtnSetup";
  void OnPointerDown() override;
  void OnPointerEnter() override;
  void OnPointerUp() override;
};

}  // namespace game
