/*
 * Checks which thread posted work and last releases run on, and how long a signal handler stays
 * connected. The thread tests follow one order: a worker posts and is joined, then the main
 * context is iterated by hand, so an expectation placed between the two sees work that is queued
 * but has not run. The signal tests activate a GSimpleAction and read from a `Handled` how often
 * the handler ran and whether its destroy notification came.
 */
#include "main_thread.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "signal_connection.hpp"

namespace zanvek {
namespace {

// Runs what was posted to the main thread, as its loop would.
void run_posted_work() {
  // FALSE means never block: the call returns FALSE once no source is ready, which ends the loop.
  // A null context is the default one.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// The join lets the work capture the test's locals by reference: the worker has ended, and its
// writes are visible, before this returns.
void on_worker(const std::function<void()>& work) { std::thread(work).join(); }

TEST(MainThread, TellsTheMainThreadFromAWorker) {
  EXPECT_TRUE(on_main_thread());
  // Starts true so that the test fails if the worker never writes it.
  bool on_worker_main = true;
  on_worker([&] { on_worker_main = on_main_thread(); });
  EXPECT_FALSE(on_worker_main);
}

TEST(MainThread, WorkPostedWhileTheLoopIsNotRunningWaitsForTheMainThread) {
  std::atomic<int> ran{0};
  std::atomic<bool> ran_on_main{false};
  on_worker([&] {
    post_to_main_thread([&] {
      ran_on_main = on_main_thread();
      ++ran;
    });
  });
  // The worker is done but nobody has iterated the context: a 1 here would mean the work ran on
  // the worker itself.
  EXPECT_EQ(ran, 0);
  run_posted_work();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(ran_on_main);
}

TEST(MainThread, WorkPostedMayOwnWhatCannotBeCopied) {
  int seen = 0;
  on_worker([&] {
    // The `unique_ptr` makes this lambda move-only, so the test already fails to compile if
    // posting needs a copyable callable, as `std::function` does.
    post_to_main_thread([owned = std::make_unique<int>(7), &seen] { seen = *owned; });
  });
  run_posted_work();
  EXPECT_EQ(seen, 7);
}

struct Finalized {
  bool done = false;
  bool on_main = false;
};

TEST(MainThread, AnObjectLetGoOfLastOnAWorkerIsReleasedOnTheMainThread) {
  Finalized finalized;
  auto* object = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
  // The weak notification runs inside the unref that disposes of the object, so the thread it sees
  // is the one that released last.
  g_object_weak_ref(
      object,
      [](gpointer data, GObject*) {
        auto* seen = static_cast<Finalized*>(data);
        seen->done = true;
        seen->on_main = on_main_thread();
      },
      &finalized);
  // Takes over the reference from `g_object_new`, hence no unref in this test.
  auto held = main_thread_owned(object, g_object_unref);
  on_worker([&held] { held.reset(); });
  EXPECT_FALSE(finalized.done);
  run_posted_work();
  EXPECT_TRUE(finalized.done);
  EXPECT_TRUE(finalized.on_main);
}

TEST(MainThread, WorkPostedForAnOwnerRunsOnlyWhileTheOwnerLives) {
  auto living = std::make_unique<Lifeline>();
  auto gone = std::make_unique<Lifeline>();
  int ran_for_living = 0;
  int ran_for_gone = 0;
  on_worker([&, living_token = living->token(), gone_token = gone->token()] {
    post_while_alive(living_token, [&] { ++ran_for_living; });
    post_while_alive(gone_token, [&] { ++ran_for_gone; });
  });
  // Ended after the post but before the loop runs: the owner has to be checked when the work runs,
  // not when it is posted.
  gone.reset();
  run_posted_work();
  EXPECT_EQ(ran_for_living, 1);
  EXPECT_EQ(ran_for_gone, 0);
}

struct Handled {
  int calls = 0;
  bool freed = false;
};

GCallback count_activation() {
  return G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) { ++static_cast<Handled*>(data)->calls; });
}

void mark_freed(gpointer data, GClosure*) { static_cast<Handled*>(data)->freed = true; }

TEST(SignalConnection, DisconnectsWhenItGoes) {
  GSimpleAction* action = g_simple_action_new("vendre", nullptr);
  Handled handled;
  {
    const SignalConnection connection(action, "activate", count_activation(), &handled, mark_freed);
    g_action_activate(G_ACTION(action), nullptr);
  }
  // The action is still alive here, so only the disconnection can keep the count at 1.
  g_action_activate(G_ACTION(action), nullptr);
  EXPECT_EQ(handled.calls, 1);
  EXPECT_TRUE(handled.freed);
  g_object_unref(action);
}

TEST(SignalConnection, OutlivesItsObjectHarmlessly) {
  GSimpleAction* action = g_simple_action_new("vendre", nullptr);
  Handled handled;
  SignalConnection connection(action, "activate", count_activation(), &handled, mark_freed);
  // Drops the last reference: the action takes its handlers with it, which calls `mark_freed`
  // before `disconnect` is reached.
  g_object_unref(action);
  EXPECT_TRUE(handled.freed);
  connection.disconnect();
}

TEST(SignalConnection, MovedKeepsOneHandler) {
  GSimpleAction* action = g_simple_action_new("vendre", nullptr);
  Handled handled;
  SignalConnection kept;
  {
    SignalConnection made(action, "activate", count_activation(), &handled);
    // `made` is destroyed at the end of this block and must not disconnect the handler that `kept`
    // now holds.
    kept = std::move(made);
  }
  g_action_activate(G_ACTION(action), nullptr);
  kept.disconnect();
  g_action_activate(G_ACTION(action), nullptr);
  EXPECT_EQ(handled.calls, 1);
  g_object_unref(action);
}

}  // namespace
}  // namespace zanvek
