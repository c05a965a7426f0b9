// The level editor: pieces of every kind laid out on a screen-sized level frame with the mouse,
// sized and flagged with keys, saved as "main.ini" in the save area and read back on every
// entry of the editor room `room_create`. Also the developer menu `room_menu`.
#pragma once

#include "runtime/game.h"
#include "state/constants.h"
#include "state/room_table.h"

namespace rt { struct Room; class Game; }

inline constexpr const char* kEditorRoomName = room_of(RoomKind::editor).name;
inline constexpr const char* kDeveloperMenuName = room_of(RoomKind::editor_menu).name;
// The level frame's size, from the controller's position.
inline constexpr double kFrameWidth = kScreenWidth, kFrameHeight = kScreenHeight;
// The view's top-left stands this far up and left of the controller.
inline constexpr double kViewOffsetX = 260, kViewOffsetY = 60;
// The largest piece: one that spans the level frame, in cells across and down. The size keys
// stop there, and "main.ini" is read within it.
inline constexpr double kPieceCellsAcross = 11, kPieceCellsDown = 19;
static_assert(kPieceCellsAcross * kCell >= kFrameWidth && (kPieceCellsAcross - 1) * kCell < kFrameWidth);
static_assert(kPieceCellsDown * kCell >= kFrameHeight && (kPieceCellsDown - 1) * kCell < kFrameHeight);

// An editor piece: its frame of the `use_tile_sprite` is its kind code. Held, it follows the
// pointer snapped to its step and takes the size and flag keys.
class drag : public rt::Kind<drag> {
 public:
  static constexpr const char* NAME = "drag";
  int grabbed = 0;         // follows the pointer
  double xx = 0, yy = 0;   // offset from the pointer while held
  double type = kHalfCell;  // snap step: half a cell or a cell
  double vert = 0;         // corner flag of a left or right wall
  double hor = 0;          // corner flag of a top or bottom wall
  double port_number = 0;  // portal pair or laser kind
  double timer = 0;        // the goal's light-timer flag, 0 to 3

  int code() const { return static_cast<int>(image_index); }
  bool inside_frame() const;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_pressed() override;
  void on_released() override;
  void on_right_pressed() override;
  void fields(rt::FieldList& f) const override;
};

// The camera and piece maker: its position is the level frame's top-left corner.
class controller : public rt::Kind<controller> {
 public:
  static constexpr const char* NAME = "controller";
  double move_speed = 10;  // pixels a frame under the arrow keys
  double zoom_w = 16;      // view width per wheel notch
  double zoom_h = 0;       // view height per wheel notch (keeps the view's shape)

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_wheel(int dir) override;
  void on_global_pressed() override;
  void fields(rt::FieldList& f) const override;
};

// The palette bar: chooses the kind of new pieces; its y bounds where pieces can be made.
class divide : public rt::Kind<divide> {
 public:
  static constexpr const char* NAME = "divide";
  double sprite = 0;  // the palette kind last chosen

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override { f("sprite", sprite); }

  static constexpr int kKinds = 13;
};

// The older save button (Q leads to the developer menu).
class save : public rt::Kind<save> {
 public:
  static constexpr const char* NAME = "save";
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_pressed() override;
};

// An older palette item: its frame is a kind code.
class item : public rt::Kind<item> {
 public:
  static constexpr const char* NAME = "item";
  void on_create() override;
  void on_pressed() override;
};

// A still palette picture: its frame is a kind code.
class use_tile : public rt::Kind<use_tile> {
 public:
  static constexpr const char* NAME = "use_tile";
  void on_create() override;
  void on_step() override;
};

// The developer menu's buttons.
class create_level : public rt::Kind<create_level> {
 public:
  static constexpr const char* NAME = "create_level";
  void on_create() override;
  void on_draw() override;
  void on_released() override;
};
class main_level : public rt::Kind<main_level> {
 public:
  static constexpr const char* NAME = "main_level";
  void on_create() override;
  void on_draw() override;
  void on_released() override;
};

// A palette button on the GUI layer: 1 on the frame the pointer is released inside the box of
// the sprite's unscaled size centred on (x + 16, y + 16) (strict). Draws the button, or, while
// hovered in the editor room, frame `frame` of `tile_select`.
int button_pressed(double x, double y, int sprite, int frame, double xscale, double yscale, double alpha);

// Writes every piece of the room to "main.ini" (deleted and rewritten whole). An old file that
// could not be read is left as it is (false); one read only in part (pieces left out, text the
// editor does not write) is kept aside first (keep_file_aside).
bool save_editor_level();
// The editor room's creation code: the pieces of "main.ini" in the save area that the editor
// can make itself: kinds 0 to 12, positions within the level limits, scales within
// kPieceCellsAcross and kPieceCellsDown, at most kMaxLevelPieces pieces.
void load_editor_level();

// The rooms' contents: the editor room (controller, palette bar, older palette and save
// button, and its creation code) and the developer menu (its two buttons).
void setup_editor_room(rt::Room& room);
void setup_developer_menu(rt::Room& room);
// Fills in the developer rooms of the room list (the test room, the editor and the menu).
void setup_developer_rooms(rt::Game& game);
