// Screen layout: rectangles authored for a 750 x 1334 screen scaled by the mean axis factor,
// grid cell placement, and the camera's screen-to-world mapping.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"

namespace {

using engine::GridLayout;
using engine::Object;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// The tolerance is absolute, in screen pixels. Near 2668, the tallest screen used here,
// neighbouring floats lie about 0.00024 apart, so 0.001 leaves room for a few rounding steps and
// no visible shift.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
  constexpr float kTol = 1e-3f;
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.w, expected.w, kTol);
  EXPECT_NEAR(actual.h, expected.h, kTol);
}

struct ScreenCase {
  int w, h;
  float scale;  // the mean of w / 750 and h / 1334
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter as "375x1334"
// rather than as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h;
}

class EngineLayout : public engine_test::EngineTest,
                     public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // ScreenRect() takes no screen argument, so the size has to be set on the engine before a test
  // asks for a rectangle.
  void SetUp() override {
    engine.screen().width = GetParam().w;
    engine.screen().height = GetParam().h;
  }
  // The object starts without a parent, so its anchor refers to the whole screen until AddChild()
  // puts it under another one.
  static std::shared_ptr<Object> Make(const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto o = std::make_shared<Object>(name);
    o->layout.anchor = anchor;
    o->layout.pos = pos;
    o->layout.size = size;
    return o;
  }
  // Returned as float so that halving keeps the fraction: 375 / 2 must give 187.5, not 187.
  float W() const { return static_cast<float>(GetParam().w); }
  float H() const { return static_cast<float>(GetParam().h); }
};

TEST_P(EngineLayout, ScaleIsTheMeanOfTheTwoAxisFactors) {
  EXPECT_NEAR(engine.screen().scale(), GetParam().scale, 1e-5f);
}

