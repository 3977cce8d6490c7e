#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zanvek {

// Why a file could not be written, in the words of the person at the counter
// ("dossier en lecture seule", "disque plein", "support retiré"), from the
// system's error number.
std::string write_failure_reason(int error);

// What a failed write of `target` rejects with: that reason, then the file.
std::runtime_error write_failure(const std::filesystem::path& target, int error);

}  // namespace zanvek
