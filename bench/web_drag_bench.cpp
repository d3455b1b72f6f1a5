// What the web page asks of the game for each touch move of a drag on a phone (1170 x 2532
// canvas pixels at 3 per CSS pixel): the move itself with the frame's time, the frame handed
// over as its block of words, and the screen-reader document's reads (the whole state, and
// the picked cells alone, as it reads them while a finger is down).
#include <benchmark/benchmark.h>

#include <string>

#include "frontends/web/web_session.h"
#include "game/ads/ad_input_guard.h"

namespace {

// The first board of a phone page, its definition dialog closed and its entrance settled,
// with a finger held on the answer's first cell.
struct PhoneDrag {
  web::Session session{frontend::SessionServices{}};
  engine::Vec2 a, b;
  PhoneDrag() {
    web::SessionOptions options;
    options.dataDir = LEXITRAIL_SOURCE_DIR;
    options.seed = 7;
    session.Start(options, {1170, 2532}, 3.0f);
    for (const char* path : {"btnPlay", "btnAnto", "canvasRequests/panel/btnOK"}) {
      session.Advance(game::AdInputGuard::kNewScreenMicros);
      const auto at = session.CentreOf(path);
      if (!at) continue;
      session.PointerDown(at->x, at->y);
      session.PointerUp(at->x, at->y);
    }
    for (int i = 0; i < 200 && session.NextFrameDue() >= 0; ++i) session.Advance(50'000);
    a = *session.CentreOf("btn_0_0");
    b = *session.CentreOf("btn_0_1");
    session.PointerDown(a.x, a.y);
    session.Advance(16'667);
    session.Frame();
  }
};

// One move forth or back between two touching cells (each picks or drops one), its frame's
// time, and the frame the page paints.
void BM_WebDragMove(benchmark::State& state) {
  PhoneDrag drag;
  bool forth = true;
  for (auto _ : state) {
    const engine::Vec2 to = forth ? drag.b : drag.a;
    forth = !forth;
    drag.session.Advance(16'667);
    drag.session.PointerMove(to.x, to.y);
    benchmark::DoNotOptimize(drag.session.Frame().data());
  }
}
BENCHMARK(BM_WebDragMove);

// The same move without the frame: the game's own handling of it.
void BM_WebDragMoveAlone(benchmark::State& state) {
  PhoneDrag drag;
  bool forth = true;
  for (auto _ : state) {
    const engine::Vec2 to = forth ? drag.b : drag.a;
    forth = !forth;
    drag.session.Advance(16'667);
    drag.session.PointerMove(to.x, to.y);
  }
}
BENCHMARK(BM_WebDragMoveAlone);

// The screen-reader document's whole read of the board mid-drag.
void BM_WebAccessRead(benchmark::State& state) {
  PhoneDrag drag;
  drag.session.PointerMove(drag.b.x, drag.b.y);
  for (auto _ : state) benchmark::DoNotOptimize(drag.session.Access());
}
BENCHMARK(BM_WebAccessRead);

}  // namespace
