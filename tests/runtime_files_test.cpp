// The engine's file facilities: paths, key-value files, text files, JSON and the debug log.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/json.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/textfile.h"
#include "tests/temp_files.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using testfiles::read_text;
using testfiles::write_text;

// Gives a test its own temporary directory and an empty debug log. Many tests count log lines or
// look for leftover files, so neither may carry anything over from another test.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::debug_log_set_quiet(true);
    rt::debug_log_clear();
  }
  std::string at(const std::string& name) const { return dir + "/" + name; }
  // Everything in the directory but the named file: catches stray temporary files.
  std::vector<std::string> others(const std::string& keep) const {
    // The iterator's order is unspecified, so callers expect an empty list, a single name or just
    // a count, not a sequence of names.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
  }
  testfiles::TempDir tmp{"files"};
  // Must stay below `tmp`, whose path it copies when the members are initialised.
  std::string dir = tmp.path();
};

// ---- paths ----

TEST(Paths, OnlyPlainFileNamesAreSafe) {
  // Dots are harmless inside a longer name: a leading one and a double one in the middle both
  // pass. What gets refused below is the bare "." and "..", and separators.
  for (const char* good : {"game.ini", "inst_3.ini", ".hidden", "a..b", "with space.ini"})
    EXPECT_TRUE(rt::safe_file_name(good)) << good;
  // The s suffix matters for the last entry: as a plain C string "a\0b" would end at the NUL and
  // arrive as the acceptable name "a".
  for (std::string bad : {""s, "."s, ".."s, "../game.ini"s, "a/b"s, "/etc/passwd"s, "a\\b"s, "a\0b"s})
    EXPECT_FALSE(rt::safe_file_name(bad)) << bad;
  rt::set_data_dir("/nowhere/data");
  // A good name is joined to the directory; a bad one gives no path at all, so a caller cannot
  // open something outside by accident. The save area applies the same rule, even to a
  // harmless-looking subdirectory.
  EXPECT_EQ(rt::data_path("game_world2.ini"), "/nowhere/data/game_world2.ini");
  EXPECT_EQ(rt::data_path("../secret"), std::nullopt);
  EXPECT_EQ(rt::save_path("sub/game.ini"), std::nullopt);
}

TEST(Paths, DefaultSaveAreaFollowsTheDataHomeVariable) {
  // Copies the value out, because the pointer from getenv may no longer hold after setenv changes
  // the variable. An empty optional means unset, which differs from set but empty when it is
  // restored.
  auto keep = [](const char* name) { const char* v = std::getenv(name); return v ? std::optional<std::string>(v) : std::nullopt; };
  const auto xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  // An absolute XDG_DATA_HOME wins over HOME and gets the game's directory appended. Relative,
  // empty and unset values fall back to .local/share under HOME.
  EXPECT_EQ(rt::default_save_dir(), "/data/home/vumbly");
  ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // relative values do not count
  EXPECT_EQ(rt::default_save_dir(), "/home/player/.local/share/vumbly");
  ::setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(rt::default_save_dir(), "/home/player/.local/share/vumbly");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(rt::default_save_dir(), "/home/player/.local/share/vumbly");
  // The environment belongs to the whole process, so later tests would see these values. The
  // checks above are EXPECTs, which do not leave the test, so this part is reached even after a
  // failure.
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  };
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
  // Not installed: the source tree's data.
  EXPECT_EQ(rt::default_data_dir(), VUMBLY_SOURCE_DATA_DIR);
}

TEST_F(FilesTest, SavePathCreatesTheSaveAreaWhenMissing) {
  const std::string save = dir + "/deep/er/vumbly";
  rt::set_save_dir(save);
  EXPECT_EQ(rt::save_dir(), save);
  // Asking for a path is what creates the directory, with its missing parents. It happens on use
  // and not once at set_save_dir, which is why a directory removed in between comes back.
  EXPECT_EQ(rt::save_path("game.ini"), save + "/game.ini");
  EXPECT_TRUE(fs::is_directory(save));
  // Removed behind our back: made again on the next use.
  fs::remove_all(dir + "/deep");
  ASSERT_TRUE(rt::save_path("inst.ini"));
  EXPECT_TRUE(fs::is_directory(save));
}

// ---- key-value files ----

TEST_F(FilesTest, MissingFileIsEmptyAndClosingWithoutWritesCreatesNothing) {
  {
    // Opening a missing file is no error: the object is simply empty and reads return the caller's
    // default. With nothing changed, close has nothing to write and still reports success.
    auto f = rt::KeyValueFile::open(at("game.ini"));
    EXPECT_FALSE(f.section_exists("count"));
    EXPECT_FALSE(f.key_exists("count", "count"));
    EXPECT_EQ(f.read_real("count", "count", 7), 7);
    EXPECT_EQ(f.read_string("count", "count", "none"), "none");
    EXPECT_TRUE(f.close());
  }
  EXPECT_FALSE(fs::exists(at("game.ini")));
}

