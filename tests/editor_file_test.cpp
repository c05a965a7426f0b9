// The level editor's file: its three save actions, what a save writes, and the room that reads
// "main.ini" back; the palette bar, the camera and the developer menu.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor_world.h"
#include "app/setup.h"
#include "levels/level_file.h"
#include "levels/loader.h"
#include "play/square.h"
#include "runtime/input.h"
#include "runtime/json.h"
#include "runtime/textfile.h"
#include "tests/existing.h"

using edtest::World;

namespace {

// Makes a piece directly, with no press. The pointer is good only while the room lasts: after
// reenter_editor the pieces are new ones and have to be looked up again.
drag* make_piece(double x, double y, int kind) {
  drag* d = rt::create<drag>(x, y);
  d->image_index = kind;
  return d;
}

std::vector<rt::json> records_of(const std::string& text) {
  std::vector<rt::json> out;
  for (const std::string& piece : string_split(text, '|')) {
    auto r = rt::json_decode_object(piece);
    EXPECT_TRUE(r.has_value()) << piece;
    if (r) out.push_back(*r);
  }
  return out;
}

void tap(World& w, int key) {
  w.h->key(key);
  w.run(1);
}

// Goes through the menu so that the editor room is built anew from "main.ini". No piece may live
// on in the menu, or a later count could include one that never came from the file. An ASSERT here
// leaves only this helper.
void reenter_editor(World& w) {
  rt::room_goto(kDeveloperMenuName);
  w.run(1);
  ASSERT_EQ(rt::room_name(), kDeveloperMenuName);
  EXPECT_EQ(rt::count<drag>(), 0);
  rt::room_goto(kEditorRoomName);
  w.run(1);
  ASSERT_EQ(rt::room_name(), kEditorRoomName);
}

}  // namespace

TEST(EditorFile, SavingLeavingAndReenteringRestoresEveryPiece) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  // The values differ from a piece's defaults, a negative scale among them, so a key that is not
  // saved or not read back shows up below.
  drag* wall = make_piece(54, 108, 0);
  wall->image_xscale = 4;
  wall->image_yscale = -1;
  wall->hor = 2;
  drag* left = make_piece(0, 162, 1);
  left->vert = 1;
  left->image_yscale = 3;
  drag* portal = make_piece(270, 297, 6);
  portal->port_number = 5;
  drag* goal = make_piece(432, 54, 8);
  goal->timer = 3;
  tap(w, rt::key::del);

  const std::string text = edtest::read_text(w.main_ini());
  EXPECT_EQ(text.find('\n'), std::string::npos);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '|');
  auto recs = records_of(text);
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(text.rfind("{\"x\":", 0), 0u);  // the keys in the editor's order
  EXPECT_LT(text.find("\"y\""), text.find("\"image_index\""));
  EXPECT_LT(text.find("\"image_yscale\""), text.find("\"image_xscale\""));
  EXPECT_LT(text.find("\"port_number\""), text.find("\"timer\""));
  for (const auto& r : recs) EXPECT_EQ(r.size(), 9u);
  EXPECT_EQ(recs[3]["timer"].get<double>(), 3);

  reenter_editor(w);
  ASSERT_EQ(rt::count<drag>(), 4);
  struct Want { double x, y, kind, xs, ys, vert, hor, port, timer; };
  const Want want[] = {
      {54, 108, 0, 4, -1, 0, 2, 0, 0},
      {0, 162, 1, 1, 3, 1, 0, 0, 0},
      {270, 297, 6, 1, 1, 0, 0, 5, 0},
      {432, 54, 8, 1, 1, 0, 0, 0, 3},
  };
  for (int i = 0; i < 4; ++i) {
    const drag* d = rt::nth<drag>(i);
    ASSERT_NE(d, nullptr) << i;
    EXPECT_EQ(d->x, want[i].x) << i;
    EXPECT_EQ(d->y, want[i].y) << i;
    EXPECT_EQ(d->image_index, want[i].kind) << i;
    EXPECT_EQ(d->image_xscale, want[i].xs) << i;
    EXPECT_EQ(d->image_yscale, want[i].ys) << i;
    EXPECT_EQ(d->vert, want[i].vert) << i;
    EXPECT_EQ(d->hor, want[i].hor) << i;
    EXPECT_EQ(d->port_number, want[i].port) << i;
    EXPECT_EQ(d->timer, want[i].timer) << i;
    EXPECT_EQ(d->grabbed, 0) << i;
  }
}

