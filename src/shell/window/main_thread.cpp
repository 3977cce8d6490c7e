#include "main_thread.hpp"

#include <glib.h>

namespace zanvek {

void post_to_main_thread(std::function<void()> work) {
  auto* closure = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      closure, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void run_on_main_thread(std::function<void()> work) {
  if (g_main_context_is_owner(g_main_context_default())) {
    work();
    return;
  }
  post_to_main_thread(std::move(work));
}

}  // namespace zanvek
