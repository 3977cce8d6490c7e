#include "replacing_file.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include "write_failure_french.hpp"

namespace zanvek {

namespace fs = std::filesystem;

std::runtime_error file_failure(const char* action, const fs::path& path, int error) {
  return std::runtime_error(std::string("failed to ") + action + " file at path: " + path.string() +
                            " with error: " + std::strerror(error));
}

namespace {

// 0666 as a plain creation would, so the umask decides as it does for any new file.
int create(const fs::path& path, int flags) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666); }

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& target) : target_(target) {
  for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
    path_ = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(g_random_int()) + ".part");
    descriptor_ = create(path_, O_EXCL);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) throw write_failure(target, errno);
}

ReplacingFile::ReplacingFile(const fs::path& target, const fs::path& partial) : target_(target), path_(partial) {
  descriptor_ = create(path_, O_TRUNC);
  if (descriptor_ < 0) throw write_failure(target, errno);
}

ReplacingFile::~ReplacingFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!replaced_) ::unlink(path_.c_str());
}

void ReplacingFile::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw write_failure(target_, errno);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ReplacingFile::replace_target() {
  if (::fsync(descriptor_) != 0) throw write_failure(target_, errno);
  const int closing = ::close(descriptor_);
  descriptor_ = -1;
  if (closing != 0) throw write_failure(target_, errno);
  if (::rename(path_.c_str(), target_.c_str()) != 0) throw write_failure(target_, errno);
  replaced_ = true;
}

}  // namespace zanvek
