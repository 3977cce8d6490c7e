#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "rates_engine.hpp"

namespace zanvek::rates {

namespace {

constexpr const char* kModuleFile = "zanvek_rates_engine.so";

struct ModuleCloser {
  void operator()(void* module) const { dlclose(module); }
};
using ModuleHandle = std::unique_ptr<void, ModuleCloser>;

std::string last_load_error() {
  const char* text = dlerror();
  return text ? text : "raison inconnue";
}

// Beside the executable, never through the library search path: nothing in
// the environment can choose which code runs the check.
std::filesystem::path module_path() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / kModuleFile;
}

struct LoadedModule {
  // Never unloaded, even at exit: a check may still be running on a worker.
  ModuleHandle handle;
  const RatesEngine* engine;
};

LoadedModule load_module() {
  const std::string path = module_path().string();
  ModuleHandle handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
  if (!handle) throw std::runtime_error("module de vérification introuvable: " + last_load_error());
  const auto* engine = static_cast<const RatesEngine*>(dlsym(handle.get(), kRatesEngineSymbol));
  if (!engine || !engine->run) throw std::runtime_error("module de vérification invalide: " + path);
  return {std::move(handle), engine};
}

}  // namespace

const RatesEngine& loaded_rates_engine() {
  // A failed load throws out of the initialisation, so the next check tries again.
  static const LoadedModule loaded = load_module();
  return *loaded.engine;
}

}  // namespace zanvek::rates
