/*
 * Works out where the data directory and the save area are, and turns plain file names into paths
 * inside them. Both places sit in one function-local object: the data directory is filled in when
 * that object is first touched, the save area at its first use, and the setters replace either.
 * data_path and save_path test the name before joining it to a directory, and save_path also tries
 * to make the save area.
 */
#include "runtime/paths.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "runtime/log.h"

#ifndef VUMBLY_SOURCE_DATA_DIR
#define VUMBLY_SOURCE_DATA_DIR "data"
#endif

namespace rt {
namespace fs = std::filesystem;

std::string default_data_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The first parent_path drops the file name and the second drops its folder: /usr/bin/vumbly
    // gives /usr, then /usr/share/vumbly/data.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "vumbly" / "data";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return VUMBLY_SOURCE_DATA_DIR;
}

std::string save_dir_for(const char* xdg_data_home, const char* home, const char* user_home) {
  // XDG base directories must be absolute; a relative value is ignored.
  if (xdg_data_home && *xdg_data_home == '/') return std::string(xdg_data_home) + "/vumbly";
  if (home && *home) return std::string(home) + "/.local/share/vumbly";
  if (user_home && *user_home) return std::string(user_home) + "/.local/share/vumbly";
  std::error_code ec;
  fs::path here = fs::absolute(".vumbly", ec);
  // The absolute form needs the current folder; when that cannot be read, the relative name is
  // used as it is.
  if (ec) here = ".vumbly";
  debug_log("no home folder (HOME is unset and the user database has none): the save area is " + here.string());
  return here.string();
}

namespace {
// The home folder the user database gives this process's user; empty when it has none.
std::string user_database_home() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, hence the fallback size.
  std::vector<char> buf(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir) return {};
  // pw_dir points into buf, so the text is copied into the returned string before buf goes away.
  return found->pw_dir;
}
}  // namespace

std::string default_save_dir() {
  const char* home = std::getenv("HOME");
  // The user database only when HOME says nothing.
  const std::string user_home = home && *home ? std::string() : user_database_home();
  return save_dir_for(std::getenv("XDG_DATA_HOME"), home, user_home.c_str());
}

namespace {

struct Dirs {
  std::string data = default_data_dir();
  // Worked out at its first use, so a save area set beforehand never looks the default up.
  std::optional<std::string> save;
  bool save_failure_logged = false;
  const std::string& save_area() {
    if (!save) save = default_save_dir();
    return *save;
  }
};
Dirs& dirs() {
  static Dirs d;
  return d;
}
}  // namespace

void set_data_dir(std::string dir) { dirs().data = std::move(dir); }
void set_save_dir(std::string dir) {
  dirs().save = std::move(dir);
  // A new area gets its own chance to log a failure, since save_path logs only once per area.
  dirs().save_failure_logged = false;
}
const std::string& data_dir() { return dirs().data; }
const std::string& save_dir() { return dirs().save_area(); }

bool safe_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<std::string> data_path(std::string_view name) {
  if (!safe_file_name(name)) return std::nullopt;
  return dirs().data + "/" + std::string(name);
}

std::optional<std::string> save_path(std::string_view name) {
  if (!safe_file_name(name)) return std::nullopt;
  Dirs& d = dirs();
  const std::string& save = d.save_area();
  std::error_code ec;
  if (!fs::is_directory(save, ec)) {
    fs::create_directories(save, ec);
    // The directory test decides, not the error code. The path is returned even when creation
    // failed.
    if (!fs::is_directory(save, ec) && !d.save_failure_logged) {
      d.save_failure_logged = true;
      debug_log("the save area could not be created");
    }
  }
  return save + "/" + std::string(name);
}
}  // namespace rt
