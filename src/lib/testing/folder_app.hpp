#pragma once

#include <atomic>
#include <filesystem>
#include <memory>

#include "app_handle.hpp"

namespace zanvek::testing {

// The running application for tests: the five folders under one root, rates
// overrides, and the last exit asked for (-1 while none was). It owns its run
// time, or borrows one from a caller who must keep it alive longer than every
// task: then the last task to let go of the app never has to join its own pool.
class FolderApp final : public AppHandle {
 public:
  explicit FolderApp(const std::filesystem::path& root, RatesSourceOverrides rates = {});
  FolderApp(const std::filesystem::path& root, TaskRuntime& runtime, RatesSourceOverrides rates = {});

  const AppFolders& folders() const override { return folders_; }
  TaskRuntime& runtime() override { return runtime_; }
  void request_exit(int code) override { exit_code_ = code; }
  const RatesSourceOverrides& rates_overrides() const override { return rates_; }
  int exit_code() const { return exit_code_; }

 private:
  AppFolders folders_;
  std::unique_ptr<TaskRuntime> owned_runtime_;
  TaskRuntime& runtime_;
  RatesSourceOverrides rates_;
  std::atomic<int> exit_code_{-1};
};

}  // namespace zanvek::testing
