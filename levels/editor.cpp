/*
 * Lets level pieces be laid out in a room and carries them to and from a level file. A press makes
 * the controller create a held drag piece of the kind in game_state.selected, which the palettes
 * write; the piece then follows the pointer and takes keys until it is dropped inside the frame.
 * The controller's position is the frame's origin for all of them. Saving and loading share one
 * filtering reader, so a save can tell whether the old file holds more than the editor would load.
 */
#include "levels/editor.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "levels/level_file.h"
#include "levels/limits.h"
#include "levels/test_room.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/log.h"
#include "runtime/mathx.h"
#include "state/game_state.h"

VUMBLY_KIND(drag);
VUMBLY_KIND(controller);
VUMBLY_KIND(divide);
VUMBLY_KIND(save);
VUMBLY_KIND(item);
VUMBLY_KIND(use_tile);
VUMBLY_KIND(create_level);
VUMBLY_KIND(main_level);

namespace {

int piece_sprite() {
  static const int s = rt::spr("use_tile_sprite");
  return s;
}

// The level frame's top-left corner: the controller's position (the room origin without one).
void frame_origin(double& fx, double& fy) {
  const controller* c = rt::first<controller>();
  fx = c ? c->x : 0;
  fy = c ? c->y : 0;
}

// Floors rather than rounds, so the result is the grid line at or before v, below zero too: with a
// step of 10, 27 gives 20 and -3 gives -10.
double snap(double v, double step) { return std::floor(v / step) * step; }

void draw_number(double x, double y, double value, double scale) {
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
  rt::draw_set_colour(rt::c_white);
  rt::draw_set_alpha(1);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  rt::draw_text_transformed(x, y, buf, scale, scale, 0);
}

double record_value(const rt::json& record, const char* key, double fallback) {
  return record_number(record, key).value_or(fallback);
}

}  // namespace

// ---- the editor piece ----

bool drag::inside_frame() const {
  double fx, fy;
  frame_origin(fx, fy);
  return x >= fx && x <= fx + kFrameWidth && y >= fy && y <= fy + kFrameHeight;
}

void drag::on_create() {
  sprite_index = piece_sprite();
  image_speed = 0;
  image_index = 0;
  depth = game_state.dep;
  grabbed = 0;
  xx = yy = 0;
  type = kHalfCell;
  vert = hor = port_number = timer = 0;
}

// Each piece polls the keys itself: those in the first block act on held pieces only, those after
// it on every piece in the room, held or not. So P switches the step of them all, and Home clears
// the room.
void drag::on_step() {
  const int k = code();
  if (grabbed == 1) {
    x = snap(rt::pointer_x() + xx, type);
    y = snap(rt::pointer_y() + yy, type);

    // Sizes: a scale that has reached 0 stays 0, and none grows past the level frame.
    auto resize = [](double& scale, double to, double most) {
      if (std::fabs(to) <= most) scale = to;
    };
    if (rt::key_pressed('R') && image_yscale > 0) image_yscale = -image_yscale;
    if (rt::key_pressed('W') && image_yscale != 0) resize(image_yscale, image_yscale - 1, kPieceCellsDown);
    if (rt::key_pressed('S') && image_yscale != 0)
      resize(image_yscale, image_yscale + (image_yscale > 0 ? 1 : -1), kPieceCellsDown);
    // A negative scale points the piece the other way, and D and A go on changing the signed
    // value: from 2, E gives -2, then D gives -3, a longer piece. At -11, D would give -12 and is
    // refused.
    if (rt::key_pressed('E') && image_xscale > 0) image_xscale = -image_xscale;
    if (rt::key_pressed('D') && image_xscale != 0) resize(image_xscale, image_xscale - 1, kPieceCellsAcross);
    if (rt::key_pressed('A') && image_xscale != 0) resize(image_xscale, image_xscale + 1, kPieceCellsAcross);

    // The flag tells which end on_draw marks: 1 the piece's origin, 2 its far end. No key sets it
    // back to 0.
    if (k == 0 || k == 3) {
      if (rt::key_pressed('T')) hor = 1;
      if (rt::key_pressed('Y')) hor = 2;
      depth = -20;
    }
    if (k == 1 || k == 2) {
      if (rt::key_pressed('G')) vert = 1;
      if (rt::key_pressed('H')) vert = 2;
      depth = -20;
    }
    if (k == 8) {
      for (int t = 1; t <= 3; ++t)
        if (rt::key_held('0' + t)) timer = t;
    }
    // Digits are read while held, so with several down the highest wins, and 0, read last, gives
    // 10.
    if (k == 6 || k == 12) {
      depth = -10;
      for (int n = 1; n <= 9; ++n)
        if (rt::key_held('0' + n)) port_number = n;
      if (rt::key_held('0')) port_number = 10;
    }
  }
  if (rt::key_pressed('P')) type = type == kHalfCell ? kCell : kHalfCell;
  // These kinds get their depth whether held or not; the walls and numbered kinds above keep the
  // one from creation until they are first held.
  if (k == 5) depth = -10;
  if (k == 4) depth = 10;
  if (k == 9) depth = 15;
  if (rt::key_pressed(rt::key::add) && k == 3) destroy();
  if (rt::key_pressed(rt::key::space) && inside_frame()) grabbed = 0;
  if (rt::key_pressed(rt::key::home)) destroy();
}

