/*
 * A locked queue lets one thread sleep until there is a line, an exit or nothing left to wait for;
 * a separate writer emits answers as whole lines. Other threads change the state under the mutex,
 * then notify. Each started call needs exactly one matching answered call, or the end of input
 * would not end the run correctly.
 */
#include "host_loop.hpp"

namespace zanvek {

void HostLoop::push_line(std::string line) {
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  changed_.notify_all();
}

void HostLoop::end_of_input() {
  {
    std::lock_guard lock(mutex_);
    input_ended_ = true;
  }
  changed_.notify_all();
}

void HostLoop::post_exit(int code) {
  {
    std::lock_guard lock(mutex_);
    // The first code wins: after post_exit(7), post_exit(0) changes nothing.
    if (!exit_code_) exit_code_ = code;
  }
  changed_.notify_all();
}

void HostLoop::call_started() {
  // No notification is needed, since a higher count cannot make the wait condition true.
  std::lock_guard lock(mutex_);
  ++calls_in_flight_;
}

void HostLoop::call_answered() {
  {
    std::lock_guard lock(mutex_);
    --calls_in_flight_;
  }
  changed_.notify_all();
}

HostLoop::Next HostLoop::wait_next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] {
    return exit_code_ || !lines_.empty() || (input_ended_ && calls_in_flight_ == 0);
  });
  // An exit is taken up before any further input, as the window's loop does.
  if (exit_code_) return Exit{*exit_code_, input_ended_};
  // Queued lines are handed out even after the input has ended.
  if (!lines_.empty()) {
    auto line = std::move(lines_.front());
    lines_.pop_front();
    return line;
  }
  return Exit{0, true};
}

void AnswerWriter::answer(const nlohmann::json& id, bool ok, const std::string& payload) {
  const auto replace = nlohmann::json::error_handler_t::replace;
  std::string line = "{\"id\":" + id.dump(-1, ' ', false, replace);
  if (ok) {
    // A result is compact JSON already; anything else is made so, to keep
    // one answer on one line.
    const bool one_line = payload.find('\n') == std::string::npos;
    // Valid JSON has raw newlines only between tokens, so parsing and dumping again changes the
    // layout and not the strings.
    line += ",\"result\":" + (one_line ? payload : nlohmann::json::parse(payload).dump(-1, ' ', false, replace));
  } else {
    // Wrapping the text as a JSON string escapes its quotes and newlines.
    line += ",\"error\":" + nlohmann::json(payload).dump(-1, ' ', false, replace);
  }
  line += "}\n";
  std::lock_guard lock(mutex_);
  if (!ended_) out_ << line << std::flush;
}

void AnswerWriter::flush_and_end() {
  std::lock_guard lock(mutex_);
  out_.flush();
  ended_ = true;
}

}  // namespace zanvek
