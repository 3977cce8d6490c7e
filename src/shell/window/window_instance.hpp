#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "unique_fd.hpp"

namespace zanvek {

// The one window of a data folder. The process that has it holds a lock on
// "window.lock" in the folder (flock: the kernel lets go of it however the
// process ends, kill -9 included) and listens on "window.sock" beside it for
// later starts, which ask it to come forward rather than open a second window
// with its own login on the same database. Made and destroyed on the main thread.
class WindowInstance {
 public:
  // The data folder for this process, or nothing while another process has
  // it. A folder that cannot be locked at all (not writable, say) is said on
  // standard error and does not stop the start: the instance then holds nothing.
  static std::unique_ptr<WindowInstance> claim(const std::filesystem::path& folder);

  ~WindowInstance();
  WindowInstance(const WindowInstance&) = delete;
  WindowInstance& operator=(const WindowInstance&) = delete;

  // From now on, each later start brings `window` forward (from the main loop).
  void present_on_request(GtkWindow* window);

 private:
  WindowInstance(UniqueFd lock, UniqueFd listener, std::filesystem::path socket_path);
  static gboolean on_request(gint fd, GIOCondition, gpointer self);

  UniqueFd lock_;
  UniqueFd listener_;
  std::filesystem::path socket_path_;
  guint watch_ = 0;
  // Cleared by GLib when the window goes first.
  GtkWindow* window_ = nullptr;
};

// Asks the process that has `folder` to bring its window forward; true once
// it has answered that it did.
bool bring_forward_window_of(const std::filesystem::path& folder);

}  // namespace zanvek
