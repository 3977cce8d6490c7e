#pragma once

#include <glib-object.h>

namespace zanvek {

// One handler of an object's signal, connected for as long as this value
// lives, so that its data may point at the value's owner: disconnected when
// the value goes (with `destroy` called on the data), unless the object went
// first. Made, moved and destroyed on the main thread.
class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data,
                   GClosureNotify destroy = nullptr);
  SignalConnection(SignalConnection&& other) noexcept;
  SignalConnection& operator=(SignalConnection&& other) noexcept;
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection();

  void disconnect();

 private:
  // Weak: the object may go first (a destroyed window, say).
  GWeakRef* instance_ = nullptr;
  gulong id_ = 0;
};

}  // namespace zanvek