TEST(EditorFile, KeyOneSavesBeforeTheHeldPortalTakesItsNumber) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  game_state.selected = 6;
  w.press_at(100, 100);
  w.run(1);
  // With kind 6 selected, the press has made a portal and still holds it. The number 4 is set by
  // hand so that the file can tell the old number from the new one.
  existing<drag>().port_number = 4;
  // Key 1 both saves and numbers the held portal. The save goes first, so the file gets 4 while
  // the piece ends at 1; only the next save writes the 1.
  tap(w, '1');
  EXPECT_EQ(existing<drag>().port_number, 1);
  auto recs = records_of(edtest::read_text(w.main_ini()));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0]["port_number"].get<double>(), 4);  // the bar stepped before the piece
  tap(w, rt::key::del);
  recs = records_of(edtest::read_text(w.main_ini()));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0]["port_number"].get<double>(), 1);
}

TEST(EditorFile, TheOlderSaveButtonSavesToo) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  make_piece(0, 0, 7);
  const save* button = rt::first<save>();
  ASSERT_NE(button, nullptr);
  w.h->press(World::sx(button->x), World::sy(button->y));
  w.run(1);
  EXPECT_EQ(records_of(edtest::read_text(w.main_ini())).size(), 1u);
}

TEST(EditorFile, HomeDeletesEveryPieceButNotTheFile) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  make_piece(0, 0, 7);
  make_piece(54, 0, 5);
  tap(w, rt::key::del);
  const std::string saved = edtest::read_text(w.main_ini());
  tap(w, rt::key::home);
  EXPECT_EQ(rt::count<drag>(), 0);
  EXPECT_EQ(edtest::read_text(w.main_ini()), saved);
  // Leaving the room must not save either: the two pieces come back only because the file still
  // holds them after the home key emptied the room.
  reenter_editor(w);
  EXPECT_EQ(rt::count<drag>(), 2);
}

TEST(EditorFile, SavingAnEmptyRoomLeavesAnEmptyFile) {
  World w;
  edtest::write_text(w.main_ini(), "{\"x\":0,\"y\":0,\"image_index\":7}|");
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  ASSERT_EQ(rt::count<drag>(), 1);
  tap(w, rt::key::home);
  // The room is emptied first, so the save has no piece to write. It must still replace the old
  // text; otherwise the deleted piece would be back at the next entry.
  tap(w, rt::key::del);
  EXPECT_TRUE(rt::file_exists(w.main_ini()));
  EXPECT_EQ(edtest::read_text(w.main_ini()), "");
}

// A save killed at any moment leaves a whole "main.ini", the old one or the new one: the file is
// replaced, never deleted first.
TEST(EditorFile, ASaveKilledAtAnyMomentLeavesAWholeFile) {
  World w;
  // Twenty thousand records give each save much to write, so that a kill is likely to land in the
  // middle of one.
  std::vector<level_record> pieces(20000);
  for (size_t i = 0; i < pieces.size(); ++i) pieces[i].x = static_cast<double>(i);
  ASSERT_TRUE(write_level_file(pieces));
  const size_t whole = edtest::read_text(w.main_ini()).size();
  std::mt19937 rng(7);
  int missing = 0, torn = 0;
  // Each trial kills a saving child after 1 to 21 milliseconds; the fixed seed gives the same
  // delays in every run.
  for (int trial = 0; trial < 40; ++trial) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child loops until the kill, so it never gets back to the test code or to the
      // destructors that the parent will run.
      for (;;) write_level_file(pieces);  // saves until it is killed
    }
    ::usleep(static_cast<useconds_t>(1000 + rng() % 20000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // A missing file would mean that the old one was removed before the new one was in place, and
    // a different size that the file was written over where it stood.
    if (!rt::file_exists(w.main_ini())) ++missing;
    else if (edtest::read_text(w.main_ini()).size() != whole) ++torn;
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(torn, 0);
}

TEST(EditorFile, AMissingOrBrokenFileOpensAnEditorWithWhatCanBeRead) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  EXPECT_EQ(rt::count<drag>(), 0);
  EXPECT_EQ(rt::count<controller>(), 1);
  EXPECT_EQ(rt::count<divide>(), 1);
  // A record missing keys takes the piece's own defaults; a piece that is no object is skipped.
  edtest::write_text(w.main_ini(), "{\"x\":27,\"y\":54,\"image_index\":3}|not json|{\"x\":1}|\n{\"x\":5}|");
  // Of the four pieces only the first and third are taken: the second is no JSON, and nothing
  // after the line break is read. The third shows that one key is enough.
  reenter_editor(w);
  ASSERT_EQ(rt::count<drag>(), 2);
  const drag* d = rt::first<drag>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->x, 27);
  EXPECT_EQ(d->image_index, 3);
  EXPECT_EQ(d->image_xscale, 1);
  EXPECT_EQ(d->image_yscale, 1);
  EXPECT_EQ(existing<drag>(1).x, 1);
}

