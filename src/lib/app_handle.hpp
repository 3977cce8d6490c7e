#pragma once

#include <map>
#include <string>

#include "app_folders.hpp"
#include "task_runtime.hpp"

namespace zanvek {

// Where the rates check looks for its sources. Empty in the product; the test
// host fills it to reach loopback fixtures.
struct RatesSourceOverrides {
  // source key ("cnaps", "ostie", "dgi") -> "https://host:port" replacing the
  // source's scheme, host and port.
  std::map<std::string, std::string> base_by_source;
  // PEM file of extra certificate authorities to trust, or empty.
  std::string extra_ca_file;
};

// The running application as commands see it.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  virtual const AppFolders& folders() const = 0;
  virtual TaskRuntime& runtime() = 0;
  // Posts an exit with `code` to the event loop; the process ends once the loop
  // has taken it up and the services have closed.
  virtual void request_exit(int code) = 0;
  virtual const RatesSourceOverrides& rates_overrides() const = 0;
};

}  // namespace zanvek
