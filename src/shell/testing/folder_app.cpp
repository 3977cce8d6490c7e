/*
 * Gives tests a folder of their own that is removed with its object, and a responder whose answer
 * arrives through a future.
 */
#include "folder_app.hpp"

#include <random>

namespace zanvek::testing {

TempFolder::TempFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() / ("zanvek-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
  // canonical() needs an existing path, so the folder is created first.
  path_ = std::filesystem::canonical(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, as a destructor must.
  std::filesystem::remove_all(path_, ignored);
}

AwaitedAnswer awaited_answer() {
  // Shared because a promise cannot be copied, while the lambda holding it can.
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  Responder responder([promise](bool ok, std::string payload) {
    // Parsed before the next line moves the payload away.
    auto value = ok ? nlohmann::json::parse(payload) : nlohmann::json(payload);
    promise->set_value(Answer{ok, std::move(payload), std::move(value)});
  });
  return AwaitedAnswer{std::move(responder), std::move(future)};
}

}  // namespace zanvek::testing
