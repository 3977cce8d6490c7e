/*
 * Sets up the test application around a task run time that it either owns or borrows.
 */
#include "folder_app.hpp"

#include <utility>

namespace zanvek::testing {

// runtime_ refers to the object held by owned_runtime_, which must therefore stay declared before
// it.
FolderApp::FolderApp(const std::filesystem::path& root, RatesSourceOverrides rates)
    : folders_(app_folders_under(root)),
      owned_runtime_(std::make_unique<TaskRuntime>()),
      runtime_(*owned_runtime_),
      rates_(std::move(rates)) {}

FolderApp::FolderApp(const std::filesystem::path& root, TaskRuntime& runtime, RatesSourceOverrides rates)
    : folders_(app_folders_under(root)), runtime_(runtime), rates_(std::move(rates)) {}

}  // namespace zanvek::testing