void drag::on_draw() {
  static const int marker = rt::spr("player_test");
  draw_self();
  const rt::Colour red = rt::rgb(255, 0, 0), green = rt::rgb(0, 128, 0);
  auto mark = [&](double mx, double my, rt::Colour c, double a) {
    rt::draw_sprite_ext(marker, 0, mx, my, 0.3, 0.3, 0, c, a);
  };
  const int k = code();
  if (k == 0) {
    if (hor == 2) mark(x + image_xscale * kCell, y, red, 0.8);
    if (hor == 1) mark(x, y, red, 0.5);
  } else if (k == 3) {
    if (hor == 2) mark(x + image_xscale * kCell, y + kCell, red, 0.8);
    if (hor == 1) mark(x, y + kCell, red, 0.5);
  } else if (k == 1) {
    if (vert == 2) mark(x, y + image_yscale * kCell, green, 0.8);
    if (vert == 1) mark(x, y, green, 0.8);
  } else if (k == 2) {
    if (vert == 2) mark(x + kCell, y + image_yscale * kCell, green, 0.8);
    if (vert == 1) mark(x + kCell, y, green, 0.8);
  }
  draw_number(x, y, k == 8 ? timer : port_number, 0.8);
}

void drag::on_pressed() {
  grabbed = 1;
  // Keeps the grip where the piece was pressed: a piece at 100 pressed at 130 has xx = -30, so a
  // pointer at 200 puts it at 170 before snapping.
  xx = x - rt::pointer_x();
  yy = y - rt::pointer_y();
}

void drag::on_released() {
  // Outside the level frame the piece stays held and keeps following the pointer.
  if (inside_frame()) grabbed = 0;
}

void drag::on_right_pressed() { destroy(); }

void drag::fields(rt::FieldList& f) const {
  f("grabbed", grabbed);
  f("xx", xx);
  f("yy", yy);
  f("type", type);
  f("vert", vert);
  f("hor", hor);
  f("port_number", port_number);
  f("timer", timer);
}

// ---- camera and piece maker ----

void controller::on_create() {
  // Both are shared state that pieces made later read: selected gives their kind and dep their
  // depth, so entering the room starts again from kind 0 at depth 0.
  game_state.selected = 0;
  game_state.dep = 0;
  move_speed = 10;
  const rt::View& v = rt::view();
  zoom_w = 16;
  // A notch changes width and height in the view's own proportion: a 1000 x 1500 view gets 16 and
  // 24.
  zoom_h = v.w > 0 ? 16 * (v.h / v.w) : 0;
}

// The arrows move the level frame along with the camera, since frame_origin reads this position.
// Pieces keep their room positions, which are also what the file stores, so scrolling slides the
// frame over them.
void controller::on_step() {
  if (rt::key_held(rt::key::up)) y -= move_speed;
  if (rt::key_held(rt::key::down)) y += move_speed;
  if (rt::key_held(rt::key::left)) x -= move_speed;
  if (rt::key_held(rt::key::right)) x += move_speed;
  rt::view().x = x - kViewOffsetX;
  rt::view().y = y - kViewOffsetY;
  if (rt::key_pressed(rt::key::del)) save_editor_level();
}

void controller::on_draw() { draw_number(100, 100, game_state.dep, 1); }

