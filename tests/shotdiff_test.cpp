// vumbly-shotdiff: the pixel comparison, its one line, the difference picture, and the
// program's exit codes on small pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tools/screenshots/shotdiff.h"

namespace fs = std::filesystem;
using shotdiff::Box;
using shotdiff::Picture;

namespace {

// A w x h picture of one colour.
Picture flat(int w, int h, std::uint8_t r = 30, std::uint8_t g = 90, std::uint8_t b = 150) {
  // Fills rgba with four bytes per pixel in the order r, g, b, alpha, alpha being 255. A 7 x 4
  // picture gets 28 pixels, or 112 bytes, the layout that at() relies on.
  Picture p{w, h, {}};
  for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
  return p;
}

// Counts whole pixels first and multiplies by 4 at the end: in a picture 7 wide, pixel (6,3) is (3
// * 7 + 6) * 4 = byte 108. There is no bounds check, so x and y must lie inside the picture.
std::uint8_t* at(Picture& p, int x, int y) { return &p.rgba[(static_cast<size_t>(y) * p.w + x) * 4]; }

}  // namespace

// Each case changes one channel of one pixel in a copy. A change equal to the tolerance is not
// over it, and the cases with deltas 2 and 3 together hold only while kDefaultTolerance is 2.
TEST(Shotdiff, ComparesPixelByPixelAgainstTheTolerance) {
  struct Case {
    const char* what;
    // channel is the offset within the pixel, 0 to 3 for r, g, b, alpha. delta must keep the byte
    // within 0 to 255 or the cast wraps: here 90 + 40 = 130, 150 - 40 = 110 and 255 - 3 = 252.
    int x, y, channel, delta;  // the one pixel changed (delta 0: none)
    long long differing, over;
    int largest;
    // Both corners are inclusive, so a single pixel has equal corners; nullopt when no pixel is
    // over the tolerance.
    std::optional<Box> box;
  };
  const Case cases[] = {
      {"identical pictures", 0, 0, 0, 0, 0, 0, 0, std::nullopt},
      {"one pixel off by 1, within the tolerance", 3, 2, 0, 1, 1, 0, 1, std::nullopt},
      {"one pixel off by the tolerance itself", 3, 2, 1, 2, 1, 0, 2, std::nullopt},
      {"one pixel off by 40", 5, 1, 1, 40, 1, 1, 40, Box{5, 1, 5, 1}},
      {"one pixel off by 40, made darker", 5, 1, 2, -40, 1, 1, 40, Box{5, 1, 5, 1}},
      {"the last pixel, in the alpha channel", 6, 3, 3, -3, 1, 1, 3, Box{6, 3, 6, 3}},
  };
  for (const Case& c : cases) {
    const Picture a = flat(7, 4);
    Picture b = a;
    at(b, c.x, c.y)[c.channel] = static_cast<std::uint8_t>(at(b, c.x, c.y)[c.channel] + c.delta);
    const auto r = shotdiff::compare(a, b, shotdiff::kDefaultTolerance);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->total, 28) << c.what;
    EXPECT_EQ(r->differing, c.differing) << c.what;
    EXPECT_EQ(r->over, c.over) << c.what;
    EXPECT_EQ(r->largest, c.largest) << c.what;
    EXPECT_EQ(r->box, c.box) << c.what;
  }
}

TEST(Shotdiff, TheBoxHoldsEveryPixelOverTheToleranceAndNoneWithin) {
  const Picture a = flat(10, 8);
  Picture b = a;
  // The two pixels over the tolerance sit at opposite corners, so the left edge 2 comes from one
  // and the top edge 1 from the other. Counting the pixels within the tolerance would stretch the
  // box to 0,0..9,7.
  at(b, 2, 6)[0] += 10;  // over
  at(b, 7, 1)[1] += 3;   // over, just
  at(b, 9, 7)[2] += 2;   // within: not in the box
  at(b, 0, 0)[0] += 1;   // within
  const auto r = shotdiff::compare(a, b, 2);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->differing, 4);
  EXPECT_EQ(r->over, 2);
  EXPECT_EQ(r->largest, 10);
  EXPECT_EQ(r->box, (Box{2, 1, 7, 6}));
  EXPECT_EQ(shotdiff::describe(*r, 2), "pixels=80 differing=4 over=2 tolerance=2 largest=10 box=2,1..7,6");

  // A larger tolerance lets the same pictures pass.
  const auto loose = shotdiff::compare(a, b, 10);
  // The tolerance now equals the largest difference, so nothing is over and the box goes, while
  // differing stays 4 because it ignores the tolerance.
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->over, 0);
  EXPECT_EQ(shotdiff::describe(*loose, 10), "pixels=80 differing=4 over=0 tolerance=10 largest=10 box=none");
}

TEST(Shotdiff, PicturesOfDifferentSizesAreNotCompared) {
  // Both pictures have 12 pixels, so comparing the pixel counts alone would not tell them apart.
  // The next pair shares its width and differs only in height.
  EXPECT_FALSE(shotdiff::compare(flat(4, 3), flat(3, 4), 2));
  EXPECT_FALSE(shotdiff::compare(flat(4, 3), flat(4, 4), 2));
  EXPECT_TRUE(shotdiff::difference_picture(flat(4, 3), flat(4, 4), 2).rgba.empty());
}

