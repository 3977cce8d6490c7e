/*
 * Reads files and folder listings back for tests to compare.
 */
#include "folder_files.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zanvek::testing {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // The iterator gives no fixed order, so sorting lets a test compare with a literal list;
  // subfolders are named but not entered.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zanvek::testing