// A damaged or hostile "main.ini": records that are no piece are left out, and so are those past
// the number of pieces a level can hold.
TEST(EditorFile, AFileBeyondAnyLevelOpensABoundedEditor) {
  World w;
  std::string text;
  // Of these six kinds only 7 is taken. The others are far too large, one past the largest 32-bit
  // signed integer, negative, fractional, or 13, one past the 12 that a later test reads back.
  for (const char* kind : {"1e300", "2147483648", "-1", "2.5", "13", "7"})
    text += std::string("{\"x\":54,\"y\":54,\"image_index\":") + kind + "}|";
  // Here the kind is right, but a position or a scale of 1e300 rules the record out as well, so
  // eight records leave one piece.
  text += "{\"x\":1e300,\"y\":54,\"image_index\":7}|{\"x\":54,\"y\":54,\"image_index\":7,\"image_xscale\":1e300}|";
  edtest::write_text(w.main_ini(), text);
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  ASSERT_EQ(rt::count<drag>(), 1);
  EXPECT_EQ(existing<drag>().code(), 7);
  w.run(2);

  text.clear();
  // Three times the limit, and each record is valid by itself with x from 0 to 499, so only the
  // count can stop them.
  for (int i = 0; i < 3 * kMaxLevelPieces; ++i) text += "{\"x\":" + std::to_string(i % 500) + ",\"y\":54,\"image_index\":7}|";
  edtest::write_text(w.main_ini(), text);
  reenter_editor(w);
  EXPECT_EQ(rt::count<drag>(), kMaxLevelPieces);

  // Pieces larger than the level frame are none the editor makes: only the two that fit it.
  text.clear();
  // The limits hold for the absolute size, each way on its own: 11 across and 19 down fit,
  // mirrored or not, while 12 across or 20 down is too much.
  for (const char* scales : {"\"image_xscale\":11,\"image_yscale\":19", "\"image_xscale\":-11,\"image_yscale\":-19",
                             "\"image_xscale\":12,\"image_yscale\":1", "\"image_xscale\":1,\"image_yscale\":-20",
                             "\"image_xscale\":100,\"image_yscale\":100"})
    text += std::string("{\"x\":54,\"y\":54,\"image_index\":4,") + scales + "}|";
  edtest::write_text(w.main_ini(), text);
  reenter_editor(w);
  ASSERT_EQ(rt::count<drag>(), 2);
  EXPECT_EQ(existing<drag>().image_xscale, 11);
  EXPECT_EQ(existing<drag>(1).image_yscale, -19);
}

// The editor reads back whole what it saves, the largest pieces it makes included: nothing is
// kept aside.
TEST(EditorFile, WhatTheEditorSavesItReadsBackWhole) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  game_state.selected = 4;
  w.press_at(54, 54);
  w.run(1);
  for (int i = 0; i < 25; ++i) {
    w.h->key('A');
    w.h->key('S');
    w.run(1);
  }
  EXPECT_EQ(existing<drag>().image_xscale, kPieceCellsAcross);
  EXPECT_EQ(existing<drag>().image_yscale, kPieceCellsDown);
  make_piece(1000, -500, 12)->port_number = 10;
  tap(w, '1');
  reenter_editor(w);
  ASSERT_EQ(rt::count<drag>(), 2);
  EXPECT_EQ(existing<drag>().image_xscale, kPieceCellsAcross);
  EXPECT_EQ(existing<drag>(1).port_number, 10);
  // A file read only in part would be set aside by the save that follows, so it takes this second
  // save to show that none was.
  tap(w, rt::key::del);
  EXPECT_FALSE(std::filesystem::exists(w.main_ini() + ".unreadable-1"));
}

