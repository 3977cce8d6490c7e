#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <string>

#include <nlohmann/json.hpp>

#include "app_handle.hpp"
#include "command_request.hpp"

namespace zanvek::testing {

// A fresh folder under the system's temporary folder, removed at the end.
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

// The running application for tests of the shell's parts: the five folders
// under one root, a real run time, and the last exit asked for.
class FolderApp final : public AppHandle {
 public:
  explicit FolderApp(const std::filesystem::path& root) : folders_(app_folders_under(root)) {}

  const AppFolders& folders() const override { return folders_; }
  TaskRuntime& runtime() override { return runtime_; }
  void request_exit(int code) override { exit_code_ = code; }
  const RatesSourceOverrides& rates_overrides() const override { return rates_; }
  int exit_code() const { return exit_code_; }

 private:
  AppFolders folders_;
  TaskRuntime runtime_;
  RatesSourceOverrides rates_;
  std::atomic<int> exit_code_{-1};
};

// One answer as the page receives it.
struct Answer {
  bool ok = false;
  std::string text;      // the result's JSON text, or the error text
  nlohmann::json value;  // the result, or the error text as a JSON string
};

// A responder and the future of its answer.
struct AwaitedAnswer {
  Responder responder;
  std::future<Answer> answer;
};
AwaitedAnswer awaited_answer();

}  // namespace zanvek::testing
