/*
 * Brings work to the GTK main thread as one-shot sources on the default main context. The other
 * functions build on post_to_main_thread, adding a check that the owner lives or a direct run.
 */
#include "main_thread.hpp"

#include <glib.h>
#include <unistd.h>

#include <cassert>

namespace zanvek {

// On Linux the first thread's id equals the process id.
bool on_main_thread() { return gettid() == getpid(); }

void post_to_main_thread(MoveOnlyTask work) {
  // Not g_main_context_invoke: while the loop is not running, it would run
  // the work at once on the calling thread.
  GSource* source = g_idle_source_new();
  // Idle sources start at a lower priority, at which busy event traffic could hold the work back.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        assert(on_main_thread());
        (*static_cast<MoveOnlyTask*>(data))();
        return G_SOURCE_REMOVE;
      },
      new MoveOnlyTask(std::move(work)), [](gpointer data) { delete static_cast<MoveOnlyTask*>(data); });
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

void run_on_main_thread(MoveOnlyTask work) {
  // The context is owned while its loop runs, so before or after that the work is queued.
  if (g_main_context_is_owner(g_main_context_default())) {
    work();
    return;
  }
  post_to_main_thread(std::move(work));
}

Lifeline::~Lifeline() { assert(on_main_thread()); }

void post_while_alive(std::weak_ptr<const void> owner, MoveOnlyTask work) {
  post_to_main_thread([owner = std::move(owner), work = std::move(work)]() mutable {
    if (!owner.expired()) work();
  });
}

void release_on_main_thread(MoveOnlyTask release) {
  if (on_main_thread()) {
    release();
    return;
  }
  post_to_main_thread(std::move(release));
}

}  // namespace zanvek