// A "main.ini" the editor reads only in part (pieces it does not make, text it does not write)
// is kept beside the new one at the next save, byte for byte, and the debug log says so.
TEST(EditorFile, AFileReadOnlyInPartIsKeptAsideAtTheNextSave) {
  // Each case puts one good piece before the damage, so one piece opens and the save has something
  // to write. The damage is an oversized piece, text that is no JSON, a line break, and a last
  // record cut short without its bar.
  const std::string piece = "{\"x\":54,\"y\":54,\"image_index\":7}|";
  const std::string cases[] = {
      piece + "{\"x\":54,\"y\":54,\"image_index\":4,\"image_xscale\":100,\"image_yscale\":100}|",
      piece + "not json|",
      piece + "\n" + piece,
      piece + "{\"x\":1",
  };
  for (const std::string& old : cases) {
    SCOPED_TRACE(old);
    World w;
    edtest::write_text(w.main_ini(), old);
    ASSERT_TRUE(w.h->enter(kEditorRoomName));
    ASSERT_EQ(rt::count<drag>(), 1);
    rt::debug_log_clear();
    tap(w, rt::key::del);
    EXPECT_EQ(edtest::read_text(w.main_ini() + ".unreadable-1"), old);
    EXPECT_EQ(records_of(edtest::read_text(w.main_ini())).size(), 1u);
    ASSERT_FALSE(rt::debug_log_lines().empty());
    EXPECT_EQ(rt::debug_log_lines().back(),
              "\"main.ini\" could be read only in part; the old file is kept as \"main.ini.unreadable-1\"");
    // The first save has replaced the damaged file with a whole one, so this save has nothing to
    // set aside and no second copy may appear.
    tap(w, '1');
    EXPECT_FALSE(std::filesystem::exists(w.main_ini() + ".unreadable-2")) << "the new file reads whole";
  }
}

// A "main.ini" that cannot be read opens an empty editor whose saves leave it as it is. (Mode
// 000 stops only other users than the superuser; a FIFO and a link to itself stop everyone.)
TEST(EditorFile, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string old = "{\"x\":54,\"y\":54,\"image_index\":7}|";
  enum { fifo, loop, mode000 };
  for (int kind : {fifo, loop, mode000}) {
    SCOPED_TRACE(kind);
    if (kind == mode000 && ::geteuid() == 0) continue;
    World w;
    if (kind == fifo) {
      // Opening a FIFO for reading normally waits for a writer, and there is none here, so the
      // room must find out what the file is without waiting, or the test would hang.
      ASSERT_EQ(::mkfifo(w.main_ini().c_str(), 0600), 0);
    }
    if (kind == loop) std::filesystem::create_symlink("main.ini", w.main_ini());
    if (kind == mode000) {
      edtest::write_text(w.main_ini(), old);
      ASSERT_EQ(::chmod(w.main_ini().c_str(), 0), 0);
    }
    rt::debug_log_clear();
    ASSERT_TRUE(w.h->enter(kEditorRoomName));
    EXPECT_EQ(rt::count<drag>(), 0);
    ASSERT_FALSE(rt::debug_log_lines().empty());
    EXPECT_NE(rt::debug_log_lines().back().find(": the editor opens empty and saves nothing over it"),
              std::string::npos)
        << rt::debug_log_lines().back();
    // With a piece in the room the saves have something to write, and three ways are tried: key 1,
    // the del key and a direct call.
    make_piece(108, 108, 5);
    tap(w, '1');
    tap(w, rt::key::del);
    EXPECT_FALSE(save_editor_level());
    EXPECT_NE(rt::debug_log_lines().back().find("\"main.ini\" not written: the old file "), std::string::npos)
        << rt::debug_log_lines().back();
    struct stat st {};
    // lstat looks at the link itself; stat would follow the loop and fail. A save that replaced
    // the file would leave a regular one here.
    ASSERT_EQ(::lstat(w.main_ini().c_str(), &st), 0);
    EXPECT_EQ(kind == fifo, S_ISFIFO(st.st_mode));
    EXPECT_EQ(kind == loop, S_ISLNK(st.st_mode));
    if (kind == mode000) {
      ::chmod(w.main_ini().c_str(), 0600);
      EXPECT_EQ(edtest::read_text(w.main_ini()), old);
    }
  }
}

TEST(EditorFile, RecordsCarryRoomCoordinatesWhereverTheFrameStands) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  // The controller moves 10 pixels for each frame a key is down: three frames right give x = 30
  // and two down give y = 20. The view goes along at its fixed offset of 260 and 60.
  w.h->key_down(rt::key::right);
  w.run(3);
  w.h->keyup(rt::key::right);
  w.h->key_down(rt::key::down);
  w.run(2);
  w.h->keyup(rt::key::down);
  w.run(1);
  const controller* c = rt::first<controller>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->x, 30);
  EXPECT_EQ(c->y, 20);
  EXPECT_EQ(rt::view().x, 30 - 260);
  EXPECT_EQ(rt::view().y, 20 - 60);
  make_piece(c->x, c->y, 7);  // on the frame's top-left corner
  tap(w, rt::key::del);
  auto recs = records_of(edtest::read_text(w.main_ini()));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0]["x"].get<double>(), 30);
  EXPECT_EQ(recs[0]["y"].get<double>(), 20);
}

