/*
 * Stores numbered move codes in one section of a key-value file, which each call opens and closes
 * again.
 */
#include "play/move_record.h"

#include <string>

#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/paths.h"

namespace {
constexpr const char* kSection = "inst";
}

std::vector<double> move_record_open() {
  std::vector<double> inst(kMoveRecordKeys, 0.0);
  auto path = rt::save_path(kMoveRecordFile);
  // Without a save path the caller still gets its 70 zeros.
  if (!path) return inst;
  auto file = rt::KeyValueFile::open(*path);
  if (!file.section_exists(kSection)) {
    for (int k = 0; k < kMoveRecordKeys; ++k) file.write_real(kSection, std::to_string(k), 0);
  } else {
    for (int k = 0; k < kMoveRecordKeys; ++k) inst[static_cast<size_t>(k)] = file.read_real(kSection, std::to_string(k), 0);
  }
  if (!file.close()) rt::debug_log("inst.ini: could not be written");
  return inst;
}

// Changes the file alone: a vector returned earlier by move_record_open keeps its old values.
void move_record_write(int number, double code) {
  auto path = rt::save_path(kMoveRecordFile);
  if (!path) return;
  auto file = rt::KeyValueFile::open(*path);
  file.write_real(kSection, std::to_string(number), code);
  if (!file.close()) rt::debug_log("inst.ini: could not be written");
}
