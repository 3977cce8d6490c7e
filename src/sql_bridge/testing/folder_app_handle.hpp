#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app_handle.hpp"
#include "command_request.hpp"

namespace zanvek::testing {

// The application as commands see it, with its folders under one root and a
// run time that its owner keeps alive longer than any task.
class FolderAppHandle final : public AppHandle {
 public:
  FolderAppHandle(const std::filesystem::path& root, TaskRuntime& runtime)
      : folders_(app_folders_under(root)), runtime_(runtime) {}

  const AppFolders& folders() const override { return folders_; }
  TaskRuntime& runtime() override { return runtime_; }
  void request_exit(int) override {}
  const RatesSourceOverrides& rates_overrides() const override { return overrides_; }

 private:
  AppFolders folders_;
  TaskRuntime& runtime_;
  RatesSourceOverrides overrides_;
};

struct CommandAnswer {
  bool ok = false;
  std::string payload;
};

// A request whose answer arrives through the returned future.
inline std::pair<CommandRequest, std::future<CommandAnswer>> request_with_answer(
    std::string name, CommandArgs args, std::shared_ptr<AppHandle> app) {
  auto answer = std::make_shared<std::promise<CommandAnswer>>();
  auto future = answer->get_future();
  CommandRequest request{
      .name = std::move(name),
      .args = std::move(args),
      .app = std::move(app),
      .responder = Responder([answer](bool ok, std::string payload) {
        answer->set_value(CommandAnswer{ok, std::move(payload)});
      }),
  };
  return {std::move(request), std::move(future)};
}

}  // namespace zanvek::testing
