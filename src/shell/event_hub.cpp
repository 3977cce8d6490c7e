/*
 * Keeps the listeners and the sink behind one mutex and passes an event on when both its name and
 * its window label match a listener. Ids count up from 1 and are not reused, so a late unlisten
 * cannot remove a newer listener.
 */
#include "event_hub.hpp"

namespace zanvek {

std::uint64_t EventHub::listen(std::string event, std::string window_label) {
  std::lock_guard lock(mutex_);
  const auto id = next_id_++;
  listeners_.emplace(id, Listener{std::move(event), std::move(window_label)});
  return id;
}

void EventHub::unlisten(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

void EventHub::forget_all() {
  std::lock_guard lock(mutex_);
  listeners_.clear();
}

bool EventHub::has_listener(const std::string& event, const std::string& window_label) const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, listener] : listeners_) {
    if (listener.event == event && listener.window_label == window_label) return true;
  }
  return false;
}

void EventHub::set_sink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

bool EventHub::emit(const std::string& event, const std::string& window_label, const nlohmann::json& payload) {
  Sink sink;
  {
    std::lock_guard lock(mutex_);
    bool listened = false;
    for (const auto& [id, listener] : listeners_) {
      if (listener.event == event && listener.window_label == window_label) listened = true;
    }
    if (!listened || !sink_) return false;
    // The sink is copied and called after the lock is released, so it may call back into the hub
    // without deadlock. One event gives one call, however many listeners match.
    sink = sink_;
  }
  sink(event, payload);
  return true;
}

}  // namespace zanvek
