/*
 * Answers the fs commands in two stages. FsService::call reads and checks the arguments at once,
 * then hands a closure to the blocking pool. The closure resolves the path, asks the shared
 * FsScope, refuses live files for a write, and only then runs the function found in the operations
 * table. Refusals are returned as Failure, while the functions themselves report trouble by
 * throwing.
 */
#include "fs_service.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <glib.h>

#include "answering_task.hpp"
#include "base64.hpp"
#include "call_args.hpp"
#include "live_files.hpp"
#include "replacing_file.hpp"

namespace zanvek {

namespace {

namespace fs = std::filesystem;

// What an operation takes besides its path.
struct OperationInput {
  std::string bytes;       // write_file
  bool recursive = false;  // mkdir
};

// What one operation does once its path has passed the check. Runs on the
// blocking pool; returns the result, or throws fs::filesystem_error /
// std::runtime_error with the failure's text.
using Operation = std::function<nlohmann::json(const fs::path& path, const OperationInput& input)>;

// Lets the File pointer close the stream on every way out, including a throw; unique_ptr does not
// call it for a null stream.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// "failed to <action> file at path: … with error: …", the text of a failed
// read; the interface puts it in French.
std::runtime_error file_failure(const char* action, const fs::path& path, int error) {
  return std::runtime_error(std::string("failed to ") + action + " file at path: " + path.string() +
                            " with error: " + std::strerror(error));
}

std::string read_bytes(const fs::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) throw file_failure("open", path, errno);
  std::string bytes;
  // Reads in pieces until fread returns 0: a file of 100 KiB arrives as 65536 bytes, then 36864,
  // then 0. An empty file gives an empty string.
  char buffer[64 * 1024];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, count);
  // A count of 0 means either the end of the file or an error, and only ferror tells them apart.
  // Without this test a read that broke off would pass for a complete file.
  if (std::ferror(file.get())) throw file_failure("read", path, errno);
  return bytes;
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  ReplacingFile replacing(path);
  // The target is touched last, so a failure while writing leaves the old file in place.
  replacing.write_all(bytes);
  replacing.replace_target();
}

std::string valid_text(const std::string& bytes) {
  // File bytes may be in any encoding, but JSON text must be UTF-8, and nlohmann::json throws when
  // it serializes anything else. The explicit length covers the whole buffer instead of stopping
  // at a NUL byte. The result is a new allocation that must go back through g_free.
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string text(valid);
  g_free(valid);
  return text;
}

nlohmann::json lines_of(const std::string& text) {
  auto lines = nlohmann::json::array();
  std::size_t start = 0;
  // A final newline ends the last line and does not start another: "a\n\nb\n" gives "a", "" and
  // "b", and an empty text gives an empty list.
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    auto line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(std::move(line));
    // Without a final newline this lands one past the size, which also ends the loop.
    start = end + 1;
  }
  return lines;
}

nlohmann::json entries_of(const fs::path& folder) {
  auto entries = nlohmann::json::array();
  // Lists direct children only, in no particular order, without "." and "..".
  for (const auto& entry : fs::directory_iterator(folder)) {
    // The first two questions follow a link and the last does not, so a link to a folder has both
    // isDirectory and isSymlink true.
    entries.push_back({{"name", entry.path().filename().string()},
                       {"isDirectory", entry.is_directory()},
                       {"isFile", entry.is_regular_file()},
                       {"isSymlink", entry.is_symlink()}});
  }
  return entries;
}

const std::map<std::string, Operation, std::less<>>& operations() {
  // Built once, on first use, and not changed afterwards. std::less<> allows lookup by string_view
  // without building a string.
  static const std::map<std::string, Operation, std::less<>> table{
      {"exists", [](const fs::path& path, const OperationInput&) -> nlohmann::json { return fs::exists(path); }},
      {"mkdir",
       [](const fs::path& path, const OperationInput& input) -> nlohmann::json {
         // create_directory makes the last folder only and throws when its parent is missing.
         // Neither call fails for a folder that already exists.
         if (input.recursive) {
           fs::create_directories(path);
         } else {
           fs::create_directory(path);
         }
         return nullptr;
       }},
      {"read_dir", [](const fs::path& path, const OperationInput&) { return entries_of(path); }},
      {"read_file",
       [](const fs::path& path, const OperationInput&) -> nlohmann::json {
         return base64_encode(read_bytes(path));
       }},
      {"read_text_file",
       [](const fs::path& path, const OperationInput&) -> nlohmann::json {
         return valid_text(read_bytes(path));
       }},
      {"read_text_file_lines",
       [](const fs::path& path, const OperationInput&) { return lines_of(valid_text(read_bytes(path))); }},
      {"write_file",
       [](const fs::path& path, const OperationInput& input) -> nlohmann::json {
         write_bytes(path, input.bytes);
         return nullptr;
       }},
  };
  return table;
}

class FsService final : public ServicePlugin {
 public:
  explicit FsService(const ServiceContext& context) : app_(context.app), scope_(context.fs_scope) {}

  std::string_view name() const override { return "fs"; }

  // The table alone decides which operations exist; one that takes more than a path must also have
  // its arguments read in call.
  bool has_operation(std::string_view operation) const override { return operations().contains(operation); }

  void call(std::string_view operation, const CommandArgs& args, Responder responder) override {
    const std::string command = "fs|" + std::string(operation);
    CallArgs in(command, args);
    const auto path = in.string("path");
    OperationInput input;
    if (operation == "write_file") {
      input.bytes = in.bytes("data");
    } else if (operation == "mkdir") {
      input.recursive = in.boolean_or("recursive", false);
    }
    // One test covers all the reads above, and nothing is queued when an argument is wrong.
    if (!in.ok()) return responder.reject(in.error());

    // The closure owns copies and shared pointers and does not use `this`, because it runs later
    // on another thread. The lookup is dereferenced unchecked, so the operation must be one
    // has_operation accepts.
    auto checked = [scope = scope_, run = operations().find(operation)->second, path, input = std::move(input),
                    data_dir = app_->folders().data, writes = operation == "write_file"]() -> Outcome<nlohmann::json> {
      const auto resolved = FsScope::resolve(path);
      // The refusal quotes the path as it was sent, while the work below uses the resolved path
      // that was checked.
      if (!resolved || !scope->allows(*resolved)) return Failure{"forbidden path: " + path};
      // The data folder is in scope, its database with it.
      if (writes) {
        // Asked about the resolved path, so a link leading to the database is refused like the
        // database itself.
        if (auto refusal = live_file_refusal(data_dir, *resolved)) return Failure{std::move(*refusal)};
      }
      return run(*resolved, input);
    };
    spawn_blocking_answer(app_->runtime(), std::move(responder), std::move(checked));
  }

 private:
  std::shared_ptr<AppHandle> app_;
  // Shared with the dialog service, whose picks must be visible here.
  std::shared_ptr<FsScope> scope_;
};

}  // namespace

std::unique_ptr<ServicePlugin> make_fs_service(const ServiceContext& context) {
  return std::make_unique<FsService>(context);
}

}  // namespace zanvek