// The texts are the shortest that read back as the same double: 0.1 is "0.1", not a long run of
// digits. 9007199254740991 is 2^53 - 1, an integer that a double still holds exactly.
TEST_F(FilesTest, NumbersAreWrittenShortAndReadBackExactly) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {1, "1"}, {0, "0"}, {-3, "-3"}, {0.5, "0.5"}, {0.1, "0.1"}, {71, "71"},
      {1000000, "1000000"}, {-0.25, "-0.25"}, {1e-7, "1e-07"}, {123456.789, "123456.789"},
      {9007199254740991.0, "9007199254740991"}, {1e300, "1e+300"},
  };
  {
    auto f = rt::KeyValueFile::open(at("n.ini"));
    int i = 0;
    // Keys are the positions in the table, "0" to "11". The reading loop counts from 0 again and
    // must walk the table in the same order to meet the right values.
    for (const Case& c : cases) f.write_real("n", std::to_string(i++), c.value);
    f.write_real("n", "third", 1.0 / 3.0);
    ASSERT_TRUE(f.close());
  }
  auto g = rt::KeyValueFile::open(at("n.ini"));
  int i = 0;
  for (const Case& c : cases) {
    const std::string key = std::to_string(i++);
    EXPECT_EQ(g.read_string("n", key, ""), c.text) << c.value;
    EXPECT_EQ(g.read_real("n", key, -1), c.value) << c.text;
  }
  // Compared for exact equality: a third has no short decimal form, so this fails if the writer
  // rounds to a few digits.
  EXPECT_EQ(g.read_real("n", "third", -1), 1.0 / 3.0);
}

// Blanks around a number are fine, but trailing text, a second sign, hexadecimal, quotes, a
// decimal comma, words for infinity and overflow (1e999) are not. The entry then counts as absent
// for numbers, so "12abc" gives the default and not 12.
TEST_F(FilesTest, ReadRealTakesOnlyWholeNumbers) {
  std::string text = "[v]\n";
  struct Case { const char* value; double expect; };
  // -1 is the default: a value that is not wholly one finite number reads as the default.
  const Case cases[] = {
      {"12", 12},     {"  7  ", 7},   {"1.5e2", 150}, {"+3", 3},       {"-0.5", -0.5},
      {".5", 0.5},    {"12abc", -1},  {"abc", -1},    {"", -1},        {"1 2", -1},
      {"nan", -1},    {"inf", -1},    {"-inf", -1},   {"0x10", -1},    {"+-1", -1},
      {"1e999", -1},  {"\"5\"", -1},  {"1,5", -1},
  };
  auto key = [](int i) { std::string k = "k"; k += std::to_string(i); return k; };
  int i = 0;
  // Lines are named k0, k1 and so on by table position; the counter is set back before reading so
  // that the names meet their expectations again.
  for (const Case& c : cases) text += key(i++) + "=" + c.value + "\n";
  write_text(at("v.ini"), text);
  auto f = rt::KeyValueFile::open(at("v.ini"));
  i = 0;
  // The value is printed between quotes because some differ by nothing but blanks.
  for (const Case& c : cases) EXPECT_EQ(f.read_real("v", key(i++), -1), c.expect) << '"' << c.value << '"';
}

TEST_F(FilesTest, ReadingIsTolerant) {
  auto f = rt::KeyValueFile::open(std::string(VUMBLY_FIXTURES_DIR) + "/files/tolerant.ini");
  // CRLF endings and spaces around names and values.
  EXPECT_EQ(f.read_real("count", "count", -1), 12);  // the first of duplicate keys wins
  EXPECT_EQ(f.read_string("count", "extra", ""), "merged");  // duplicate sections merge
  EXPECT_EQ(f.read_real("sound", "sound", -1), 0);
  // Text after the first '=' is kept as it is, so the value is "1=2". As a number that is not
  // wholly numeric, and the next read gets its default.
  EXPECT_EQ(f.read_string("music", "music", ""), "1=2");  // split at the first '='
  EXPECT_EQ(f.read_real("music", "music", -1), -1);
  EXPECT_FALSE(f.key_exists("count", "stray"));  // before any section
  EXPECT_FALSE(f.key_exists("sound", ""));
  EXPECT_FALSE(f.key_exists("sound", "no equals sign here"));
  EXPECT_FALSE(f.section_exists("a comment"));
  // Comment lines are skipped whole, an '=' in them too.
  EXPECT_FALSE(f.key_exists("sound", "; sound"));
  EXPECT_FALSE(f.key_exists("sound", "# rating"));
  EXPECT_FALSE(f.key_exists("sound", ";"));
  EXPECT_FALSE(f.key_exists("count", "#music"));
  // Keys under a damaged section line belong to no section.
  EXPECT_FALSE(f.key_exists("music", "lost"));
  EXPECT_FALSE(f.key_exists("music", "lost2"));
  EXPECT_FALSE(f.section_exists("broken"));
  // The normalised form: duplicates merged into the first section of that name, comments and
  // damaged lines gone, blanks trimmed, plain line feeds, and sections in the order they first
  // appeared.
  EXPECT_EQ(f.serialise(), "[count]\ncount=12\nextra=merged\n[sound]\nsound=0\n[music]\nmusic=1=2\n");
}

