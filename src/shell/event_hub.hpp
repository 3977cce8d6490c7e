#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace zanvek {

// Which page listens to which event of which window. The window shell asks it
// whether a close request is held back by the page, and delivers events through
// the sink it installs.
class EventHub {
 public:
  using Sink = std::function<void(const std::string& event, const nlohmann::json& payload)>;

  std::uint64_t listen(std::string event, std::string window_label);
  void unlisten(std::uint64_t id);
  // The page that listened is gone (a new page loaded, or its process ended):
  // none of its listeners will ever answer.
  void forget_all();
  bool has_listener(const std::string& event, const std::string& window_label) const;

  void set_sink(Sink sink);
  // Delivers to the page when some listener of `window_label` waits for `event`.
  bool emit(const std::string& event, const std::string& window_label, const nlohmann::json& payload);

 private:
  struct Listener {
    std::string event;
    std::string window_label;
  };
  mutable std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, Listener> listeners_;
  Sink sink_;
};

}  // namespace zanvek
