/*
 * Writes new contents to a temporary file in the target's folder and gives it the target's name
 * only at the end. The constructor tries an unnamed file first and falls back to a hidden named
 * one; bytes reach it through write_all, directly or by way of the buffered stream. replace_target
 * then flushes, syncs, names an unnamed file, closes it and renames it if needed. The destructor
 * closes a descriptor still open and removes a hidden name that did not become the target.
 */
#include "replacing_file.hpp"

#include <array>
#include <cerrno>
#include <stdexcept>
#include <streambuf>
#include <string>

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include "write_failure_french.hpp"

namespace zanvek {

namespace fs = std::filesystem;

namespace {

// 0666 as a plain creation would, so the umask decides as it does for any new file.
constexpr mode_t kNewFileMode = 0666;

// The random number only makes a clash unlikely; callers detect one by EEXIST and draw another
// name.
fs::path hidden_beside(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(g_random_int()) + ".part");
}

// A bare file name has an empty parent path, which open would refuse.
fs::path folder_of(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

}  // namespace

// A 64 KiB buffer in front of write_all. Destroying it does not flush, so an abandoned file loses
// what is still pending; replace_target does the last flush.
struct ReplacingFile::Stream final : std::streambuf {
  explicit Stream(ReplacingFile& file) : file(file), out(this) { setp(buffer.data(), buffer.data() + buffer.size()); }

  int_type overflow(int_type next) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(next, traits_type::eof())) sputc(traits_type::to_char_type(next));
    return traits_type::not_eof(next);
  }

  int sync() override {
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // This moves the pointers only: `pending` still views the bytes while they are written.
    setp(buffer.data(), buffer.data() + buffer.size());
    try {
      file.write_all(pending);
    } catch (const std::runtime_error&) {
      // The stream's writer tells the reason from errno.
      errno = file.failed_errno_;
      return -1;
    }
    return 0;
  }

  ReplacingFile& file;
  std::array<char, 1 << 16> buffer{};
  std::ostream out;
};

ReplacingFile::ReplacingFile(const fs::path& target) : target_(target) {
  descriptor_ = ::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
  // Entered only if the unnamed open failed, for whatever reason. O_EXCL refuses a name already
  // taken, and just that error leads to another try.
  for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
    path_ = hidden_beside(target);
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) throw write_failure(target, errno);
}

ReplacingFile::~ReplacingFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!replaced_ && !path_.empty()) ::unlink(path_.c_str());
}

void ReplacingFile::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      failed_errno_ = errno;
      throw write_failure(target_, failed_errno_);
    }
    // write may take fewer bytes than it was given; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::ostream& ReplacingFile::stream() {
  if (!stream_) stream_ = std::make_unique<Stream>(*this);
  return stream_->out;
}

void ReplacingFile::link_unnamed() {
  // With AT_SYMLINK_FOLLOW, linkat goes through this /proc entry to the open file itself, which
  // has no path of its own.
  const std::string open_file = "/proc/self/fd/" + std::to_string(descriptor_);
  // No target yet: the file takes its name at once, and nothing else is ever named.
  if (::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    replaced_ = true;
    return;
  }
  if (errno != EEXIST) throw write_failure(target_, errno);
  // linkat does not overwrite, so over an existing target the file first gets a hidden name, which
  // replace_target then renames.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = hidden_beside(target_);
    if (::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
    const int error = errno;
    // The name belongs to someone else or was not created; left set, the destructor would unlink
    // it.
    path_.clear();
    if (error != EEXIST) throw write_failure(target_, error);
  }
  throw write_failure(target_, EEXIST);
}

void ReplacingFile::replace_target() {
  if (stream_ && stream_->pubsync() != 0) throw write_failure(target_, errno);
  // Must come before the file is named: otherwise a power cut could leave the target's name on a
  // file without its bytes.
  if (::fsync(descriptor_) != 0) throw write_failure(target_, errno);
  if (path_.empty()) link_unnamed();
  const int closing = ::close(descriptor_);
  // Cleared even if close failed, so the destructor cannot close the same number again once it may
  // stand for another file.
  descriptor_ = -1;
  if (closing != 0) throw write_failure(target_, errno);
  if (replaced_) return;
  if (::rename(path_.c_str(), target_.c_str()) != 0) throw write_failure(target_, errno);
  replaced_ = true;
}

}  // namespace zanvek
