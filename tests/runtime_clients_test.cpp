// The platform client stand-ins: web pages, the ad network client and the analytics client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/ads.h"
#include "runtime/analytics.h"
#include "runtime/draw.h"
#include "runtime/json.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/web.h"
#include "tests/temp_files.h"

namespace fs = std::filesystem;

namespace {

// ---- web pages ----

TEST(Web, OnlyPlainHttpAddressesAreOpened) {
  // The scheme is matched in either case, and the last entry shows that ';', '&' and '$(1)' are no
  // reason for refusal: the check looks at the shape of an address, not at what a shell would make
  // of it.
  for (const char* good : {"https://play.google.com/store/apps/details?id=com.vumbly.game",
                           "http://example.org/music/track-one", "HTTPS://EXAMPLE.ORG", "https://a.b/x;y&z=$(1)"})
    EXPECT_TRUE(rt::web_url_allowed(good)) << good;
  // Grouped by reason: no http or https scheme, a scheme without a host, a blank or control
  // character somewhere in the address, something in front of the scheme, and sheer length (8
  // characters of scheme plus 3000).
  const std::string bad[] = {"", "example.org", "ftp://example.org", "file:///etc/passwd", "javascript:alert(1)",
                             "https://", "http:///path", "https://?q", " https://example.org",
                             "https://example.org/a b", "https://example.org/\n", "https://example.org/\x7f",
                             "-https://example.org", "xdg-open https://x", "https://" + std::string(3000, 'a')};
  for (const std::string& b : bad) EXPECT_FALSE(rt::web_url_allowed(b)) << b;
}

// With a null opener an accepted address still counts as opened, so open_url returns true and
// tests need no browser. The refused one returns false and leaves no trace in the record.
TEST(Web, WithoutAnOpenerAddressesAreOnlyRecorded) {
  rt::debug_log_set_quiet(true);
  rt::set_web_opener(nullptr);
  rt::clear_opened_urls();
  EXPECT_TRUE(rt::open_url("https://example.org/music/track-two"));
  EXPECT_FALSE(rt::open_url("file:///etc/passwd"));
  EXPECT_EQ(rt::opened_urls(), std::vector<std::string>{"https://example.org/music/track-two"});
  rt::clear_opened_urls();
}

TEST(Web, APageThatCannotBeOpenedIsNamedInTheDebugLog) {
  rt::debug_log_set_quiet(true);
  std::vector<std::string> asked;
  bool opens = false;
  // The opener writes its reason into `error` and returns whether the page opened. It captures
  // `asked` and `opens` by reference, so it has to be taken out again before this test returns;
  // the reset at the end does that.
  rt::set_web_opener([&](const std::string& url, std::string& error) {
    asked.push_back(url);
    if (!opens) error = "no browser";
    return opens;
  });
  rt::clear_opened_urls();
  rt::debug_log_clear();
  EXPECT_FALSE(rt::open_url("https://example.org/store"));
  ASSERT_FALSE(rt::debug_log_lines().empty());
  // The log line joins the address and the opener's own error text, here "no browser".
  EXPECT_EQ(rt::debug_log_lines().back(), "could not open the web page https://example.org/store: no browser");
  opens = true;
  // Cleared so that the emptiness check below speaks for the successful open alone.
  rt::debug_log_clear();
  EXPECT_TRUE(rt::open_url("https://example.org/store"));
  EXPECT_TRUE(rt::debug_log_lines().empty());
  // A refused address never reaches the opener.
  EXPECT_FALSE(rt::open_url("javascript:alert(1)"));
  // The same address twice: the failed attempt and the one that opened. The refused address would
  // show up here as a third entry.
  EXPECT_EQ(asked, (std::vector<std::string>{"https://example.org/store", "https://example.org/store"}));
  // Asked-for pages are recorded whether or not they opened.
  EXPECT_EQ(rt::opened_urls().size(), 2u);
  rt::set_web_opener(nullptr);
  rt::clear_opened_urls();
}

// ---- ad network client ----

std::string suffix(const rt::AsyncEvent& e) {
  // Strips the client's common prefix from an event's "type". rfind with position 0 matches at the
  // very start and nowhere else. A missing or foreign type gives a marker text instead of a
  // failure here, so it shows up in the caller's comparison of outlines.
  const auto type = rt::json_text(e.map, "type");
  const std::string prefix = rt::AdClient::prefix;
  if (!type || type->rfind(prefix, 0) != 0) return "<bad type>";
  return type->substr(prefix.size());
}

// "suffix=value" for each event, in order.
std::vector<std::string> outline(const std::vector<rt::AsyncEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    // A number is cut to an int, so 1.0 prints as "=1"; an event without a numeric "value" prints
    // "=none" and cannot pass for a zero.
    const auto v = rt::json_number(e.map, "value");
    out.push_back(suffix(e) + "=" + (v ? std::to_string(static_cast<int>(*v)) : "none"));
  }
  return out;
}