void controller::on_wheel(int dir) {
  rt::View& v = rt::view();
  if (dir > 0) {
    // Zooming in stops before the view would vanish.
    if (v.w - zoom_w > 0 && v.h - zoom_h > 0) {
      v.w -= zoom_w;
      v.h -= zoom_h;
    }
  } else {
    v.w += zoom_w;
    v.h += zoom_h;
  }
  v.x = x - kViewOffsetX;
  v.y = y - kViewOffsetY;
}

// Presses from 70 px above the bar downwards make nothing: with the bar at 1240, one at 1169 makes
// a piece and one at 1170 does not. A press on an existing piece is left to that piece's
// on_pressed.
void controller::on_global_pressed() {
  const double px = rt::pointer_x(), py = rt::pointer_y();
  const divide* bar = rt::first<divide>();
  if (bar && !(py + 70 < bar->y)) return;
  if (rt::instance_position<drag>(px, py)) return;
  drag* d = rt::create<drag>(px, py);
  d->image_index = game_state.selected;
  // Set after create, because on_create clears it. With xx and yy at 0 the piece hangs from the
  // pointer by its origin.
  d->grabbed = 1;
}

void controller::fields(rt::FieldList& f) const {
  f("move_speed", move_speed);
  f("zoom_w", zoom_w);
  f("zoom_h", zoom_h);
}

// ---- palette bar ----

int button_pressed(double x, double y, int sprite, int frame, double xscale, double yscale, double alpha) {
  static const int select = rt::spr("tile_select");
  const rt::SpriteInfo* info = rt::sprite_get(sprite);
  const double w = info ? info->width : 0, h = info ? info->height : 0;
  const double cx = x + 16, cy = y + 16;
  const double gx = rt::pointer_gui_x(), gy = rt::pointer_gui_y();
  if (cx - w / 2 < gx && gx < cx + w / 2 && cy - h / 2 < gy && gy < cy + h / 2) {
    if (rt::room_name() == kEditorRoomName)
      rt::draw_sprite_ext(select, frame, x, y, xscale, yscale, 0, rt::c_white, alpha);
    return rt::pointer_released() ? 1 : 0;
  }
  rt::draw_sprite_ext(sprite, frame, x, y, xscale, yscale, 0, rt::c_white, alpha);
  return 0;
}

void divide::on_create() { sprite = 0; }

void divide::on_step() {
  if (rt::key_pressed('1')) save_editor_level();
  if (rt::key_pressed(rt::key::enter)) rt::game_restart();
}

void divide::on_draw() {
  double fx, fy;
  frame_origin(fx, fy);
  rt::draw_set_colour(rt::c_white);
  rt::draw_set_alpha(1);
  rt::draw_line_width(fx, fy, fx + kFrameWidth, fy, 1);
  rt::draw_line_width(fx + kFrameWidth, fy, fx + kFrameWidth, fy + kFrameHeight, 1);
  rt::draw_line_width(fx + kFrameWidth, fy + kFrameHeight, fx, fy + kFrameHeight, 1);
  rt::draw_line_width(fx, fy + kFrameHeight, fx, fy, 1);
}

void divide::on_draw_gui() {
  static const int bar = rt::spr("divide_sprite");
  static const int sheet = rt::spr("main_tile");
  static const int select = rt::spr("tile_select");
  draw_number(20, 20, sprite, 1);
  draw_number(20, 50, static_cast<double>(rt::world().instances().size()), 1);
  rt::draw_sprite_ext(bar, 0, 0, 650, 1, 1, 0, rt::c_white, 1);
  for (int k = 0; k < kKinds; ++k) {
    const double bx = 10 + 40 * k, by = 660;
    if (button_pressed(bx, by, sheet, k, 0.5, 0.5, 1) == 1) {
      sprite = k;
      // New pieces take their kind from selected; sprite only feeds the highlight and the number
      // shown, so a choice has to write both. The highlight is drawn after the button to lie on
      // top of it.
      game_state.selected = k;
    }
    if (sprite == k) rt::draw_sprite_ext(select, k, bx, by, 0.5, 0.5, 0, rt::c_white, 1);
  }
}

// ---- older palette and save button ----

void save::on_create() { sprite_index = rt::spr("editor_save"); }

void save::on_step() {
  if (rt::key_pressed('Q')) rt::room_goto(kDeveloperMenuName);
}

void save::on_draw() {
  draw_self();
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  rt::draw_set_font(0);
  rt::draw_set_colour(rt::rgb(20, 20, 40));
  rt::draw_text(x, y, "Save");
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
}

void save::on_pressed() { save_editor_level(); }

