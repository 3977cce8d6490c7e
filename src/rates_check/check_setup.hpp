#pragma once

#include <array>
#include <string>

#include "app_handle.hpp"
#include "https_client.hpp"
#include "rates_sources.hpp"

namespace zanvek::rates {

// Where one check goes and how its client is set up.
struct CheckSetup {
  // One address per entry of kRatesSources, in the same order.
  std::array<std::string, kRatesSources.size()> addresses;
  ClientSettings client;
};

// The built-in addresses, except where the test host maps a source to a
// loopback base ("https://127.0.0.1:PORT", which keeps the source's path) or
// adds certificate authorities.
CheckSetup check_setup(const RatesSourceOverrides& overrides);

}  // namespace zanvek::rates
