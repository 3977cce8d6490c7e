#pragma once

#include <functional>

namespace zanvek {

// Runs `work` on the GTK main thread (the default main context), whatever the
// calling thread. The closure is freed by GLib once it has run.
void post_to_main_thread(std::function<void()> work);

}  // namespace zanvek
