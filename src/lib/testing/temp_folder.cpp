/*
 * Creates a uniquely named folder and deletes it with the object.
 */
#include "temp_folder.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zanvek::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zanvek-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X letters, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = std::filesystem::canonical(pattern);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zanvek::testing
