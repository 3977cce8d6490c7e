#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "startup.hpp"

// The only argument the host knows is the one WebKitWebDriver passes when it
// starts the application for automated tests.
int main(int argc, char** argv) {
  const bool automation = argc == 2 && std::string_view(argv[1]) == "--automation";
  const int status = zanvek::run(automation);
  // Tasks still running (a slow network check, say) must not hold the exit:
  // the services have closed, the database is consistent at every commit.
  std::fflush(nullptr);
  std::_Exit(status);
}
