#pragma once

#include "service_plugin.hpp"

namespace zanvek {

// The native dialogs, shown by the DialogBackend:
//   "dialog|save" {title, defaultPath, filters} -> chosen path or null
//   "dialog|open" {title, filters, multiple, directory} -> chosen paths
//   "dialog|message" {message, title, kind, buttons} -> true only for OK
// What the user picks joins the file-system service's run-time allow list.
std::unique_ptr<ServicePlugin> make_dialog_service(const ServiceContext& context);

}  // namespace zanvek
