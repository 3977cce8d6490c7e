#pragma once

#include <filesystem>

namespace zanvek::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents at the end. Its path is canonical so that tests comparing resolved
// paths see the same one.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zanvek::testing
