#pragma once

#include "app_handle.hpp"
#include "host_loop.hpp"

namespace zanvek {

// The running application as commands see it in the test host: the folders
// under --data-dir, the run time, the rates overrides, and exits posted to the
// host's loop.
class HostApp final : public AppHandle {
 public:
  HostApp(AppFolders folders, TaskRuntime& runtime, RatesSourceOverrides rates, HostLoop& loop)
      : folders_(std::move(folders)), runtime_(runtime), rates_(std::move(rates)), loop_(loop) {}

  const AppFolders& folders() const override { return folders_; }
  TaskRuntime& runtime() override { return runtime_; }
  void request_exit(int code) override { loop_.post_exit(code); }
  const RatesSourceOverrides& rates_overrides() const override { return rates_; }

 private:
  AppFolders folders_;
  TaskRuntime& runtime_;
  RatesSourceOverrides rates_;
  HostLoop& loop_;
};

}  // namespace zanvek