void item::on_create() {
  sprite_index = rt::spr("main_tile");
  image_speed = 0;
}

void item::on_pressed() {
  static const int plain = rt::spr("main_tile");
  static const int chosen = rt::spr("tile_select");
  // Every item goes back to the plain picture first, this one included, so exactly one ends up
  // marked.
  rt::each<item>([](item& i) { i.sprite_index = plain; });
  sprite_index = chosen;
  game_state.selected = static_cast<int>(image_index);
  // Each choice lowers the depth given to pieces made afterwards by one, which puts them in front
  // of earlier ones where their kind keeps that depth.
  game_state.dep -= 1;
}

void use_tile::on_create() {
  sprite_index = piece_sprite();
  image_speed = 0;
}

void use_tile::on_step() {
  // Checked on each step because the frame is assigned only after create returns, too late for
  // on_create.
  if (static_cast<int>(image_index) == 6) depth = -100;
}

// ---- developer menu ----

namespace {
void draw_menu_button(const rt::Instance& self, const char* label) {
  self.draw_self();
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::top);
  rt::draw_set_font(0);
  rt::draw_set_colour(rt::c_white);
  rt::draw_set_alpha(1);
  rt::draw_text(self.x, self.y + 50, label);
  rt::draw_set_halign(rt::HAlign::left);
}
}  // namespace

void create_level::on_create() { sprite_index = rt::spr("developer"); }
void create_level::on_draw() { draw_menu_button(*this, "Level editor"); }
void create_level::on_released() { rt::room_goto(kEditorRoomName); }

void main_level::on_create() { sprite_index = rt::spr("developer"); }
void main_level::on_draw() { draw_menu_button(*this, "Test room"); }
void main_level::on_released() { rt::room_goto(kTestRoomName); }

// ---- the editor's file ----

namespace {

// How "main.ini" read for the editor: the file, and the records it left out.
struct EditorFileRead {
  LevelFileRead file;
  int left_out = 0;
  bool could_not_read() const {
    return file.status == LevelFileRead::not_a_file || file.status == LevelFileRead::unreadable;
  }
  bool read_in_part() const { return file.status == LevelFileRead::read && (file.in_part || left_out > 0); }
};

// Reads "main.ini", handing `make` each record the editor can make itself (see
// load_editor_level); with no `make` it only looks.
EditorFileRead read_editor_file(const std::function<void(const level_record&)>& make) {
  // Loading and the check before a save share this filter, so a save counts as left out exactly
  // the records that a load of the same file would drop.
  EditorFileRead out;
  int made = 0;
  out.file = read_level_file(LevelPlace::save, kEditorLevelFile, [&](const rt::json& record) {
    level_record r;
    r.x = record_value(record, "x", 0);
    r.y = record_value(record, "y", 0);
    r.image_index = record_value(record, "image_index", 0);
    // Missing scales read as 1, since a scale of 0 would leave a piece that the size keys cannot
    // bring back.
    r.image_xscale = record_value(record, "image_xscale", 1);
    r.image_yscale = record_value(record, "image_yscale", 1);
    // A record fails as a whole: with 13 kinds, kind 13 is out, and so is a scale of 12 across or
    // 20 down, flipped or not. Only accepted records add to made, with or without a make function,
    // so both uses reach the limit at the same record.
    if (!rt::whole_in(r.image_index, 0, divide::kKinds - 1) ||
        !within_level_limits(r.x, r.y, r.image_xscale, r.image_yscale) ||
        std::fabs(r.image_xscale) > kPieceCellsAcross || std::fabs(r.image_yscale) > kPieceCellsDown ||
        made >= kMaxLevelPieces) {
      ++out.left_out;
      return;
    }
    ++made;
    r.vert = record_value(record, "vert", 0);
    r.hor = record_value(record, "hor", 0);
    r.port_number = record_value(record, "port_number", 0);
    r.timer = record_value(record, "timer", 0);
    if (make) make(r);
  });
  return out;
}

}  // namespace

