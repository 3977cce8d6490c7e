/*
 * Runs the host from registration to exit status. The builder is filled first, the configuration
 * is then built on a separate thread that is joined before going on, and both go to the window
 * shell on the calling thread. A failure at either later stage is printed and becomes status 101.
 */
#include "startup.hpp"

#include <pthread.h>

#include <cstring>
#include <iostream>
#include <optional>

#include "app_context.hpp"
#include "app_builder.hpp"
#include "window_shell.hpp"

namespace zanvek {

namespace {

constexpr int kStartupFailure = 101;
constexpr std::size_t kConfigurationStack = 8 * 1024 * 1024;

struct ConfigurationSlot {
  std::optional<ApplicationContext> context;
};

void* build_configuration(void* data) {
  auto* slot = static_cast<ConfigurationSlot*>(data);
  // An exception leaving a thread's start routine would end the process, so failure is reported as
  // an empty slot.
  try {
    slot->context = build_app_context(embedded_interface_assets());
  } catch (...) {
    slot->context.reset();
  }
  return nullptr;
}

// Builds the configuration on a thread with an 8 MiB stack and waits for it.
std::optional<ApplicationContext> build_configuration_on_own_thread() {
  ConfigurationSlot slot;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kConfigurationStack);
  pthread_t thread;
  // The thread writes into `slot` on this stack frame, so the join below must come before any
  // return once creation succeeded.
  const int error = pthread_create(&thread, &attributes, build_configuration, &slot);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    std::cerr << "unable to create thread with 8MiB stack: " << std::strerror(error) << '\n';
    return std::nullopt;
  }
  pthread_join(thread, nullptr);
  if (!slot.context) std::cerr << "la création de la configuration de l’application a échoué\n";
  return std::move(slot.context);
}

}  // namespace

int run(bool automation) {
  const ShellBuilder builder = app_shell_builder();

  auto context = build_configuration_on_own_thread();
  if (!context) return kStartupFailure;

  auto outcome = run_window_shell(builder, std::move(*context), WindowShellOptions{.automation = automation});
  if (const auto* error = std::get_if<std::string>(&outcome)) {
    std::cerr << "erreur pendant l'exécution de ZANVEK: " << *error << '\n';
    return kStartupFailure;
  }
  return std::get<int>(outcome);
}

}  // namespace zanvek
