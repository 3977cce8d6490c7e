/*
 * Ties a signal handler to a C++ value through a weak reference and a handler id. The two travel
 * together: a move empties its source, and a null `instance_` makes `disconnect` return at once,
 * so it may be called repeatedly.
 */
#include "signal_connection.hpp"

#include <cassert>
#include <utility>

#include "main_thread.hpp"

namespace zanvek {

SignalConnection::SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data,
                                   GClosureNotify destroy)
    : instance_(new GWeakRef), id_(g_signal_connect_data(instance, signal, handler, data, destroy, GConnectFlags(0))) {
  // GLib records the address of a `GWeakRef`, which must therefore stay put: it lives on the heap
  // and moves pass only the pointer.
  g_weak_ref_init(instance_, instance);
}

SignalConnection::SignalConnection(SignalConnection&& other) noexcept
    : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
  if (this != &other) {
    disconnect();
    instance_ = std::exchange(other.instance_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

SignalConnection::~SignalConnection() { disconnect(); }

void SignalConnection::disconnect() {
  if (!instance_) return;
  assert(on_main_thread());
  // Yields a strong reference or null, so the object cannot go away before the unref below.
  if (gpointer instance = g_weak_ref_get(instance_)) {
    // A destroyed widget may live on a while with its handlers already gone.
    if (g_signal_handler_is_connected(instance, id_)) g_signal_handler_disconnect(instance, id_);
    g_object_unref(instance);
  }
  g_weak_ref_clear(instance_);
  delete instance_;
  instance_ = nullptr;
  id_ = 0;
}

}  // namespace zanvek
