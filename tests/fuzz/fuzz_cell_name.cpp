// The cell-name parser and the neighbour test the drag runs on what it parsed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/puzzle/game_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t cut = text.find(' ');
  const auto a = game::GameScene::ParseCellName(text.substr(0, cut));
  const auto b = game::GameScene::ParseCellName(cut == std::string::npos ? text : text.substr(cut + 1));
  // The drag asks about neighbours only for cells on the 5 x 5 board.
  const auto on_board = [](const std::array<int32_t, 2>& p) {
    return p[0] >= 0 && p[0] < 5 && p[1] >= 0 && p[1] < 5;
  };
  if (on_board(a) && on_board(b)) game::GameScene::IsNeighbour(a[0], a[1], b[0], b[1]);
  return 0;
}
