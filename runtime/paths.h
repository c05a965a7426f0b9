// Where files live: the read-only data directory and the writable save area.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {
// Read-only data: by default the installed share directory beside the executable
// (<prefix>/bin/../share/vumbly/data) when there is one, else the source tree's data/.
void set_data_dir(std::string dir);
// The writable save area: by default $XDG_DATA_HOME/vumbly, else ~/.local/share/vumbly (the
// home folder from HOME, else from the user database).
void set_save_dir(std::string dir);
const std::string& data_dir();
// The defaults, worked out from the executable's place and the environment at the call.
std::string default_data_dir();
std::string default_save_dir();
// The save area for these values of XDG_DATA_HOME and HOME and the user database's home folder
// (null or empty when unset; a relative XDG_DATA_HOME does not count). With no home folder at
// all it is .vumbly in the current folder, and the debug log says so, naming it.
std::string save_dir_for(const char* xdg_data_home, const char* home, const char* user_home);
const std::string& save_dir();
// The path of a file by its plain name; nullopt for an unsafe name.
std::optional<std::string> data_path(std::string_view name);
std::optional<std::string> save_path(std::string_view name);  // creates the save area when missing
// A plain file name: not empty, not "." or "..", no '/', '\\' or NUL.
bool safe_file_name(std::string_view name);
}  // namespace rt