using Lines = std::vector<std::string>;

// rt::ads() hands out one client shared by the whole process, so it is reset before a test, to
// start from a known state, and after it, to leave no loaded video or pending event to the next
// one.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::debug_log_set_quiet(true);
    rt::debug_log_clear();
    rt::ads().reset();
  }
  void TearDown() override { rt::ads().reset(); }
  // A reference to the shared client, not a copy: what a test does through it is what rt::ads()
  // sees elsewhere.
  rt::AdClient& ads = rt::ads();
};

// A load request changes nothing by itself. The next poll completes it, makes the video ready and
// returns the event, in the order of the requests; the poll after that is empty because a result
// is delivered once.
TEST_F(AdsTest, LoadsCompleteOnTheNextPoll) {
  ads.start("0123456789abcdef0123456789abcdef", 0);
  ads.load_video();
  ads.load_rewarded();
  EXPECT_FALSE(ads.video_ready());
  EXPECT_EQ(outline(ads.poll()), (Lines{"_video_loaded=1", "_reward_loaded=1"}));
  EXPECT_TRUE(ads.video_ready());
  EXPECT_TRUE(ads.rewarded_ready());
  EXPECT_TRUE(ads.poll().empty());
  // The map the game reads: a text "type" and a number "value".
  ads.load_video();
  const auto events = ads.poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(rt::json_text(events[0].map, "type"), std::string(rt::AdClient::prefix) + "_video_loaded");
  EXPECT_EQ(rt::json_number(events[0].map, "value"), 1);
}

// A load that cannot succeed still answers, with value 0 on the next poll, whether the client was
// not started or was told to fail. A caller waiting for the result is therefore not left hanging.
TEST_F(AdsTest, LoadsFailBeforeStartAndWhenSetToFail) {
  ads.load_video();
  EXPECT_EQ(outline(ads.poll()), (Lines{"_video_loaded=0"}));
  ads.start("id", 0);
  ads.set_load_succeeds(false);
  ads.load_rewarded();
  EXPECT_EQ(outline(ads.poll()), (Lines{"_reward_loaded=0"}));
  // The failed load left nothing to show: no placeholder goes up, and the refusal arrives as an
  // event on the next poll, not as a return value.
  ads.show_rewarded();
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(outline(ads.poll()), (Lines{"_reward_shown=0"}));
  EXPECT_TRUE(ads.poll().empty());
}

TEST_F(AdsTest, AVideoShowsItsPlaceholderThenReportsAndReloads) {
  ads.start("id", 0);
  // One poll counts as one frame of the placeholder. With 3, the first two polls return nothing
  // and the third takes it down and returns both closing events together.
  ads.set_placeholder_frames(3);
  ads.load_video();
  // This poll delivers the load. Without it the video would not be ready and the show below would
  // be refused.
  ads.poll();
  ads.show_video();
  EXPECT_TRUE(ads.showing());
  EXPECT_STREQ(ads.showing_kind(), "video");
  EXPECT_TRUE(ads.poll().empty());
  EXPECT_TRUE(ads.poll().empty());
  EXPECT_TRUE(ads.showing());
  EXPECT_EQ(outline(ads.poll()), (Lines{"_video_shown=1", "_video_hidden=1"}));
  EXPECT_FALSE(ads.showing());
  EXPECT_STREQ(ads.showing_kind(), "");
  EXPECT_FALSE(ads.video_ready());
  // The client loads the next video by itself, so a later show works too.
  EXPECT_EQ(outline(ads.poll()), (Lines{"_video_loaded=1"}));
  ads.show_video();
  EXPECT_TRUE(ads.showing());
}

TEST_F(AdsTest, ARewardedVideoReportsTheRewardBetweenShownAndHidden) {
  ads.start("id", 0);
  ads.set_placeholder_frames(1);
  // Refusing the reward changes the value of the middle event, not the sequence: with `granted`
  // false the outline is "_reward_shown=1", "_reward=0", "_reward_hidden=1". Code waiting for the
  // reward event gets one in both cases.
  for (bool granted : {true, false}) {
    ads.set_reward_granted(granted);
    ads.load_rewarded();
    ads.poll();
    ads.show_rewarded();
    EXPECT_STREQ(ads.showing_kind(), "rewarded");
    const Lines want{"_reward_shown=1", granted ? "_reward=1" : "_reward=0", "_reward_hidden=1"};
    EXPECT_EQ(outline(ads.poll()), want);
    // The reload started by the end of the show completes one poll later, as it does for plain
    // videos.
    EXPECT_EQ(outline(ads.poll()), (Lines{"_reward_loaded=1"}));
  }
}

