/*
 * Builds one full address for each source, putting an override's base in place of the built-in
 * origin, and passes on the extra certificate file.
 */
#include "check_setup.hpp"

namespace zanvek::rates {

CheckSetup check_setup(const RatesSourceOverrides& overrides) {
  CheckSetup setup;
  for (std::size_t i = 0; i < kRatesSources.size(); ++i) {
    const RatesSource& source = kRatesSources[i];
    const auto base = overrides.base_by_source.find(std::string(source.key));
    const std::string origin = base != overrides.base_by_source.end() ? base->second : std::string(source.origin);
    setup.addresses[i] = origin + std::string(source.path);
  }
  // The timeout and stop token keep their defaults.
  setup.client.extra_ca_file = overrides.extra_ca_file;
  return setup;
}

}  // namespace zanvek::rates
