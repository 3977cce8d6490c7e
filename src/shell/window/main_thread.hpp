#pragma once

#include <memory>

#include "move_only_task.hpp"

namespace zanvek {

// True on the process's first thread, the one that runs GTK and WebKit.
bool on_main_thread();

// Runs `work` on the GTK main thread (the default main context), whatever the
// calling thread: always queued, even when the main loop is not running, so
// that work never runs on the caller's thread. The closure is freed on the
// main thread once it has run.
void post_to_main_thread(MoveOnlyTask work);

// Runs `work` now when called on the main thread inside its loop, else posts
// it there: an answer given during a call keeps its place ahead of work
// posted later (an exit, say).
void run_on_main_thread(MoveOnlyTask work);

// Marks an object alive for the work it posts to the main thread: the owner
// holds one as a member and is destroyed on the main thread, and what it posts
// through `post_while_alive` with its token is dropped unrun once it is gone.
class Lifeline {
 public:
  Lifeline() = default;
  ~Lifeline();
  Lifeline(const Lifeline&) = delete;
  Lifeline& operator=(const Lifeline&) = delete;

  std::weak_ptr<const void> token() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_ = std::make_shared<char>(0);
};

// Posts `work` to the main thread, where it runs only if the owner of
// `owner` still lives then.
void post_while_alive(std::weak_ptr<const void> owner, MoveOnlyTask work);

// Runs `release` (the dropping of a reference) on the main thread: now when
// called there, even with the loop ended, else posted. For the GLib and WebKit
// objects that workers hold, whose last reference must never drop on a worker.
void release_on_main_thread(MoveOnlyTask release);

// A shared reference to `object` (already referenced for the caller) whose
// last copy, wherever it goes, releases it on the main thread with `unref`.
template <typename T, typename Unref>
std::shared_ptr<T> main_thread_owned(T* object, Unref unref) {
  return std::shared_ptr<T>(object, [unref](T* held) { release_on_main_thread([held, unref] { unref(held); }); });
}

}  // namespace zanvek