TEST_F(AdsTest, ShowingWithoutAReadyVideoOrOverAnotherReportsShownZero) {
  ads.start("id", 0);
  ads.show_video();
  EXPECT_FALSE(ads.showing());
  // Draining this refusal also keeps it out of the outlines compared in the second half of the
  // test.
  EXPECT_EQ(outline(ads.poll()), (Lines{"_video_shown=0"}));

  ads.set_placeholder_frames(2);
  ads.load_video();
  ads.load_rewarded();
  ads.poll();
  ads.show_video();
  ads.show_rewarded();  // a placeholder is already up
  EXPECT_STREQ(ads.showing_kind(), "video");
  EXPECT_TRUE(ads.rewarded_ready()) << "the refused show does not use up the rewarded video";
  // With 2 placeholder frames, this poll is the video's first frame and carries just the refusal;
  // the next one is its last and reports the video itself.
  EXPECT_EQ(outline(ads.poll()), (Lines{"_reward_shown=0"}));
  EXPECT_EQ(outline(ads.poll()), (Lines{"_video_shown=1", "_video_hidden=1"}));
}

TEST_F(AdsTest, ThePublisherIdIsNeverLogged) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  ads.start(id, 0);
  ads.load_video();
  ads.poll();
  for (const auto& line : rt::debug_log_lines()) EXPECT_EQ(line.find(id), std::string::npos) << line;
}

// The load queued before the reset would have reported 0. After it, neither that event nor the
// forced failure survives: the same load on a restarted client reports 1.
TEST_F(AdsTest, ResetForgetsEverything) {
  ads.start("id", 0);
  ads.set_load_succeeds(false);
  ads.load_video();
  ads.reset();
  EXPECT_FALSE(ads.started());
  EXPECT_TRUE(ads.poll().empty());
  ads.start("id", 0);
  ads.load_video();
  EXPECT_EQ(outline(ads.poll()), (Lines{"_video_loaded=1"}));
}

// Records the rectangles and texts drawn.
class ScreenRecorder : public rt::NullRenderer {
 public:
  // Flattens a call into one row: indices 0 to 3 are the corners, 4 the alpha and 5 the outline
  // flag as 1 or 0. The placeholder test reads the rows by these indices.
  void rectangle(double x1, double y1, double x2, double y2, rt::Colour, double alpha, bool outline) override {
    rects.push_back({x1, y1, x2, y2, alpha, outline ? 1.0 : 0.0});
  }
  // The text arrives as a view, so a std::string copy is stored that does not depend on the
  // drawing code's buffer.
  void text(double, double, std::string_view t, const rt::TextStyle&) override { texts.emplace_back(t); }
  std::vector<std::vector<double>> rects;
  std::vector<std::string> texts;
};

TEST_F(AdsTest, ThePlaceholderIsDrawnOverTheWholePictureOnlyWhileAVideoShows) {
  ScreenRecorder r;
  rt::set_renderer(&r);
  // Takes the recorder out again even when an ASSERT leaves the test early. `restore` is declared
  // after `r`, so it is destroyed first and the renderer pointer does not outlive the recorder.
  struct Restore {
    ~Restore() { rt::set_renderer(nullptr); }
  } restore;
  ads.start("id", 0);
  ads.set_placeholder_frames(1);
  ads.load_video();
  ads.load_rewarded();
  ads.poll();
  EXPECT_FALSE(ads.holds_game());
  // Both videos are loaded at this point, which shows that a ready video alone draws nothing and
  // does not hold the game.
  ads.draw_screen(576, 1024);
  EXPECT_TRUE(r.rects.empty());
  EXPECT_TRUE(r.texts.empty());
  for (bool rewarded : {false, true}) {
    r.rects.clear();
    r.texts.clear();
    rewarded ? ads.show_rewarded() : ads.show_video();
    EXPECT_TRUE(ads.holds_game());
    ads.draw_screen(576, 1024);
    // Opaque and past the GUI layer's edges, for windows wider or taller than the screen.
    ASSERT_EQ(r.rects.size(), 1u);
    // The corners must lie strictly outside 0..576 by 0..1024; a rectangle of exactly the screen
    // size would fail.
    EXPECT_LT(r.rects[0][0], 0);
    EXPECT_LT(r.rects[0][1], 0);
    EXPECT_GT(r.rects[0][2], 576);
    EXPECT_GT(r.rects[0][3], 1024);
    EXPECT_EQ(r.rects[0][4], 1);
    EXPECT_EQ(r.rects[0][5], 0);
    EXPECT_EQ(r.texts, (Lines{rewarded ? "Rewarded video" : "Video", "(ad placeholder)"}));
    ads.poll();  // its one frame is over
    EXPECT_FALSE(ads.holds_game());
  }
}

