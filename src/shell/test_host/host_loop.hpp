#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace zanvek {

// The test host's event loop, run by the main thread as the window's loop is
// in the application: input lines arrive from a reader thread, exit requests
// from anywhere, answers from any thread.
class HostLoop {
 public:
  struct Exit {
    int code = 0;
    bool input_ended = false;  // the reader thread has finished
  };
  // The next input line, or the end of the run: an exit that was asked for, or
  // the end of input once every call has been answered (code 0).
  using Next = std::variant<std::string, Exit>;

  void push_line(std::string line);
  void end_of_input();
  void post_exit(int code);
  void call_started();
  void call_answered();

  Next wait_next();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> lines_;
  bool input_ended_ = false;
  std::optional<int> exit_code_;
  std::size_t calls_in_flight_ = 0;
};

// Writes one answer a line, whole, whatever thread it comes from.
class AnswerWriter {
 public:
  explicit AnswerWriter(std::ostream& out) : out_(out) {}

  // ok: `payload` is the JSON text of the result; else the error text.
  void answer(const nlohmann::json& id, bool ok, const std::string& payload);
  // Ends the output: what was written is flushed, and a later answer (of a
  // task the exit abandons) is dropped, as the window drops it.
  void flush_and_end();

 private:
  std::mutex mutex_;
  std::ostream& out_;
  bool ended_ = false;
};

}  // namespace zanvek
