// The puzzle's hot paths: the answer path as the start makes it (with its retries), the board
// builder, a whole puzzle scene load with its start sequence, one pointer move during a drag,
// and one frame's draw list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"
#include "frontends/common/draw_list.h"
#include "game/game.h"
#include "game/puzzle/answer_path.h"
#include "game/puzzle/board_builder.h"

namespace {

game::GameOptions Options() {
  game::GameOptions options;
  options.assetsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets";
  options.scenesDir = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes";
  return options;
}

// The game on the puzzle screen of a level past the first (so no definition dialog), with the
// start's steps run and its entrance settled.
struct Puzzle {
  engine::Engine engine;
  game::Game game{engine, Options()};
  engine::Headless headless{engine};
  Puzzle() {
    engine.random().Seed(7);
    engine.prefs().SetInt("CURRENT_LEVEL_0", 5);
    engine.LoadSceneNow("GameScene");
    headless.RunFor(1.0);
  }
  engine::Vec2 Centre(const std::string& cell) {
    const engine::Rect r = headless.Find(cell).ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // Presses on the top-left cell and drags along the first two rows: ten cells picked.
  void SelectTen() {
    const char* cells[] = {"btn_0_0", "btn_0_1", "btn_0_2", "btn_0_3", "btn_0_4",
                           "btn_1_4", "btn_1_3", "btn_1_2", "btn_1_1", "btn_1_0"};
    headless.Press(cells[0]);
    for (size_t i = 1; i < std::size(cells); ++i) headless.Enter(cells[i]);
  }
};

// The path of `length` cells the start asks for, with the walks it retries when one gets
// stuck (long paths rarely fit on a 5 x 5 board at the first try).
void BM_AcceptedAnswerPath(benchmark::State& state) {
  engine::Engine engine;
  engine.random().Seed(7);
  const auto length = static_cast<int32_t>(state.range(0));
  std::vector<game::GridPos> path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        game::MakeAcceptedAnswerPath(length, 5, 5, game::kAnswerPathRetries, path));
  }
}
BENCHMARK(BM_AcceptedAnswerPath)->DenseRange(1, 25)->Unit(benchmark::kMicrosecond);

void BM_FillerLetters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::FillerLetters("goodness"));
}
BENCHMARK(BM_FillerLetters);

// Cloning the 25 cells from the scene's template and writing their letters.
void BM_BuildBoard(benchmark::State& state) {
  Puzzle puzzle;
  const auto templates = puzzle.engine.activeScene()->templates;
  const engine::Object* cell = nullptr;
  for (const auto& t : templates)
    if (cell == nullptr) cell = t->name() == "cell" ? t.get() : nullptr;
  if (cell == nullptr) return state.SkipWithError("the puzzle scene has no cell template");
  const std::vector<game::GridPos> path = game::MakeAnswerPath(8, 5, 5);
  for (auto _ : state) {
    auto frame = std::make_shared<engine::Object>("frPlay");
    std::vector<std::string> fillers = game::FillerLetters("goodness");
    benchmark::DoNotOptimize(game::BuildBoard(*frame, *cell, 5, 5, path, "goodness", fillers));
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildBoard)->Unit(benchmark::kMicrosecond);

// Loading "GameScene" and running its start: what a player waits for between levels.
void BM_PuzzleSceneStart(benchmark::State& state) {
  engine::Engine engine;
  engine.random().Seed(7);
  game::Game game(engine, Options());
  engine.prefs().SetInt("CURRENT_LEVEL_0", 5);
  for (auto _ : state) engine.LoadSceneNow("GameScene");
}
BENCHMARK(BM_PuzzleSceneStart)->Unit(benchmark::kMicrosecond);

// A pointer move that stays in the last of ten picked cells: most moves of a drag.
void BM_PointerMoveWithinCell(benchmark::State& state) {
  Puzzle puzzle;
  puzzle.SelectTen();
  const engine::Vec2 c = puzzle.Centre("btn_1_0");
  int i = 0;
  for (auto _ : state) puzzle.engine.PointerMove({c.x + static_cast<float>(++i & 3), c.y});
}
BENCHMARK(BM_PointerMoveWithinCell);

// A move back onto the ninth cell (the tenth is dropped) and on into the tenth again: two moves
// that change the selection, its lines and the picked letters.
void BM_PointerMoveAcrossCells(benchmark::State& state) {
  Puzzle puzzle;
  puzzle.SelectTen();
  const engine::Vec2 ninth = puzzle.Centre("btn_1_1"), tenth = puzzle.Centre("btn_1_0");
  for (auto _ : state) {
    puzzle.engine.PointerMove(ninth);
    puzzle.engine.PointerMove(tenth);
  }
}
BENCHMARK(BM_PointerMoveAcrossCells)->Unit(benchmark::kMicrosecond);

// The draw list of a puzzle frame in mid-drag at the reference screen size.
void BM_BuildFrame(benchmark::State& state) {
  Puzzle puzzle;
  puzzle.SelectTen();
  const auto aspect = [](const std::string&) { return 1.0f; };
  for (auto _ : state)
    benchmark::DoNotOptimize(
        frontend::BuildFrame(puzzle.engine, puzzle.game.ads().Screen(), aspect));
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