// A key that exists keeps its place (tut and count), a new key goes to the end of its section
// (new), and a new section goes to the end of the file (rating).
TEST_F(FilesTest, WritingAKeyKeepsEverythingElseInOrder) {
  write_text(at("game.ini"), "[count]\ncount=12\n[tut]\ntut=1\nother=x\n[sound]\nsound=1\n");
  {
    auto f = rt::KeyValueFile::open(at("game.ini"));
    f.write_real("tut", "tut", 0);
    f.write_real("tut", "new", 2);
    f.write_real("rating", "rating", 1);
    f.write_real("count", "count", 13);
    ASSERT_TRUE(f.close());
  }
  EXPECT_EQ(read_text(at("game.ini")),
            "[count]\ncount=13\n[tut]\ntut=0\nother=x\nnew=2\n[sound]\nsound=1\n[rating]\nrating=1\n");
  EXPECT_TRUE(others("game.ini").empty());
}

TEST_F(FilesTest, OnlyReadingLeavesTheFileByteForByte) {
  const std::string text = "; keep me\r\n[count]\r\ncount = 3\r\n";
  write_text(at("game.ini"), text);
  {
    auto f = rt::KeyValueFile::open(at("game.ini"));
    EXPECT_EQ(f.read_real("count", "count", 0), 3);
    // Writing an equal value does not mark the file as changed. A real rewrite would lose the
    // comment and the CRLF endings, so this byte-for-byte result depends on that comparison.
    f.write_real("count", "count", 3);  // the same value: nothing to write
  }
  EXPECT_EQ(read_text(at("game.ini")), text);
}

// Covers a temporary, which writes at the end of its statement, and a named object leaving its
// block. The second opens what the first wrote, so both keys end up in the file.
TEST_F(FilesTest, DestructorWritesWhatWasNotClosed) {
  { rt::KeyValueFile::open(at("inst.ini")).write_real("inst", "0", 0); }
  { auto f = rt::KeyValueFile::open(at("inst.ini")); f.write_real("inst", "1", 2); }
  EXPECT_EQ(read_text(at("inst.ini")), "[inst]\n0=0\n1=2\n");
}

TEST_F(FilesTest, MoveRecordGrowsPastItsFirstSeventyKeys) {
  {
    auto f = rt::KeyValueFile::open(at("inst.ini"));
    // Lays out keys 0 to 69 with zeros; the loop below then overwrites 1 to 69 and appends 70 and
    // 71, opening and closing the file for each single write.
    for (int i = 0; i < 70; ++i) f.write_real("inst", std::to_string(i), 0);
    ASSERT_TRUE(f.close());
  }
  for (int i = 1; i <= 71; ++i) {
    auto f = rt::KeyValueFile::open(at("inst.ini"));
    // The value cycles through 1 to 4: key 69 gets 1 + 1 = 2, key 70 gets 1 + 2 = 3 and key 71
    // gets 1 + 3 = 4, the numbers checked below. Key 0 is not rewritten and stays 0.
    f.write_real("inst", std::to_string(i), 1 + i % 4);
    ASSERT_TRUE(f.close());
  }
  auto f = rt::KeyValueFile::open(at("inst.ini"));
  EXPECT_EQ(f.read_real("inst", "0", -1), 0);
  EXPECT_EQ(f.read_real("inst", "70", -1), 3);
  EXPECT_EQ(f.read_real("inst", "71", -1), 4);
  EXPECT_FALSE(f.key_exists("inst", "72"));
  const std::string text = f.serialise();
  // Keys are kept in the order they were added, not sorted as text, so 70 and 71 follow 69.
  EXPECT_NE(text.find("\n69=2\n70=3\n71=4\n"), std::string::npos);
}