TEST_P(EngineLayout, RootRectFollowsAnchorPositionAndSize) {
  const float s = GetParam().scale;
  struct Case {
    const char* name;
    Vec2 anchor, pos, size;
    Rect expected;
  };
  // y grows upwards and a Rect starts at its lower left corner, while pos places the centre. For
  // "top left" the centre is (60s, H - 60s); taking off half of 100 x 50 gives (10s, H - 85s).
  const std::vector<Case> cases = {
      {"centred",
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {W() / 2 - 50 * s, H() / 2 - 50 * s, 100 * s, 100 * s}},
      {"top left", {0, 1}, {60, -60}, {100, 50}, {10 * s, H() - 85 * s, 100 * s, 50 * s}},
      {"bottom right", {1, 0}, {-100, 40}, {200, 80}, {W() - 200 * s, 0, 200 * s, 80 * s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.name, c.anchor, c.pos, c.size);
    ExpectRectNear(o->ScreenRect(), c.expected);
    const Vec2 centre = o->ScreenPosition();
    EXPECT_NEAR(centre.x, c.expected.x + c.expected.w / 2, 1e-3f);
    EXPECT_NEAR(centre.y, c.expected.y + c.expected.h / 2, 1e-3f);
  }
  // Stretching overrides anchor, pos and size, so these are set to values that would show if they
  // were still used.
  auto whole = Make("whole", {0.2f, 0.9f}, {5, 5}, {1, 1});
  whole->layout.stretch = true;
  ExpectRectNear(whole->ScreenRect(), {0, 0, W(), H()});
}

TEST_P(EngineLayout, ChildRectIsPlacedInItsParentsRect) {
  const float s = GetParam().scale;
  auto parent = Make("panel", {0.5f, 0}, {0, 200}, {400, 300});
  // The panel's top right corner is (W/2 + 200s, 350s). Ten units in from it is the child's
  // centre, and half its size further is its corner, (W/2 + 180s, 330s).
  auto child = Make("btnClose", {1, 1}, {-10, -10}, {20, 20});
  auto fill = Make("backdrop", {0, 0}, {99, 99}, {1, 1});
  fill->layout.stretch = true;
  parent->AddChild(child);
  parent->AddChild(fill);
  const Rect panel{W() / 2 - 200 * s, 50 * s, 400 * s, 300 * s};
  ExpectRectNear(parent->ScreenRect(), panel);
  ExpectRectNear(child->ScreenRect(), {W() / 2 + 180 * s, 330 * s, 20 * s, 20 * s});
  ExpectRectNear(fill->ScreenRect(), panel);
}

TEST_P(EngineLayout, GridPlacesActiveChildrenInRowsFromTheTop) {
  const float s = GetParam().scale;
  auto board = Make("board", {0.5f, 0.5f}, {0, 0}, {500, 400});
  GridLayout& grid = board->AddComponent<GridLayout>();
  grid.cellSize = {100, 80};
  grid.spacing = {10, 20};
  grid.columns = 3;
  std::vector<std::shared_ptr<Object>> cells;
  for (int i = 0; i < 7; ++i) {
    // The grid decides place and size, so the cells' own 1 x 1 layout must not show in the result.
    cells.push_back(Make("c" + std::to_string(i), {0, 0}, {0, 0}, {1, 1}));
    board->AddChild(cells.back());
  }
  cells[1]->SetActive(false);  // a hidden child leaves no gap
  // Six active cells make two rows of 320 x 180 reference pixels, centred in the board.
  const float left = W() / 2 - 160 * s, top = H() / 2 + 90 * s;
  struct Slot {
    int cell, row, col;
  };
  // Cell 2 takes column 1 because the hidden cell 1 is passed over; from there each slot is one
  // behind the cell's index.
  for (const Slot& slot :
       {Slot{0, 0, 0}, Slot{2, 0, 1}, Slot{3, 0, 2}, Slot{4, 1, 0}, Slot{5, 1, 1}, Slot{6, 1, 2}}) {
    SCOPED_TRACE(slot.cell);
    // The pitch is cell plus spacing, 110 across and 100 down. The last 80 goes from a cell's top
    // edge to its bottom, where the Rect starts: cell 5 begins at left + 110s, top - 180s.
    ExpectRectNear(cells[static_cast<size_t>(slot.cell)]->ScreenRect(),
                   {left + static_cast<float>(slot.col) * 110 * s,
                    top - static_cast<float>(slot.row) * 100 * s - 80 * s, 100 * s, 80 * s});
  }
}

TEST(EngineGridLayout, HugeColumnCountsSetInCodeDoNotOverflow) {
  GridLayout grid;
  grid.cellSize = {10, 10};
  // 2147483623 is INT32_MAX - 24, so adding the 25 passed below would overflow by one. Zero and
  // negative counts must not reach a division either. Only the cell size is checked, not its
  // place.
  for (int columns : {2147483623, INT32_MAX, 0, -5}) {
    SCOPED_TRACE(columns);
    grid.columns = columns;
    const Rect r = grid.CellRect({0, 0, 100, 100}, 1, 24, 25);
    EXPECT_FLOAT_EQ(r.w, 10);
    EXPECT_FLOAT_EQ(r.h, 10);
  }
}

TEST_P(EngineLayout, CameraSizedToHeightOver200GivesAHundredPixelsPerUnit) {
  // orthographicSize is half the visible height in world units: H/2 pixels over H/200 units makes
  // 100 pixels per unit.
  engine.camera().orthographicSize = H() / 200;
  const auto& cam = engine.camera();
  const auto& screen = engine.screen();
  struct Case {
    Vec3 screenPoint, world;
  };
  // The screen's centre maps to the world origin, so an offset of (100, -250) pixels becomes (1,
  // -2.5); z passes through unchanged.
  for (const Case& c : {Case{{W() / 2, H() / 2, 0}, {0, 0, 0}},
                        Case{{W() / 2 + 100, H() / 2 - 250, 7}, {1, -2.5f, 7}},
                        Case{{0, 0, 0}, {-W() / 200, -H() / 200, 0}},
                        Case{{W(), H(), 0}, {W() / 200, H() / 200, 0}}}) {
    const Vec3 w = cam.ScreenToWorldPoint(screen, c.screenPoint);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    EXPECT_EQ(w.z, c.world.z);
    // Going back multiplies any error by 100, hence a tolerance of 0.01 pixels against 0.0001
    // units.
    const Vec2 back = cam.WorldToScreenPoint(screen, w);
    EXPECT_NEAR(back.x, c.screenPoint.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screenPoint.y, 1e-2f);
  }
}

// 375 x 1334 has factors 0.5 and 1, so its 0.75 tells the mean from the smaller or larger factor;
// the first two screens, with equal factors, could not.
INSTANTIATE_TEST_SUITE_P(Engine, EngineLayout,
                         ::testing::Values(ScreenCase{750, 1334, 1.0f},
                                           ScreenCase{1500, 2668, 2.0f},
                                           ScreenCase{1080, 1920, (1.44f + 1920.0f / 1334.0f) / 2},
                                           ScreenCase{375, 1334, 0.75f}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