// Collects every piece, held ones and ones outside the frame included, and looks at the old file
// before anything is written. An unreadable old file ends it with false; otherwise the result is
// that of write_level_file. A room without pieces is written too, as an empty list.
bool save_editor_level() {
  std::vector<level_record> pieces;
  rt::each<drag>([&](drag& d) {
    level_record r;
    r.x = d.x;
    r.y = d.y;
    r.image_index = d.image_index;
    r.image_yscale = d.image_yscale;
    r.image_xscale = d.image_xscale;
    r.vert = d.vert;
    r.hor = d.hor;
    r.port_number = d.port_number;
    r.timer = d.timer;
    pieces.push_back(r);
  });
  // What stands under the name now decides: a file the editor could not read is never
  // replaced, and one it read only in part is kept aside before it is.
  const EditorFileRead old = read_editor_file(nullptr);
  if (old.could_not_read()) {
    rt::debug_log(std::string("\"") + kEditorLevelFile + "\" not written: the old file " + old.file.what());
    return false;
  }
  return write_level_file(pieces, old.read_in_part());
}

void load_editor_level() {
  // A record that is no piece the editor makes (a damaged file) is left out, as are the records
  // past the pieces a level can hold.
  const EditorFileRead read = read_editor_file([](const level_record& r) {
    // create applies the defaults of on_create and the record then overrides them. grabbed stays
    // 0, so the piece rests at its exact stored position, and the snap step, which is not stored,
    // starts again at half a cell.
    drag* d = rt::create<drag>(r.x, r.y);
    d->sprite_index = piece_sprite();
    d->image_index = r.image_index;
    d->image_yscale = r.image_yscale;
    d->image_xscale = r.image_xscale;
    d->vert = r.vert;
    d->hor = r.hor;
    d->port_number = r.port_number;
    d->timer = r.timer;
  });
  if (read.could_not_read())
    rt::debug_log(std::string("\"") + kEditorLevelFile + "\" " + read.file.what() +
                  ": the editor opens empty and saves nothing over it");
  if (read.left_out > 0)
    rt::debug_log(std::string(kEditorLevelFile) + ": " + std::to_string(read.left_out) + " records left out");
}

// ---- the rooms ----

namespace {
// The editor's view shows the whole level frame above the palette bar: twice the screen's size,
// its top-left 260 px left of and 60 px above the frame.
constexpr double kEditorViewW = 2 * kScreenWidth, kEditorViewH = 2 * kScreenHeight;
// The palette bar lies at GUI y 650; in the room that is 60 px above the view's top plus twice that.
constexpr double kDivideY = -kViewOffsetY + 650 * (kEditorViewH / kScreenHeight);
// With kDivideY at -60 + 650 * 2 = 1240 this is 1450. The older palette thus lies below the bar,
// where controller::on_global_pressed returns early, so a press on an item chooses a kind without
// making a piece.
constexpr double kOlderPaletteY = kDivideY + 210;
}  // namespace

void setup_editor_room(rt::Room& room) {
  room.name = kEditorRoomName;
  room.width = static_cast<int>(kEditorViewW);
  room.height = static_cast<int>(kEditorViewH);
  room.view = rt::View{};
  room.view.x = -kViewOffsetX;
  room.view.y = -kViewOffsetY;
  room.view.w = kEditorViewW;
  room.view.h = kEditorViewH;
  room.place = [] {
    rt::create<controller>(0, 0);
    rt::create<divide>(0, kDivideY);
    for (int k = 0; k < divide::kKinds; ++k) {
      item* i = rt::create<item>(-200 + 70 * k, kOlderPaletteY);
      i->image_index = k;
      i->image_xscale = i->image_yscale = 2;
      use_tile* u = rt::create<use_tile>(-200 + 70 * k, kOlderPaletteY + 110);
      u->image_index = k;
    }
    rt::create<save>(800, kOlderPaletteY + 230);
  };
  room.creation_code = load_editor_level;
}

void setup_developer_menu(rt::Room& room) {
  room.name = kDeveloperMenuName;
  room.width = kScreenWidth;
  room.height = kScreenHeight;
  room.view = rt::View{};
  room.place = [] {
    rt::create<create_level>(kScreenWidth / 2, 400);
    rt::create<main_level>(kScreenWidth / 2, 600);
  };
}

void setup_developer_rooms(rt::Game& game) {
  // A name the list lacks gives a negative index and is passed over, so the rooms must be listed
  // before this runs.
  const int test = game.rooms().find(kTestRoomName);
  if (test >= 0) setup_test_room(game.rooms().at(test));
  const int editor = game.rooms().find(kEditorRoomName);
  if (editor >= 0) setup_editor_room(game.rooms().at(editor));
  const int menu = game.rooms().find(kDeveloperMenuName);
  if (menu >= 0) setup_developer_menu(game.rooms().at(menu));
}
