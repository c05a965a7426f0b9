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

// How reading a level file went.
struct LevelFileRead {
  enum Status {
    read,            // read (an empty file too)
    missing,         // no such file
    no_data_folder,  // the data folder itself is missing (said once, see check_data_folder)
    not_a_file,      // a directory, a FIFO or a device stands under the name
    unreadable,      // there, but it could not be read
  } status = missing;
  std::string why;       // not_a_file, unreadable: "is a directory", "Permission denied", ...
  bool in_part = false;  // read, but not all of it: past the size limit, a piece that is no
                         // JSON object, text after the last "|" or on a later line
  // The debug log's words for how it went: "level file missing", "is a directory, not a level
  // file", "level file could not be read (Permission denied)", ...
  std::string what() const;
};

// Reads the first line of a level file and calls `action` with each record that decodes to a
// JSON object, in file order (a piece that does not is skipped). A file that is missing, empty,
// or not read calls nothing. Nothing is logged here: the rooms say what they lack.
using LevelAction = std::function<void(const rt::json& record)>;
LevelFileRead read_level_file(LevelPlace place, std::string_view name, const LevelAction& action);

// Says once, with the path looked in, when the data folder is missing altogether (at the game's
// start, and at a read that finds it missing under a path not said before). True when it is there.
bool check_data_folder();

// One record as the editor writes it, its nine keys in the editor's order.
struct level_record {
  double x = 0, y = 0, image_index = 0, image_yscale = 1, image_xscale = 1;
  double vert = 0, hor = 0, port_number = 0, timer = 0;
};
std::string encode_level_record(const level_record& r);

// The editor's file "main.ini" in the save area, replaced whole by each save (no line break).
inline constexpr const char* kEditorLevelFile = "main.ini";
// `keep_old`: the old file could not be read in full; it is kept aside first (keep_file_aside),
// and without that copy nothing is written.
bool write_level_file(const std::vector<level_record>& pieces, bool keep_old = false);

// A number of a record by key: nullopt when the key is missing or holds no number.
std::optional<double> record_number(const rt::json& record, std::string_view key);
