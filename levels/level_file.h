// The level file: one line of JSON objects, each followed by "|" (the last one too), each one
// piece of a level. Read by the level rooms, the test room and the editor; written by the editor.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/json.h"

// The piece-kind codes of a record's "image_index".
enum piece_kind {
  kind_wall_up = 0,
  kind_wall_left = 1,
  kind_wall_right = 2,
  kind_wall_down = 3,
  kind_floor = 4,
  kind_player = 5,
  kind_portal = 6,
  kind_rube = 7,
  kind_goal = 8,
  kind_grass = 9,
  kind_tree = 10,
  kind_move_block = 11,
  kind_laser = 12,
};

// The texts before each separator, in order; whatever follows the last one is dropped.
std::vector<std::string> string_split(std::string_view text, char separator);

// Where a level file lives: the read-only data directory or the writable save area.
enum class LevelPlace { data, save };

// Reads the first line of a level file and calls `action` with each record that decodes to a
// JSON object, in file order (a piece that does not is skipped). A missing or empty file calls
// nothing. Returns false when the file is missing.
using LevelAction = std::function<void(const rt::json& record)>;
bool read_level_file(LevelPlace place, std::string_view name, const LevelAction& action);

// One record as the editor writes it, its nine keys in the editor's order.
struct level_record {
  double x = 0, y = 0, image_index = 0, image_yscale = 1, image_xscale = 1;
  double vert = 0, hor = 0, port_number = 0, timer = 0;
};
std::string encode_level_record(const level_record& r);

// The editor's file "main.ini" in the save area, replaced whole by each save (no line break).
inline constexpr const char* kEditorLevelFile = "main.ini";
bool write_level_file(const std::vector<level_record>& pieces);

// A number of a record by key: nullopt when the key is missing or holds no number.
std::optional<double> record_number(const rt::json& record, std::string_view key);
