#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

namespace zanvek {

// A file in the target's folder that holds the new bytes until they are all
// on disk, then takes the target's place: the target is the old file or the
// whole new one, never a part. It has no name until then wherever the file
// system allows (a killed process leaves nothing behind); elsewhere (FAT on a
// USB key) it has a hidden name no other writer has, removed when dropped
// unless it replaced the target. Same folder, same file system: the final
// rename is atomic.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& target);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // The hidden name, or empty while the file has none.
  const std::filesystem::path& path() const { return path_; }
  void write_all(std::string_view bytes);
  // The same, buffered, for a writer that writes to a stream; a failed write
  // sets its badbit.
  std::ostream& stream();
  // On disk first, then in the target's place.
  void replace_target();

 private:
  // Gives the unnamed file a name in the target's folder.
  void link_unnamed();

  std::filesystem::path target_;
  std::filesystem::path path_;
  int descriptor_ = -1;
  int failed_errno_ = 0;
  bool replaced_ = false;
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

}  // namespace zanvek
