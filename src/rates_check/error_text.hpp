#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace zanvek::rates {

// The check's failure value: one plain text for the page.
struct ErrorText {
  std::string text;
};

// An owned copy of `message`, made valid UTF-8 so that answering it can never
// fail on bytes quoted from a server or a library.
ErrorText make_error_text(std::string_view message);

template <class T>
using Outcome = std::variant<T, ErrorText>;

}  // namespace zanvek::rates