// The load is requested before the two posts and yet comes out third. Posted values are passed on
// unchecked, even an array with no "type", so tests can feed malformed results to whatever reads
// them.
TEST_F(AdsTest, PostedResultsComeFirstOnTheNextPollAsTheyWere) {
  ads.start("id", 0);
  ads.load_video();
  ads.post_result(rt::json::array({1, 2}));
  ads.post_result({{"type", "x"}});
  std::vector<rt::json> due;
  ads.take_results(due);
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[0], rt::json::array({1, 2}));
  EXPECT_EQ(due[1], (rt::json{{"type", "x"}}));
  EXPECT_EQ(rt::json_text(due[2], "type"), std::string(rt::AdClient::prefix) + "_video_loaded");
  due.clear();
  ads.take_results(due);
  EXPECT_TRUE(due.empty());
}

// ---- analytics client ----

class AnalyticsTest : public ::testing::Test {
 protected:
  // Points the save area into this test's own directory before the client is used, so that events
  // do not land in a player's real save area.
  void SetUp() override {
    rt::set_save_dir(dir + "/save");
    rt::debug_log_set_quiet(true);
    rt::debug_log_clear();
    rt::analytics().reset();
  }
  void TearDown() override {
    rt::analytics().reset();
  }
  // Reads back the analytics file line by line. A missing file gives an empty list, which the test
  // of events before start relies on.
  std::vector<std::string> file_lines() const {
    std::ifstream in(dir + "/save/" + rt::Analytics::file_name);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  testfiles::TempDir tmp{"analytics"};
  // Must stay below `tmp`: members are initialised in the order of declaration, and this one asks
  // `tmp` for its path.
  std::string dir = tmp.path();
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithoutIds) {
  auto& a = rt::analytics();
  a.start("UA-123456789-1", "Vumbly", "1.0", "com.vumbly.game");
  a.event("Level - 7", "Retry - 6");
  // Quotes and a line break inside a label must be escaped by the encoder. A raw line break would
  // split the record, and the count of two lines below would fail.
  a.event("Level - 8", "Retry - \"0\"\n");
  ASSERT_EQ(a.events().size(), 2u);
  EXPECT_EQ(a.events()[0], (std::pair<std::string, std::string>{"Level - 7", "Retry - 6"}));
  const auto lines = file_lines();
  ASSERT_EQ(lines.size(), 2u);
  const auto first = rt::json_decode_object(lines[0]);
  ASSERT_TRUE(first) << lines[0];
  // The whole record is compared, so an extra field, such as one holding an id, would fail here as
  // well.
  EXPECT_EQ(*first, (rt::json{{"event", {"Level - 7", "Retry - 6"}}, {"app", "Vumbly"}, {"version", "1.0"}}));
  const auto second = rt::json_decode_object(lines[1]);
  ASSERT_TRUE(second) << lines[1];
  EXPECT_EQ((*second)["event"][1], "Retry - \"0\"\n");
  for (const auto& l : lines) {
    EXPECT_EQ(l.find("UA-123456789-1"), std::string::npos);
    EXPECT_EQ(l.find("com.vumbly.game"), std::string::npos);
  }
  for (const auto& l : rt::debug_log_lines()) EXPECT_EQ(l.find("UA-123456789-1"), std::string::npos) << l;
}

TEST_F(AnalyticsTest, EventsAreAppendedAcrossRuns) {
  fs::create_directories(dir + "/save");
  // The temporary stream is closed at the end of this statement, so the earlier line is on disk
  // before the client appends to the file.
  std::ofstream(dir + "/save/" + rt::Analytics::file_name) << "{\"earlier\":1}\n";
  rt::analytics().start("p", "Vumbly", "1.0", "pkg");
  rt::analytics().event("a", "b");
  const auto lines = file_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{\"earlier\":1}");
}

// An event sent before start is dropped altogether. One whose file cannot be written stays in
// memory and leaves a line in the debug log, and nothing is thrown at the game.
TEST_F(AnalyticsTest, EventsBeforeStartAndUnwritableFilesAreHarmless) {
  rt::analytics().event("early", "x");
  EXPECT_TRUE(rt::analytics().events().empty());
  EXPECT_TRUE(file_lines().empty());

  // The save area cannot be made: a plain file stands in its way.
  std::ofstream(dir + "/blocker") << "x";
  // A directory cannot be created below a plain file, so the write fails whatever rights the test
  // runs with.
  rt::set_save_dir(dir + "/blocker/save");
  rt::analytics().start("p", "Vumbly", "1.0", "pkg");
  rt::debug_log_clear();
  EXPECT_NO_THROW(rt::analytics().event("Level - 1", "Retry - 0"));
  EXPECT_EQ(rt::analytics().events().size(), 1u);
  EXPECT_FALSE(rt::debug_log_lines().empty());
}

}  // namespace
