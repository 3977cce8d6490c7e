/*
 * Reads the arguments as strict pairs of name and value and returns the options or a text saying
 * what is wrong. The first problem ends the parse. A repeated option replaces the earlier value,
 * for --rates-base per source.
 */
#include "host_options.hpp"

namespace zanvek {

namespace {

bool known_source(const std::string& source) { return source == "cnaps" || source == "ostie" || source == "dgi"; }

}  // namespace

std::variant<HostOptions, std::string> parse_host_options(const std::vector<std::string>& arguments) {
  HostOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& name = arguments[i];
    // Tested before the name, so an unknown option in last place is reported as lacking its value.
    if (i + 1 >= arguments.size()) return "missing value after " + name;
    const auto& value = arguments[++i];
    if (name == "--data-dir") {
      options.data_dir = value;
    } else if (name == "--rates-base") {
      // Splits at the first '=', so the URL may contain more of them.
      const auto equals = value.find('=');
      const auto source = value.substr(0, equals);
      if (equals == std::string::npos || !known_source(source) || equals + 1 == value.size()) {
        return "--rates-base expects cnaps=URL, ostie=URL or dgi=URL, got " + value;
      }
      options.rates.base_by_source[source] = value.substr(equals + 1);
    } else if (name == "--rates-ca") {
      options.rates.extra_ca_file = value;
    } else {
      return "unknown option " + name;
    }
  }
  if (options.data_dir.empty()) return std::string("--data-dir DIR is required");
  return options;
}

}  // namespace zanvek
