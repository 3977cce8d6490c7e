#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app_handle.hpp"

namespace zanvek {

struct HostOptions {
  std::filesystem::path data_dir;
  RatesSourceOverrides rates;
};

// --data-dir DIR (required), --rates-base SOURCE=URL (cnaps, ostie, dgi;
// repeatable), --rates-ca FILE. The options, or the text of what is wrong.
std::variant<HostOptions, std::string> parse_host_options(const std::vector<std::string>& arguments);

}  // namespace zanvek
