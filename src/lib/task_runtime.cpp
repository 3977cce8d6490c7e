#include "task_runtime.hpp"

#include <exception>
#include <iostream>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace zanvek {

namespace {
constexpr std::size_t kWorkerThreads = 4;
constexpr std::size_t kBlockingThreads = 8;

// A task that throws must not take its pool thread down with it; its
// responder, released during unwinding, still answers the page.
TaskRuntime::Task guarded(TaskRuntime::Task task) {
  return [task = std::move(task)]() mutable {
    try {
      task();
    } catch (const std::exception& error) {
      std::cerr << "tâche interrompue: " << error.what() << '\n';
    } catch (...) {
      std::cerr << "tâche interrompue\n";
    }
  };
}
}  // namespace

struct TaskRuntime::Pools {
  asio::thread_pool workers{kWorkerThreads};
  asio::thread_pool blocking{kBlockingThreads};
};

TaskRuntime::TaskRuntime() : pools_(std::make_unique<Pools>()) {}

TaskRuntime::~TaskRuntime() { stop(); }

void TaskRuntime::stop() {
  stopping_.request_stop();
  pools_->workers.join();
  pools_->blocking.join();
}

void TaskRuntime::spawn(Task task) { asio::post(pools_->workers, guarded(std::move(task))); }

void TaskRuntime::spawn_blocking(Task task) { asio::post(pools_->blocking, guarded(std::move(task))); }

}  // namespace zanvek
