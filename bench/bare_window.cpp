// The start-up bench's baseline: a bare GTK + WebKitGTK window showing a
// static login page. With --automation WebKitWebDriver drives it as it drives
// the application, so both are timed the same way. It draws as the
// application does (in software without a GPU): WebKit's default, GL on a
// software driver, would make the baseline half a second slower than it needs to be.
#include <cstring>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "rendering_policy.hpp"

namespace {

constexpr const char* kPage = R"(<!doctype html><html lang="fr"><head><meta charset="utf-8"><title>ZANVEK</title></head>
<body><main><h1>Connexion</h1><form><label>Nom d’utilisateur <input></label>
<label>Mot de passe <input type="password"></label><button>Se connecter</button></form></main></body></html>)";

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer view) { return WEBKIT_WEB_VIEW(view); }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), view);
}

}  // namespace

int main(int argc, char** argv) {
  const bool automation = argc > 1 && std::strcmp(argv[1], "--automation") == 0;
  gtk_init(nullptr, nullptr);
  WebKitWebContext* context = webkit_web_context_get_default();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "is-controlled-by-automation", automation, nullptr));
  zanvek::choose_rendering(webkit_web_view_get_settings(view));
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);  // the application's own size
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(view, kPage, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
