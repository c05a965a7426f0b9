// The trace corpus's comparison: numbers by value, any other change reported, runs missing on
// either side reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Two recording trees, old and new, under a temp directory named by the process id. Every instance
// in one process uses that same path, so only one may live at a time; the destructor clears it and
// the next one starts empty.
struct Recordings {
  fs::path root = fs::temp_directory_path() / ("corpus_compare_" + std::to_string(::getpid()));
  Recordings() { fs::create_directories(root / "old/rooms"), fs::create_directories(root / "new/rooms"); }
  ~Recordings() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void put(const char* side, const char* run, const std::string& text) const {
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the compare program starts.
    std::ofstream(root / side / "rooms" / run) << text;
  }
  int compare() const {
    const std::string cmd = std::string(VUMBLY_CORPUS_EXE) + " compare " + (root / "old").string() + " " +
                            (root / "new").string() + " > " + (root / "out.txt").string();
    // std::system gives a wait status, not the exit code: an exit of 1 usually arrives as 256, and
    // WEXITSTATUS brings it back to 1.
    return WEXITSTATUS(std::system(cmd.c_str()));
  }
};

}  // namespace

TEST(Corpus, CompareReadsNumbersByValueAndReportsEveryOtherChange) {
  struct Case {
    const char* what;
    std::string old_line, new_line;
    int status;
  };
  const Case cases[] = {
      {"same text", R"({"frame":1,"x":5.5})", R"({"frame":1,"x":5.5})", 0},
      {"a whole number as an integer", R"({"frame":1,"count":5.0})", R"({"frame":1,"count":5})", 0},
      {"keys in another order", R"({"a":1,"b":2})", R"({"b":2,"a":1})", 0},
      {"another value", R"({"frame":1,"x":5.5})", R"({"frame":1,"x":5.25})", 1},
      {"a key more", R"({"frame":1})", R"({"frame":1,"audio":[]})", 1},
      {"another text", R"({"room":"a"})", R"({"room":"b"})", 1},
      {"a number for a text", R"({"v":"1"})", R"({"v":1})", 1},
  };
  for (const Case& c : cases) {
    Recordings r;
    r.put("old", "a.jsonl", c.old_line + "\n");
    r.put("new", "a.jsonl", c.new_line + "\n");
    EXPECT_EQ(r.compare(), c.status) << c.what;
  }
}

TEST(Corpus, CompareReportsRunsAndLinesOnOneSideOnly) {
  {
    Recordings r;
    r.put("old", "a.jsonl", "{}\n{}\n");
    r.put("new", "a.jsonl", "{}\n");
    EXPECT_EQ(r.compare(), 1) << "a line fewer";
  }
  {
    Recordings r;
    r.put("old", "a.jsonl", "{}\n");
    r.put("new", "a.jsonl", "{}\n");
    // Run a.jsonl is equal on both sides, so the status of 1 can only come from b.jsonl.
    r.put("new", "b.jsonl", "{}\n");
    EXPECT_EQ(r.compare(), 1) << "a run only in the new recording";
  }
}
