#include "window_instance.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "app_folders.hpp"
#include "main_thread.hpp"

namespace zanvek {

namespace {

constexpr const char* kSocketName = "window.sock";
constexpr char kPresented[] = "ok\n";
// A first window still starting answers once its loop runs; one that hangs
// longer than this gets the message instead.
constexpr int kAnswerSeconds = 5;

std::optional<sockaddr_un> socket_address(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  return address;
}

// Listens for later starts; nothing (said on standard error) when it cannot.
UniqueFd listen_at(const std::filesystem::path& path) {
  const auto address = socket_address(path);
  if (!address) {
    std::cerr << "fenêtre unique : chemin trop long pour " << path << '\n';
    return UniqueFd();
  }
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  // A socket left by a process that was killed: the lock says nobody listens there.
  ::unlink(path.c_str());
  if (!listener || ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
      ::listen(listener.get(), 8) != 0) {
    std::cerr << "fenêtre unique : " << path << " : " << std::strerror(errno) << '\n';
    return UniqueFd();
  }
  return listener;
}

void present(GtkWindow* window) {
  guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  // The person has just started the program again: the request is theirs and
  // as recent as the server's clock, which a window manager's focus-stealing
  // prevention would otherwise hold against it.
  GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
  if (drawn && GDK_IS_X11_WINDOW(drawn)) time = gdk_x11_get_server_time(drawn);
#endif
  gtk_window_present_with_time(window, time);
}

}  // namespace

std::unique_ptr<WindowInstance> WindowInstance::claim(const std::filesystem::path& folder) {
  const auto unlocked = [](const std::string& why) {
    std::cerr << "fenêtre unique : " << why << '\n';
    return std::unique_ptr<WindowInstance>(new WindowInstance(UniqueFd(), UniqueFd(), {}));
  };
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return unlocked(folder.string() + " : " + error.message());
  const auto lock_path = folder / kWindowLockName;
  // Close-on-exec: the page's processes must not keep the lock after we end.
  UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock) return unlocked(lock_path.string() + " : " + std::strerror(errno));
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return nullptr;
    return unlocked(lock_path.string() + " : " + std::strerror(errno));
  }
  auto socket_path = folder / kSocketName;
  UniqueFd listener = listen_at(socket_path);
  if (!listener) socket_path.clear();
  return std::unique_ptr<WindowInstance>(new WindowInstance(std::move(lock), std::move(listener), std::move(socket_path)));
}

WindowInstance::WindowInstance(UniqueFd lock, UniqueFd listener, std::filesystem::path socket_path)
    : lock_(std::move(lock)), listener_(std::move(listener)), socket_path_(std::move(socket_path)) {}

WindowInstance::~WindowInstance() {
  assert(on_main_thread());
  if (watch_) g_source_remove(watch_);
  if (window_) g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  // Still under the lock: no newer window can own that path yet.
  if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
}

void WindowInstance::present_on_request(GtkWindow* window) {
  assert(on_main_thread());
  if (!listener_ || window_) return;
  window_ = window;
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  watch_ = g_unix_fd_add(listener_.get(), G_IO_IN, on_request, this);
}

gboolean WindowInstance::on_request(gint fd, GIOCondition, gpointer self) {
  auto* instance = static_cast<WindowInstance*>(self);
  for (;;) {
    UniqueFd caller(::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!caller) break;
    if (!instance->window_) continue;
    present(instance->window_);
    // A few bytes into a fresh local socket: never waits. A caller gone meanwhile is no matter.
    [[maybe_unused]] const auto written = ::send(caller.get(), kPresented, sizeof(kPresented) - 1, MSG_NOSIGNAL);
  }
  return G_SOURCE_CONTINUE;
}

bool bring_forward_window_of(const std::filesystem::path& folder) {
  const auto address = socket_address(folder / kSocketName);
  if (!address) return false;
  UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!connection) return false;
  const timeval wait{.tv_sec = kAnswerSeconds, .tv_usec = 0};
  ::setsockopt(connection.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) return false;
  char answer[sizeof(kPresented)] = {};
  std::size_t received = 0;
  while (received < sizeof(kPresented) - 1) {
    const auto count = ::recv(connection.get(), answer + received, sizeof(kPresented) - 1 - received, 0);
    if (count > 0) {
      received += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return std::string_view(answer, received) == std::string_view(kPresented, sizeof(kPresented) - 1);
}

}  // namespace zanvek
