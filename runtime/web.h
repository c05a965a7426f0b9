// Opening a web page in the system browser.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
// Opens the page through the platform's opener. Refuses anything but http:// and https://
// addresses, addresses with spaces or control characters, and very long ones. Every address
// asked for and not refused is recorded (opened_urls), whether or not a page then opens.
// Without an opener (the tests and the headless runner) nothing is started; when the opener
// cannot open the page, the debug log says so. Returns true when the page was opened (or, with
// no opener, recorded).
bool open_url(std::string_view url);
bool web_url_allowed(std::string_view url);

// The platform's way to open a page (the desktop backend's); false, with a reason in `error`,
// when it cannot. An empty function leaves pages unopened.
using WebOpener = std::function<bool(const std::string& url, std::string& error)>;
void set_web_opener(WebOpener opener);

// Every address recorded so far, oldest first.
const std::vector<std::string>& opened_urls();
void clear_opened_urls();
}  // namespace rt
