/*
 * Loads `restart_uri` into the same view each time its web process ends, after noting the reason's
 * number on standard error.
 */
#include "page_recovery.hpp"

#include <iostream>

namespace zanvek {

namespace {

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  std::cerr << "processus de la page terminé (" << static_cast<int>(reason) << ") : rechargement de l’interface\n";
  webkit_web_view_load_uri(view, static_cast<std::string*>(data)->c_str());
}

}  // namespace

void reload_when_page_dies(WebKitWebView* view, std::string restart_uri) {
  // The handler owns its copy of the address: the closure's notify deletes it when the handler is
  // disconnected or the view goes.
  g_signal_connect_data(view, "web-process-terminated", G_CALLBACK(on_terminated),
                        new std::string(std::move(restart_uri)),
                        [](gpointer data, GClosure*) { delete static_cast<std::string*>(data); }, GConnectFlags(0));
}

}  // namespace zanvek
