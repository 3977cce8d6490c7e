#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace zanvek {

// "failed to <action> file at path: … with error: …", the file service's text
// for a failed read; a failed write says why in French (write_failure_french).
std::runtime_error file_failure(const char* action, const std::filesystem::path& path, int error);

// A file beside `target` that holds the new bytes until they are all on disk,
// then takes the target's place: the target is the old file or the whole new
// one, never a part. Removed, unless it replaced the target, when dropped.
class ReplacingFile {
 public:
  // Under a hidden name no other writer has.
  explicit ReplacingFile(const std::filesystem::path& target);
  // Under `partial`, emptied first: what a killed writer left there goes.
  ReplacingFile(const std::filesystem::path& target, const std::filesystem::path& partial);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // Where a writer of its own may write, before `replace_target`.
  const std::filesystem::path& path() const { return path_; }
  void write_all(std::string_view bytes);
  // On disk first (whoever wrote the bytes), then in the target's place.
  void replace_target();

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;
  int descriptor_ = -1;
  bool replaced_ = false;
};

}  // namespace zanvek
