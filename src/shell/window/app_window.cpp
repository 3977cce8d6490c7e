/*
 * Builds the application's top-level window around the web view and lets the page hold back its
 * close button. The opening size is the configured one, fitted to the monitor's work area when
 * there is a monitor. The window is returned without being shown. The close handler is connected
 * separately, and asks the event hub about listeners at the moment of closing.
 */
#include "app_window.hpp"

#include <optional>
#include <string>

#include "window_fit.hpp"

namespace zanvek {

namespace {

constexpr const char* kCloseRequested = "close-requested";

// The hub is borrowed and must outlive the connection; the label is the guard's own.
struct CloseGuard {
  EventHub* events;
  std::string label;
};

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  const auto* guard = static_cast<CloseGuard*>(data);
  // Asked at each close, so a page that stops listening gets the default close back.
  if (!guard->events->has_listener(kCloseRequested, guard->label)) return FALSE;  // default close
  guard->events->emit(kCloseRequested, guard->label, nlohmann::json::object());
  // TRUE ends the signal's handling, so GTK does not go on to destroy the window.
  return TRUE;
}

// The work area of the monitor the window opens on: the pointer's, where a
// centred window is placed, else the primary one. None without a monitor.
std::optional<WindowSize> work_area() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkMonitor* monitor = nullptr;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat == nullptr ? nullptr : gdk_seat_get_pointer(seat);
  if (pointer != nullptr) {
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    monitor = gdk_display_get_monitor_at_point(display, x, y);
  }
  // Also reached when there was no seat or pointer to ask for a position.
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  // A display need not name a primary monitor, so the first one is the last resort.
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return WindowSize{area.width, area.height};
}

WindowSize opening_size(const WindowSettings& settings) {
  const WindowSize wanted{settings.width, settings.height};
  const auto area = work_area();
  if (!area) return wanted;
  return fit_window(wanted, {settings.min_width, settings.min_height}, *area);
}

}  // namespace

GtkWidget* create_app_window(const WindowSettings& settings, const WindowIcon& icon, WebKitWebView* view) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  auto* gtk_window = GTK_WINDOW(window);
  gtk_window_set_title(gtk_window, settings.title.c_str());
  const WindowSize size = opening_size(settings);
  gtk_window_set_default_size(gtk_window, size.width, size.height);
  GdkGeometry hints{};
  hints.min_width = settings.min_width;
  hints.min_height = settings.min_height;
  // The flag names the fields GTK reads; the zeroed others are ignored.
  gtk_window_set_geometry_hints(gtk_window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(gtk_window, settings.resizable);
  gtk_window_set_decorated(gtk_window, settings.decorations);
  gtk_window_set_deletable(gtk_window, settings.closable);
  if (settings.centered) gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);

  // The pixels stay in the program's constant data; the pixbuf only points at them.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                               icon.height, icon.width * 4, nullptr, nullptr);
  // The pixbuf's rows are four bytes a pixel without padding, so a 32-pixel-wide icon has a stride
  // of 128. The window takes its own reference, which lets ours go next.
  gtk_window_set_icon(gtk_window, pixbuf);
  g_object_unref(pixbuf);

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  return window;
}

SignalConnection hold_close_for_page(GtkWidget* window, EventHub& events, std::string label) {
  // The guard travels with its deleter, so it is freed along with the closure.
  return SignalConnection(window, "delete-event", G_CALLBACK(on_delete), new CloseGuard{&events, std::move(label)},
                          [](gpointer data, GClosure*) { delete static_cast<CloseGuard*>(data); });
}

}  // namespace zanvek
