#include <gtest/gtest.h>

#include "play/ribbon.h"
#include "runtime/draw.h"
#include "tests/look_fixture.h"

using looktest::RecordingRenderer;

namespace {

struct Ribbon : ::testing::Test {
  RecordingRenderer rec;
  TrailHistory hist;
  void SetUp() override { rt::set_renderer(&rec); }
  void TearDown() override { rt::set_renderer(nullptr); }
  // The square's ribbon: 20 points, 57 wide, black, no taper, alpha 0.5.
  void square_call(double x, double y) { draw_trail(hist, 20, 57, rt::c_black, -1, 0, 0.5, x, y); }
};

TEST_F(Ribbon, FirstCallDrawsNothingAndLeavesTwoRowsAtTheCaller) {
  square_call(100, 200);
  EXPECT_TRUE(rec.strips.empty());
  ASSERT_EQ(hist.size(), 2u);
  for (const auto& r : hist) {
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 200);
    EXPECT_EQ(r.d, 0);
  }
}

TEST_F(Ribbon, SecondCallCoversNoAreaThirdCallShowsTheBand) {
  square_call(100, 500);
  square_call(100, 475);
  EXPECT_TRUE(rec.strips.empty());  // two vertices: no area
  EXPECT_EQ(hist.size(), 3u);
  square_call(100, 450);
  ASSERT_EQ(rec.strips.size(), 1u);
  const auto& v = rec.strips[0];
  ASSERT_EQ(v.size(), 4u);
  // Moving up: the ribbon points down toward the older points, so D + 90 is to the right.
  EXPECT_NEAR(v[0].x, 128.5, 1e-9);
  EXPECT_NEAR(v[0].y, 450, 1e-9);
  EXPECT_NEAR(v[1].x, 71.5, 1e-9);
  EXPECT_NEAR(v[2].y, 475, 1e-9);
  // Two points: the head at 2 x 0.5, the next at 2 x (1/2) x 0.5.
  EXPECT_DOUBLE_EQ(v[0].alpha, 1);
  EXPECT_DOUBLE_EQ(v[2].alpha, 0.5);
  EXPECT_EQ(v[0].colour, rt::c_black);
  EXPECT_DOUBLE_EQ(hist[0].d, 50);  // the history was shifted: row 1 repeats row 0
  EXPECT_DOUBLE_EQ(hist[1].d, 50);
}

TEST_F(Ribbon, SquareAtFullSpeedFadesFromOneToAFifthOfATenth) {
  for (int k = 0; k < 30; ++k) square_call(300, 900 - 25.0 * k);
  EXPECT_EQ(hist.size(), 21u);  // length + 1 rows at most
  const auto& v = rec.strips.back();
  ASSERT_EQ(v.size(), 40u);
  EXPECT_DOUBLE_EQ(v.front().alpha, 1);
  EXPECT_NEAR(v.back().alpha, 0.05, 1e-12);
  for (size_t i = 0; i < v.size(); i += 2) EXPECT_NEAR(v[i].x - v[i + 1].x, 57, 1e-9);
  // 19 segments of 25 pixels from head to tail.
  EXPECT_NEAR(v.back().y - v.front().y, 19 * 25, 1e-9);
  // The distance only grows and keeps counting past the ribbon's length.
  EXPECT_DOUBLE_EQ(hist[0].d, 29 * 25);
}

TEST_F(Ribbon, CallerAtRestShrinksToNothing) {
  for (int k = 0; k < 5; ++k) square_call(100 + 25.0 * k, 300);
  for (int k = 0; k < 21; ++k) square_call(200, 300);
  for (const auto& r : hist) {
    EXPECT_EQ(r.x, 200);
    EXPECT_EQ(r.y, 300);
  }
  // Every point coincides: the direction keeps its first value (0) and the band has no length.
  const auto& v = rec.strips.back();
  for (size_t i = 0; i < v.size(); i += 2) {
    EXPECT_NEAR(v[i].x, 200, 1e-9);
    EXPECT_NEAR(v[i].y, 300 - 28.5, 1e-9);
  }
}

TEST_F(Ribbon, TaperOneMeetsInAPointAtTheTail) {
  for (int k = 0; k < 25; ++k) draw_trail(hist, 20, 32, rt::c_white, -1, 1, 0.3, 50.0 * k, 100);
  const auto& v = rec.strips.back();
  ASSERT_EQ(v.size(), 40u);
  EXPECT_NEAR(v[38].x, v[39].x, 1e-9);
  EXPECT_NEAR(v[38].y, v[39].y, 1e-9);
  // The head is narrowed by one twentieth: 16 x (1 - 1/20) each side.
  EXPECT_NEAR(std::abs(v[0].y - v[1].y), 2 * 16 * 0.95, 1e-9);
  EXPECT_NEAR(v[0].alpha, 0.6, 1e-12);
}

TEST_F(Ribbon, BendsWhereThePathTurnsAndKeepsDirectionOverRepeats) {
  // Right along y = 100, then down along x = 100; one frame repeats a point at the corner.
  square_call(50, 100);
  square_call(75, 100);
  square_call(100, 100);
  square_call(100, 100);
  square_call(100, 125);
  square_call(100, 150);
  const auto& v = rec.strips.back();
  ASSERT_EQ(v.size(), 10u);
  // Row 0 (100,150) -> row 1 (100,125): up, D = 90, D + 90 = left.
  EXPECT_NEAR(v[0].x, 100 - 28.5, 1e-9);
  // Row 2 (100,100) -> row 3 (100,100) coincide: D stays 90.
  EXPECT_NEAR(v[4].x, 100 - 28.5, 1e-9);
  EXPECT_NEAR(v[4].y, 100, 1e-9);
  // Row 3 (100,100) -> row 4 (75,100): left, D = 180, D + 90 = down.
  EXPECT_NEAR(v[6].x, 100, 1e-9);
  EXPECT_NEAR(v[6].y, 128.5, 1e-9);
}

TEST_F(Ribbon, EveryCallerKeepsItsOwnHistory) {
  TrailHistory other;
  square_call(0, 0);
  draw_trail(other, 50, 54, rt::c_white, -1, 0, 0.5, 500, 500);
  square_call(0, 25);
  EXPECT_EQ(hist.size(), 3u);
  EXPECT_EQ(other.size(), 2u);
  EXPECT_EQ(other[0].x, 500);
}

}  // namespace
