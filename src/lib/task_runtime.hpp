#pragma once

#include <memory>

#include "move_only_task.hpp"

namespace zanvek {

// The asynchronous run time of the host: worker threads for command tasks and
// file serving, and a separate blocking pool for database work so that a long
// batch never starves the workers. A task may own what it answers with.
class TaskRuntime {
 public:
  using Task = MoveOnlyTask;

  TaskRuntime();
  ~TaskRuntime();  // waits for every queued task
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  void spawn(Task task);
  void spawn_blocking(Task task);

 private:
  struct Pools;
  std::unique_ptr<Pools> pools_;
};

}  // namespace zanvek