TEST(EditorFile, APaletteButtonChoosesTheKindOfNewPieces) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  // Button 8 stands at GUI (330, 660); its box is the 32 x 32 picture centred on (346, 676).
  w.h->press(346, 676);
  w.run(1);
  EXPECT_EQ(existing<divide>().sprite, 0);  // a press alone chooses nothing
  // The box runs from 330 to 362 across and 660 to 692 down, so (331, 661) is just inside. The
  // choice is made on release, and the click leaves no piece in the room.
  w.h->release(331, 661);
  w.run(1);
  EXPECT_EQ(existing<divide>().sprite, 8);
  EXPECT_EQ(game_state.selected, 8);
  EXPECT_EQ(rt::count<drag>(), 0);
  w.h->press(330, 661);  // on the box's edge: outside (strict)
  w.run(1);
  w.h->release(330, 661);
  w.run(1);
  EXPECT_EQ(existing<divide>().sprite, 8);
  w.press_at(100, 100);
  w.run(1);
  EXPECT_EQ(existing<drag>().image_index, 8);
}

TEST(EditorFile, TheWheelZoomsKeepingTheViewShape) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  const double w0 = rt::view().w, h0 = rt::view().h;
  w.h->wheel(1);
  w.run(1);
  // One notch takes 16 from the width and the same share from the height, which keeps the ratio.
  EXPECT_EQ(rt::view().w, w0 - 16);
  EXPECT_NEAR(rt::view().h, h0 - 16 * h0 / w0, 1e-9);
  w.h->wheel(-1);
  w.run(1);
  w.h->wheel(-1);
  w.run(1);
  // One notch in and two out leave the view 16 wider than at the start, and its top-left corner
  // has not moved.
  EXPECT_EQ(rt::view().w, w0 + 16);
  EXPECT_EQ(rt::view().x, -260);
  EXPECT_EQ(rt::view().y, -60);
}

TEST(EditorFile, TheDeveloperMenuLeadsToTheEditorAndTheTestRoom) {
  for (const char* target : {kEditorRoomName, kTestRoomName}) {
    World w;
    ASSERT_TRUE(w.h->enter(kDeveloperMenuName));
    const rt::Instance* button = target == std::string(kEditorRoomName)
                                     ? static_cast<const rt::Instance*>(rt::first<create_level>())
                                     : static_cast<const rt::Instance*>(rt::first<main_level>());
    ASSERT_NE(button, nullptr);
    w.h->press(button->x, button->y);
    w.run(1);
    EXPECT_EQ(rt::room_name(), kDeveloperMenuName);
    w.h->release(button->x, button->y);
    w.run(1);
    EXPECT_EQ(rt::room_name(), target);
  }
}

TEST(EditorFile, QLeadsFromTheEditorToTheDeveloperMenu) {
  World w;
  ASSERT_TRUE(w.h->enter(kEditorRoomName));
  tap(w, 'Q');
  w.run(1);
  EXPECT_EQ(rt::room_name(), kDeveloperMenuName);
}

TEST(EditorFile, TheGameRoomListHoldsTheDeveloperRooms) {
  rt::debug_log_set_quiet(true);
  // game_state outlives a single test, so it is reset here, where no World is built. The rooms
  // come from vumbly_setup, the game's own setup.
  game_state = GameState{};
  rt::Harness h([](rt::Game& g) { vumbly_setup(g); });
  ASSERT_TRUE(h.enter(kDeveloperMenuName));
  EXPECT_EQ(rt::count<create_level>(), 1);
  EXPECT_EQ(rt::count<main_level>(), 1);
  ASSERT_TRUE(h.enter(kEditorRoomName));
  EXPECT_EQ(rt::count<controller>(), 1);
  EXPECT_EQ(rt::count<divide>(), 1);
  EXPECT_EQ(rt::count<save>(), 1);
  EXPECT_EQ(rt::count<item>(), divide::kKinds);
  ASSERT_TRUE(h.enter(kTestRoomName));
  EXPECT_EQ(rt::count<vumble>(), 1);  // the shipped board of the older palette
}
