/*
 * Exports run_rates_check under the unmangled name that loaded_rates_engine passes to dlsym.
 */
#include "rates_check.hpp"
#include "rates_engine.hpp"

extern "C" __attribute__((visibility("default"))) const zanvek::rates::RatesEngine zanvek_rates_engine{
    &zanvek::rates::run_rates_check};
