#pragma once

#include <functional>

namespace zanvek {

// Runs `work` on the GTK main thread (the default main context), whatever the
// calling thread. The closure is freed by GLib once it has run.
void post_to_main_thread(std::function<void()> work);

// Runs `work` now when called on the main thread, else posts it there: an
// answer given during a call keeps its place ahead of work posted later (an
// exit, say).
void run_on_main_thread(std::function<void()> work);

}  // namespace zanvek
