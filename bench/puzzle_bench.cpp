// The puzzle's hot paths: answer paths (a start may generate thousands), fillers, and a whole
// puzzle scene load with its start sequence.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "game/game.h"
#include "game/puzzle/answer_path.h"
#include "game/puzzle/board_builder.h"

namespace {

void BM_MakeAnswerPath(benchmark::State& state) {
  engine::Engine engine;
  engine.random().Seed(7);
  const auto length = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(game::MakeAnswerPath(length, 5, 5));
}
BENCHMARK(BM_MakeAnswerPath)->Arg(4)->Arg(10)->Arg(25);

void BM_FillerLetters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::FillerLetters("goodness"));
}
BENCHMARK(BM_FillerLetters);

// Loading "GameScene" and running its start: what a player waits for between levels.
void BM_PuzzleSceneStart(benchmark::State& state) {
  engine::Engine engine;
  engine.random().Seed(7);
  game::GameOptions options;
  options.assetsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets";
  options.scenesDir = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes";
  game::Game game(engine, options);
  engine.prefs().SetInt("CURRENT_LEVEL_0", 5);
  for (auto _ : state) engine.LoadSceneNow("GameScene");
}
BENCHMARK(BM_PuzzleSceneStart)->Unit(benchmark::kMicrosecond);

}  // namespace