TEST_F(FilesTest, BinaryBytesAndNulsNeverCrash) {
  std::string junk = "[a\0b]\nk\0=v\0w\n[s]\nkey=va\0lue\n"s;
  // 7919 is odd, so i * 7919 runs through all 256 byte values before repeating. The junk therefore
  // holds 16 of each, line feeds, brackets and '=' included, and is the same on every run.
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 7919) & 0xff));
  // Opens with a line feed to end whatever line the junk left unfinished, so that the section
  // header stands at the start of a line. Its key joins the earlier [s].
  junk += "\n[s]\nlater=1\n";
  write_text(at("junk.ini"), junk);
  auto f = rt::KeyValueFile::open(at("junk.ini"));
  EXPECT_EQ(f.read_string("s", "key", ""), "va\0lue"s);
  EXPECT_EQ(f.read_real("s", "later", 0), 1);
  f.write_real("s", "new", 5);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(rt::KeyValueFile::open(at("junk.ini")).read_real("s", "new", 0), 5);
}

TEST_F(FilesTest, OversizedLinesAndFilesAreIgnored) {
  // The value alone is as long as the limit, so with "long=" the line is 5 bytes over. It is
  // dropped whole, not shortened, and reading resumes at the next line.
  std::string text = "[s]\nlong=" + std::string(rt::KeyValueFile::kMaxLineBytes, 'x') + "\nshort=1\n";
  write_text(at("long.ini"), text);
  auto f = rt::KeyValueFile::open(at("long.ini"));
  EXPECT_FALSE(f.key_exists("s", "long"));
  EXPECT_EQ(f.read_real("s", "short", 0), 1);

  // Of a file past the limit, the whole lines within the limit are read; the line the limit
  // cuts (it would read as "cut=12") and everything after it are not.
  std::string huge = "[s]\nk=1\n";
  // Pads with blank lines up to 6 bytes before the limit, exactly the room for "cut=12". Accepting
  // that remainder would turn 123456 into a plausible wrong number.
  huge.resize(rt::KeyValueFile::kMaxFileBytes - 6, '\n');
  huge += "cut=123456\nlater=1\n";
  write_text(at("huge.ini"), huge);
  auto big = rt::KeyValueFile::open(at("huge.ini"));
  EXPECT_EQ(big.read_real("s", "k", 0), 1);
  EXPECT_FALSE(big.key_exists("s", "cut"));
  EXPECT_FALSE(big.key_exists("s", "later"));
  // A write keeps what was read, in a file of its ordinary size, and the whole old file aside.
  EXPECT_TRUE(big.read_in_part());
  big.write_real("s", "k", 2);
  ASSERT_TRUE(big.close());
  EXPECT_EQ(read_text(at("huge.ini")), "[s]\nk=2\n");
  // The copy is as large as the whole old file, so it holds the part beyond the limit too, not
  // just what was read.
  EXPECT_EQ(fs::file_size(at("huge.ini.unreadable-1")), huge.size());
}

TEST_F(FilesTest, AByteOrderMarkBeforeTheFirstSectionIsSkipped) {
  // Left in place, the mark would keep the first line from starting with '[', and count=40 would
  // be lost as a key outside a section. It does not count as unread content, and the rewritten
  // file leaves it out.
  write_text(at("game.ini"), "\xEF\xBB\xBF[count]\ncount=40\n[sound]\nsound=0\n");
  auto f = rt::KeyValueFile::open(at("game.ini"));
  EXPECT_EQ(f.read_real("count", "count", -1), 40);
  EXPECT_EQ(f.read_real("sound", "sound", -1), 0);
  EXPECT_FALSE(f.read_in_part());
  f.write_real("count", "count", 41);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(read_text(at("game.ini")), "[count]\ncount=41\n[sound]\nsound=0\n");
  EXPECT_TRUE(others("game.ini").empty()) << "nothing is kept aside";
}

