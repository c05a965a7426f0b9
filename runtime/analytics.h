// The local stand-in for the analytics client: each event is appended as one JSON line,
// {"event":[a,b],"app":<app name>,"version":<version>}, to "analytics.jsonl" in the save area.
// The property and package ids are kept by the client and never written to the log.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class Analytics {
 public:
  static constexpr const char* file_name = "analytics.jsonl";

  void start(std::string property_id, std::string app_name, std::string version, std::string package_id);
  bool started() const { return started_; }
  // Events sent before start() are dropped (with a debug-log line), as the real client would.
  void event(std::string_view a, std::string_view b);
  const std::vector<std::pair<std::string, std::string>>& events() const { return events_; }
  void reset();

 private:
  bool started_ = false;
  std::string property_id_, app_name_, version_, package_id_;
  std::vector<std::pair<std::string, std::string>> events_;
};

Analytics& analytics();

}  // namespace rt
