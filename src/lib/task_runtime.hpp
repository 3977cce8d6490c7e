#pragma once

#include <memory>
#include <stop_token>

#include "move_only_task.hpp"

namespace zanvek {

// The asynchronous run time of the host: worker threads for command tasks and
// file serving, and a separate blocking pool for database work so that a long
// batch never starves the workers. A task may own what it answers with.
class TaskRuntime {
 public:
  using Task = MoveOnlyTask;

  TaskRuntime();
  ~TaskRuntime();  // stops, as below
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  void spawn(Task task);
  void spawn_blocking(Task task);

  // The application exits: asks the tasks to stop, then waits for every
  // queued task. Long tasks look at the token and end early, undoing what
  // they had begun. Called by whoever owns what the tasks touch, before that
  // goes.
  void stop();
  std::stop_token stop_token() const { return stopping_.get_token(); }

 private:
  struct Pools;
  std::unique_ptr<Pools> pools_;
  std::stop_source stopping_;
};

}  // namespace zanvek