// A file with lines that could not be read is kept aside, byte for byte, before its first
// replacement, and the debug log names both; comments and blank lines, however many, are not
// lost lines.
TEST_F(FilesTest, AFileReadOnlyInPartIsKeptAsideBeforeItIsReplaced) {
  struct Case {
    const char* name;
    std::string text;
    bool in_part;
  };
  // Repeats a comment and a blank line until the text reaches 5 MiB (5u << 20 is 5242880 bytes).
  // The section comes after it, so the reader has to get past all of it to find k.
  const std::string many_comments = [] {
    std::string c;
    while (c.size() < (5u << 20)) c += "; a comment line of the save that is no section\n\n";
    return c;
  }();
  // The texts all hold a readable k=1 under [s], so one sequence of checks serves the whole table.
  // The cases differ in what else is there and in whether losing it counts.
  const Case cases[] = {
      {"a damaged section line", "[count\ncount=40\n[s]\nk=1\n", true},
      {"a damaged section line with more", "[count] 40\ncount=40\n[s]\nk=1\n", true},
      {"a key before any section", "count=40\n[s]\nk=1\n", true},
      {"a line without '='", "[s]\nk=1\ncount 40\n", true},
      {"an empty key", "[s]\nk=1\n=40\n", true},
      {"a later duplicate key", "[s]\nk=1\nk=40\n", true},
      {"a line past the line limit", "[s]\nk=1\nx=" + std::string(rt::KeyValueFile::kMaxLineBytes, '4') + "\n", true},
      {"comments and blank lines", "; one\n# two\n\n  \n[s]\nk=1\n", false},
      {"comments holding '='", "; k=5\n[s]\n# k = 6\nk=1\n  ;k=7\n#=\n;[t]=1\n", false},
      {"a comment past the line limit", ";" + std::string(rt::KeyValueFile::kMaxLineBytes * 2, 'c') + "\n[s]\nk=1\n", false},
      {"megabytes of comments", many_comments + "[s]\nk=1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty directory puts the numbering of kept files back to 1, which the name
    // expected below relies on.
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_text(at("game.ini"), c.text);
    rt::debug_log_clear();
    {
      auto f = rt::KeyValueFile::open(at("game.ini"));
      EXPECT_EQ(f.read_real("s", "k", -1), 1);
      EXPECT_EQ(f.read_in_part(), c.in_part);
      // Opening alone keeps nothing aside; it takes a changed value and a close, since only then
      // is the old content about to be replaced.
      f.write_real("s", "k", 2);
      ASSERT_TRUE(f.close());
    }
    EXPECT_EQ(rt::KeyValueFile::open(at("game.ini")).read_real("s", "k", -1), 2);
    if (!c.in_part) {
      EXPECT_TRUE(others("game.ini").empty());
      continue;
    }
    // Comparing the whole list proves two things: the copy exists under this name, and no
    // temporary file was left beside it.
    ASSERT_EQ(others("game.ini"), std::vector<std::string>{"game.ini.unreadable-1"});
    EXPECT_EQ(read_text(at("game.ini.unreadable-1")), c.text);
    ASSERT_FALSE(rt::debug_log_lines().empty());
    EXPECT_NE(rt::debug_log_lines().back().find("\"game.ini.unreadable-1\""), std::string::npos)
        << rt::debug_log_lines().back();
    // The new file reads in full: the next write keeps nothing more aside.
    {
      auto f = rt::KeyValueFile::open(at("game.ini"));
      EXPECT_FALSE(f.read_in_part());
      f.write_real("s", "k", 3);
      ASSERT_TRUE(f.close());
    }
    EXPECT_EQ(others("game.ini").size(), 1u);
  }
}

// The number goes up until a free name is found. An earlier copy may be the last trace of lost
// data, so it must not be overwritten: -1 keeps its text and the new copy becomes -2.
TEST_F(FilesTest, EachFileKeptAsideGetsANameOfItsOwn) {
  write_text(at("inst.ini"), "[inst]\n0=1\njunk\n");
  write_text(at("inst.ini.unreadable-1"), "an earlier one");
  auto f = rt::KeyValueFile::open(at("inst.ini"));
  f.write_real("inst", "0", 2);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(read_text(at("inst.ini.unreadable-1")), "an earlier one");
  EXPECT_EQ(read_text(at("inst.ini.unreadable-2")), "[inst]\n0=1\njunk\n");
  EXPECT_EQ(rt::keep_file_aside(at("no-such.ini")), std::string()) << "nothing to keep";
}

// (The save-file tests show that nothing waits for a FIFO; here a writer holds it open, so a
// read could not wait either way.)
TEST_F(FilesTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  // Opened for reading and writing so that the FIFO has both ends and this open does not wait for
  // a partner.
  const int writer = ::open(at("pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  // The 8 bytes are a valid little file waiting in the pipe. A reader that went by content alone
  // would succeed, so the refusals below come from the kind of file.
  ASSERT_EQ(::write(writer, "[s]\nk=1\n", 8), 8);
  std::string out;
  EXPECT_EQ(rt::read_file_limited(at("pipe"), 100, out), rt::ReadStatus::failed);
  EXPECT_FALSE(rt::TextReader::open(at("pipe")).is_open());
  auto f = rt::KeyValueFile::open(at("pipe"));
  f.write_real("s", "k", 1);
  // The object remembers that its file exists but could not be read, and refuses to replace it. A
  // missing file is different: that one may be created.
  EXPECT_FALSE(f.close()) << "an unreadable file is never replaced";
  EXPECT_FALSE(rt::file_exists(at("pipe")));
  EXPECT_TRUE(fs::is_fifo(at("pipe")));
  ::close(writer);
}

TEST_F(FilesTest, ATextFilePastTheLimitGivesItsFirstPart) {
  std::string text = "a|b|";
  // Keeps "a|b|" and fills up with 'c' to 100 bytes past the limit. There is no line break, so the
  // part that is read comes back as one line of exactly the limit, and the reader then reports its
  // end.
  text.resize(rt::TextReader::kMaxBytes + 100, 'c');
  write_text(at("big.txt"), text);
  auto r = rt::TextReader::open(at("big.txt"));
  ASSERT_TRUE(r.is_open());
  const std::string line = r.read_line();
  EXPECT_EQ(line.size(), rt::TextReader::kMaxBytes);
  EXPECT_EQ(line.substr(0, 4), "a|b|");
  EXPECT_TRUE(r.eof());
}

TEST_F(FilesTest, NamesAndValuesThatWouldNotReadBackAreRefused) {
  {
    auto f = rt::KeyValueFile::open(at("game.ini"));
    // The one good write. The refused ones after it must leave this 5 alone, the NaN and infinity
    // aimed at the same key included.
    f.write_real("count", "count", 5);
    f.write_real("co\nunt", "count", 1);
    f.write_real("count]", "count", 1);
    f.write_real("count", "a=b", 1);
    f.write_real("count", "", 1);
    // Written out, this key would give the line "[x=1", which a reader takes for a damaged section
    // header.
    f.write_real("count", "[x", 1);
    f.write_real("count", "count", std::nan(""));
    f.write_real("count", "count", INFINITY);
    // A text value cannot start a new line, so it cannot add a section or key.
    f.write_string("name", "name", "  hi\n[count]\r\ncount=99  ");
    ASSERT_TRUE(f.close());
  }
  auto g = rt::KeyValueFile::open(at("game.ini"));
  EXPECT_EQ(g.read_real("count", "count", 0), 5);
  // Outer blanks are trimmed and each CR or LF becomes one space: the "\n" after "hi" leaves one,
  // the "\r\n" after "[count]" two. What looked like a section and a key stays inside the value.
  EXPECT_EQ(g.read_string("name", "name", ""), "hi [count]  count=99");
  EXPECT_EQ(read_text(at("game.ini")), "[count]\ncount=5\n[name]\nname=hi [count]  count=99\n");
}

TEST_F(FilesTest, FailedWriteReturnsFalseLogsOnceAndKeepsTheOldFile) {
  // A missing directory.
  {
    // Opening looks the same as for any missing file; the absent directory shows up at close,
    // which does not create it.
    auto f = rt::KeyValueFile::open(dir + "/missing/game.ini");
    f.write_real("count", "count", 2);
    rt::debug_log_clear();
    EXPECT_FALSE(f.close());
    EXPECT_EQ(rt::debug_log_lines().size(), 1u);
    EXPECT_EQ(rt::debug_log_lines()[0].find(dir), std::string::npos) << "the log names no directories";
  }
  EXPECT_FALSE(fs::exists(dir + "/missing"));

  // The disk fills up half-way: the write fails and the old file stays whole.
  const std::string old = "[count]\ncount=12\n";
  write_text(at("game.ini"), old);
  auto f = rt::KeyValueFile::open(at("game.ini"));
  // A hundred pairs of at least 4 bytes come to far more than the 64 bytes allowed below, so the
  // write is certain to be cut short.
  for (int i = 0; i < 100; ++i) f.write_real("pad", std::to_string(i), i);
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write call fails with an error instead, much like a full disk.
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Lowers the soft limit alone. The hard limit stays as it was, so the process may raise the soft
  // one again afterwards.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  rt::debug_log_clear();
  // The result is stored and checked after the limit and the signal handler are back. The limit
  // holds for the whole process, so a failure report written to a file could be cut off too.
  const bool ok = f.close();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(rt::debug_log_lines().size(), 1u);
  EXPECT_EQ(read_text(at("game.ini")), old);
  EXPECT_TRUE(others("game.ini").empty()) << "no temporary file is left behind";
}

TEST_F(FilesTest, AFileThatCannotBeReadIsNeverOverwritten) {
  // A directory where the file should be: reading fails, so writing must not replace it.
  fs::create_directory(at("game.ini"));
  write_text(at("game.ini") + "/inside", "x");
  rt::debug_log_clear();
  auto f = rt::KeyValueFile::open(at("game.ini"));
  // The failure is logged when the file is opened. The message gives the bare file name and the
  // system's reason, without the directory.
  ASSERT_EQ(rt::debug_log_lines().size(), 1u);
  EXPECT_NE(rt::debug_log_lines()[0].find("\"game.ini\" could not be read (Is a directory)"), std::string::npos)
      << rt::debug_log_lines()[0];
  f.write_real("count", "count", 1);
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(fs::exists(at("game.ini") + "/inside"));
}

// ---- text files ----

TEST_F(FilesTest, TextReaderGivesLinesWithoutTheirEndings) {
  // Mixes a CRLF ending, an empty line and a last line without an ending. The empty line is kept,
  // and the last one counts although nothing ends it.
  write_text(at("t.txt"), "a|b|\r\n\nthird\nlast");
  auto r = rt::TextReader::open(at("t.txt"));
  ASSERT_TRUE(r.is_open());
  std::vector<std::string> lines;
  while (!r.eof()) lines.push_back(r.read_line());
  EXPECT_EQ(lines, (std::vector<std::string>{"a|b|", "", "third", "last"}));
  EXPECT_EQ(r.read_line(), "");

  struct Case { std::string text; bool eof_at_once; std::size_t lines; };
  // A line break ends a line and does not begin another: "x\n" is one line, the same as "x", and
  // "x\n\n" is two, the second empty. Without this rule a loop until eof would see an extra blank
  // line at the end.
  const Case cases[] = {{"", true, 0}, {"\n", false, 1}, {"x\n", false, 1}, {"x", false, 1}, {"x\n\n", false, 2}};
  for (const Case& c : cases) {
    write_text(at("c.txt"), c.text);
    auto rc = rt::TextReader::open(at("c.txt"));
    EXPECT_EQ(rc.eof(), c.eof_at_once) << c.text;
    std::size_t n = 0;
    while (!rc.eof()) rc.read_line(), ++n;
    EXPECT_EQ(n, c.lines) << c.text;
  }

  // A reader that did not open is at its end from the start, so a loop until eof does nothing and
  // needs no separate check.
  auto missing = rt::TextReader::open(at("none.txt"));
  EXPECT_FALSE(missing.is_open());
  EXPECT_TRUE(missing.eof());
  EXPECT_EQ(missing.read_line(), "");
  EXPECT_FALSE(rt::TextReader::open(dir).is_open());
}

TEST_F(FilesTest, TextWriterReplacesTheFileWholeOnClose) {
  // Longer than the new text on purpose: a writer that wrote over the old bytes in place would
  // leave a tail behind.
  write_text(at("main.ini"), "old content that is longer\nand has two lines\n");
  {
    auto w = rt::TextWriter::open(at("main.ini"));
    ASSERT_TRUE(w.is_open());
    w.write("{\"x\":1}");
    w.write("|");
    EXPECT_EQ(read_text(at("main.ini")), "old content that is longer\nand has two lines\n") << "nothing on disk before close";
    w.writeln();
    EXPECT_TRUE(w.close());
    // A second close has nothing left to deliver and says so with false; it does not write the
    // file again.
    EXPECT_FALSE(w.close());
  }
  EXPECT_EQ(read_text(at("main.ini")), "{\"x\":1}|\n");
  { auto w = rt::TextWriter::open(at("main.ini")); }  // an empty file, written by the destructor
  EXPECT_TRUE(rt::file_exists(at("main.ini")));
  // Opening a writer and dropping it empties the file. Unlike the key-value file, it does not need
  // a change before it replaces anything.
  EXPECT_EQ(read_text(at("main.ini")), "");
  EXPECT_TRUE(others("main.ini").empty());

  auto bad = rt::TextWriter::open(dir + "/missing/main.ini");
  // A text writer notices the missing directory at open, where the key-value file reports it at
  // close. Writing to the unopened writer is tolerated, and its close returns false.
  EXPECT_FALSE(bad.is_open());
  bad.write("x");
  EXPECT_FALSE(bad.close());
  EXPECT_FALSE(rt::TextWriter::open(dir).is_open());
}

TEST_F(FilesTest, ExistsAndDeleteConcernFilesOnly) {
  write_text(at("a.ini"), "x");
  fs::create_directory(at("d"));
  EXPECT_TRUE(rt::file_exists(at("a.ini")));
  EXPECT_FALSE(rt::file_exists(at("d")));
  EXPECT_FALSE(rt::file_exists(at("none")));
  // A directory is refused, not removed, even though this one is empty. Deleting a file that is
  // already gone returns false as well.
  EXPECT_FALSE(rt::file_delete(at("d")));
  EXPECT_TRUE(fs::is_directory(at("d")));
  EXPECT_TRUE(rt::file_delete(at("a.ini")));
  EXPECT_FALSE(rt::file_exists(at("a.ini")));
  EXPECT_FALSE(rt::file_delete(at("a.ini")));
}

// ---- JSON ----

TEST(Json, DecodesExactlyOneObject) {
  const auto rec = rt::json_decode_object(R"( {"x":54,"y":-108.5,"image_index":4,"name":"w"} )");
  ASSERT_TRUE(rec);
  EXPECT_EQ(rt::json_number(*rec, "x"), 54);
  EXPECT_EQ(rt::json_number(*rec, "y"), -108.5);
  EXPECT_EQ(rt::json_text(*rec, "name"), "w");

  // Other JSON values, broken syntax, a second object or stray text after the first, and invalid
  // UTF-8 are all refused. The s suffix keeps the NUL at the end of the last entry, which would
  // otherwise be a valid object.
  for (std::string bad : {""s, " "s, "[]"s, "1"s, "\"x\""s, "null"s, "{"s, "{\"x\":}"s, "{} {}"s, "{}|"s,
                          "{'x':1}"s, "{\"x\":1,}"s, "{\"a\":\"\xff\"}"s, "{\"a\":1}\0"s})
    EXPECT_FALSE(rt::json_decode_object(bad)) << bad;
  EXPECT_TRUE(rt::json_decode_object("{}"));
}

TEST(Json, DeepNestingIsRefusedWithoutCrashing) {
  // Tried unclosed and then properly closed: the second is valid JSON, so its refusal is about
  // depth alone. 100 levels still pass.
  std::string deep(200000, '[');
  EXPECT_FALSE(rt::json_decode_object("{\"a\":" + deep));
  EXPECT_FALSE(rt::json_decode_object("{\"a\":" + deep + std::string(200000, ']') + "}"));
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(rt::json_decode_object("{\"a\":\"" + deep + "\"}"));
  std::string ok = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
  EXPECT_TRUE(rt::json_decode_object(ok));
}

TEST(Json, NumberAndTextHelpersCheckTheType) {
  const auto rec = rt::json_decode_object(R"({"n":3,"s":"3","b":true,"z":null,"a":[1]})");
  ASSERT_TRUE(rec);
  EXPECT_EQ(rt::json_number(*rec, "n"), 3);
  // There is no conversion: the text "3" is not the number 3, and true is not 1. Wrong type and
  // missing key give the same empty result.
  for (const char* key : {"s", "b", "z", "a", "missing"}) EXPECT_EQ(rt::json_number(*rec, key), std::nullopt) << key;
  EXPECT_EQ(rt::json_text(*rec, "s"), "3");
  EXPECT_EQ(rt::json_text(*rec, "n"), std::nullopt);
  // A value that is not an object has no named members, so the helpers answer with nothing instead
  // of throwing. Infinity and NaN are refused too, which spares callers a check for finite
  // numbers.
  EXPECT_EQ(rt::json_number(rt::json::array({1, 2}), "0"), std::nullopt);
  EXPECT_EQ(rt::json_number(rt::json(5), "x"), std::nullopt);
  EXPECT_EQ(rt::json_number(rt::json{{"inf", INFINITY}}, "inf"), std::nullopt);
  EXPECT_EQ(rt::json_number(rt::json{{"nan", NAN}}, "nan"), std::nullopt);
}

TEST(Json, EncodesARecordThatDecodesBackAndNeverThrows) {
  rt::json rec = {{"x", 54.0}, {"y", 108}, {"image_index", 0}, {"hor", 2}, {"image_xscale", -3.5}};
  const std::string text = rt::json_encode(rec);
  // Free of blanks, line breaks and '|', an encoded record can stand on one line of a text that
  // uses '|' as its separator.
  EXPECT_EQ(text.find_first_of(" \n|"), std::string::npos);
  EXPECT_EQ(rt::json_decode_object(text), rec);
  // The bytes are not valid UTF-8. The encoder has to cope with them without throwing, although
  // the decoder refuses such text.
  EXPECT_NO_THROW(rt::json_encode(rt::json{{"bad", "\xff\xfe"}}));
}

// ---- debug log ----

TEST(DebugLog, KeepsOneLinePerMessage) {
  rt::debug_log_set_quiet(true);
  rt::debug_log_clear();
  rt::debug_log("Ad loaded!");
  // The line feed and the carriage return each become one space, the last leaving a trailing
  // blank, so one call cannot produce two lines in the log.
  rt::debug_log("two\nlines\r");
  ASSERT_EQ(rt::debug_log_lines().size(), 2u);
  EXPECT_EQ(rt::debug_log_lines()[0], "Ad loaded!");
  EXPECT_EQ(rt::debug_log_lines()[1], "two lines ");
  // More messages than the log holds: it stays within 2000 lines however long the game runs, and
  // the newest message is still the last one.
  for (int i = 0; i < 5000; ++i) rt::debug_log("x");
  EXPECT_LE(rt::debug_log_lines().size(), 2000u);
  EXPECT_EQ(rt::debug_log_lines().back(), "x");
  rt::debug_log_clear();
  EXPECT_TRUE(rt::debug_log_lines().empty());
}

}  // namespace