TEST(Shotdiff, TheDifferencePictureMarksWhereThePicturesDiffer) {
  const Picture a = flat(9, 9, 200, 200, 200);
  Picture b = a;
  at(b, 4, 4)[0] = 0;  // over
  at(b, 1, 7)[1] += 1;  // within
  const Picture d = shotdiff::difference_picture(a, b, 2);
  // The size must be right before rgb() runs, since it indexes the bytes by d.w without a check.
  ASSERT_EQ(d.w, 9);
  ASSERT_EQ(d.h, 9);
  auto rgb = [&d](int x, int y) {
    const std::uint8_t* p = &d.rgba[(static_cast<size_t>(y) * d.w + x) * 4];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  EXPECT_EQ(rgb(4, 4), "255,0,0");    // over the tolerance: red
  EXPECT_EQ(rgb(1, 7), "255,220,0");  // within it: yellow
  // Only (4,4) is over, so the box is 4,4..4,4 and the frame around it passes through (3,3), a
  // corner, and (5,4), a side.
  EXPECT_EQ(rgb(3, 3), "0,255,0");    // the frame just outside the box
  EXPECT_EQ(rgb(5, 4), "0,255,0");
  EXPECT_EQ(rgb(0, 0), "50,50,50");   // the same: the first picture, dimmed to grey
}

namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the program through the shell with both streams sent to files. args goes in unquoted, so
// spaces separate arguments. The directory is named after the process id, which keeps test
// processes running at once apart.
Outcome shotdiff_run(const std::string& args) {
  const fs::path dir = fs::temp_directory_path() / ("shotdiff_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cmd = std::string(VUMBLY_SHOTDIFF_EXE) + " " + args + " > " + (dir / "out").string() + " 2> " +
                          (dir / "err").string();
  // std::system returns a wait status, not the exit code itself; WEXITSTATUS takes the code out of
  // it.
  const int status = WEXITSTATUS(std::system(cmd.c_str()));
  auto slurp = [](const fs::path& p) {
    std::stringstream ss;
    ss << std::ifstream(p).rdbuf();
    return ss.str();
  };
  // Both files must be read before the directory is removed.
  Outcome r{status, slurp(dir / "out"), slurp(dir / "err")};
  fs::remove_all(dir);
  return r;
}

std::string data(const char* name) { return std::string(VUMBLY_SHOTDIFF_DATA) + "/" + name; }

}  // namespace

TEST(Shotdiff, TheProgramExitsByWhatItFound) {
  struct Case {
    std::string args;
    int status;
    // Matched as a substring, so a case may give just part of the line; those ending in a newline
    // also pin down where it ends.
    std::string says;  // on standard output for 0 and 1, on standard error for 2
  };
  const Case cases[] = {
      {data("a.png") + " " + data("a.png"), 0, "pixels=12 differing=0 over=0 tolerance=2 largest=0 box=none\n"},
      {data("a.png") + " " + data("a_rgb.png"), 0, "pixels=12 differing=0 over=0"},
      {data("a.png") + " " + data("off1.png"), 0, "pixels=12 differing=1 over=0 tolerance=2 largest=1 box=none\n"},
      {data("a.png") + " " + data("off40.png"), 1, "pixels=12 differing=1 over=1 tolerance=2 largest=40 box=2,1..2,1\n"},
      {data("a.png") + " " + data("off40.png") + " --tolerance 40", 0, "over=0 tolerance=40 largest=40"},
      {data("off1.png") + " " + data("a.png") + " --tolerance 0", 1, "over=1 tolerance=0 largest=1 box=1,2..1,2"},
      {data("a.png") + " " + data("small.png"), 2, "differ in size"},
      {data("a.png") + " " + data("none.png"), 2, "none.png"},
      {data("a.png") + " " + data("make.py"), 2, "make.py"},
      {data("a.png"), 2, "two pictures"},
      {data("a.png") + " " + data("a.png") + " --tolerance x", 2, "--tolerance"},
  };
  for (const Case& c : cases) {
    const Outcome r = shotdiff_run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    const std::string& said = c.status == 2 ? r.err : r.out;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.args << "\n" << said;
    // A failed run must leave standard output empty, so that no result line appears for pictures
    // that were not compared.
    if (c.status == 2) {
      EXPECT_EQ(r.out, "") << c.args;
    }
  }
}

TEST(Shotdiff, TheProgramWritesTheDifferencePicture) {
  // Kept outside the directory of shotdiff_run, which is deleted before that call returns.
  const fs::path out = fs::temp_directory_path() / ("shotdiff_out_" + std::to_string(::getpid()) + ".png");
  const Outcome r = shotdiff_run(data("a.png") + " " + data("off40.png") + " --out " + out.string());
  EXPECT_EQ(r.status, 1);
  // A PNG of the pictures' size: its header names 4 x 3. Then read it back as the first picture
  // of a comparison with itself.
  std::ifstream f(out, std::ios::binary);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width and height at 4 each, high byte first.
  std::string head(24, '\0');
  f.read(head.data(), 24);
  ASSERT_TRUE(f) << r.err;
  EXPECT_EQ(head.substr(1, 3), "PNG");
  // The explicit length 8 is needed because the literal starts with a zero byte, where a plain C
  // string would end.
  EXPECT_EQ(head.substr(16, 8), std::string("\0\0\0\4\0\0\0\3", 8));
  EXPECT_EQ(shotdiff_run(out.string() + " " + out.string()).status, 0);
  fs::remove(out);
}
