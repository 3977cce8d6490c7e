/*
 * Keeps one first-in, first-out queue of answers for each kind of dialog, all under one mutex. A
 * dialog takes the front answer, or a fallback if none is left, and runs its callback before
 * returning.
 */
#include "scripted_dialogs.hpp"

namespace zanvek {

namespace {

template <typename T>
T take_next(std::mutex& mutex, std::deque<T>& queue, T fallback) {
  // The lock ends with this function, so the callback runs unlocked and may script or open another
  // dialog without deadlock.
  std::lock_guard lock(mutex);
  if (queue.empty()) return fallback;
  T next = std::move(queue.front());
  queue.pop_front();
  return next;
}

}  // namespace

void ScriptedDialogs::script_save(std::optional<std::string> path) {
  std::lock_guard lock(mutex_);
  saves_.push_back(std::move(path));
}

void ScriptedDialogs::script_message(bool ok) {
  std::lock_guard lock(mutex_);
  messages_.push_back(ok);
}

void ScriptedDialogs::script_open(std::vector<std::string> paths) {
  std::lock_guard lock(mutex_);
  opens_.push_back(std::move(paths));
}

void ScriptedDialogs::save(SaveDialogRequest, SaveDone done) {
  done(take_next<std::optional<std::string>>(mutex_, saves_, std::nullopt));
}

void ScriptedDialogs::open(OpenDialogRequest, OpenDone done) {
  done(take_next<std::vector<std::string>>(mutex_, opens_, {}));
}

void ScriptedDialogs::message(MessageRequest, MessageDone done) {
  done(take_next(mutex_, messages_, false));
}

}  // namespace zanvek
