#include "window_shell.hpp"

#include <iostream>
#include <memory>

#include "app_scheme.hpp"
#include "app_window.hpp"
#include "event_hub.hpp"
#include "french_locale.hpp"
#include "gtk_dialogs.hpp"
#include "interface_font.hpp"
#include "main_thread.hpp"
#include "page_bridge.hpp"
#include "page_lock.hpp"
#include "page_recovery.hpp"
#include "rendering_policy.hpp"
#include "shell_core.hpp"
#include "signal_connection.hpp"
#include "window_instance.hpp"

namespace zanvek {

namespace {

// The running application as the commands see it in the window shell.
class WindowAppHandle final : public AppHandle {
 public:
  explicit WindowAppHandle(AppFolders folders) : folders_(std::move(folders)) {}

  const AppFolders& folders() const override { return folders_; }
  TaskRuntime& runtime() override { return runtime_; }
  void request_exit(int code) override {
    // The handle may be gone when this runs: the code has a home of its own.
    post_to_main_thread([exit_code = exit_code_, code] {
      *exit_code = code;
      gtk_main_quit();
    });
  }
  const RatesSourceOverrides& rates_overrides() const override { return no_overrides_; }
  int exit_code() const { return *exit_code_; }

 private:
  AppFolders folders_;
  TaskRuntime runtime_;
  RatesSourceOverrides no_overrides_;
  std::shared_ptr<int> exit_code_ = std::make_shared<int>(0);
};

struct AutomationTarget {
  WebKitWebView* view;
  std::string name;
  SemanticVersion version;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer view) { return WEBKIT_WEB_VIEW(view); }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const auto* target = static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->name.c_str());
  webkit_application_info_set_version(info, target->version.major, target->version.minor, target->version.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // Handed the view itself, and let go of when the view goes.
  g_signal_connect_object(session, "create-web-view", G_CALLBACK(on_create_web_view), target->view, GConnectFlags(0));
}

// What the interface finds in its address after a restart by the shell.
constexpr const char* kRestartedMarker = "restarted";

// A message box when there is a display to show it on.
void show_message(const std::string& title, const std::string& text) {
  if (!gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

// The data folder for this process, or nothing when its window is open in
// another process: that window is brought forward, or the person told, and
// this start ends.
std::unique_ptr<WindowInstance> claim_window(const AppFolders& folders, const std::string& product_name) {
  if (auto instance = WindowInstance::claim(folders.data)) return instance;
  const bool brought_forward = bring_forward_window_of(folders.data);
  if (!brought_forward) {
    // The other window may just have closed.
    if (auto instance = WindowInstance::claim(folders.data)) return instance;
  }
  const std::string text = product_name + " est déjà ouvert.";
  std::cerr << text << '\n';
  if (!brought_forward) show_message(product_name, text);
  return nullptr;
}

}  // namespace

std::variant<int, std::string> run_window_shell(const ShellBuilder& builder, ApplicationContext context,
                                                WindowShellOptions options) {
  use_french_locale();
  AppFolders folders = user_app_folders(context.config.identifier);
  const auto instance = claim_window(folders, context.config.product_name);
  if (!instance) return 0;
  if (const auto failure = alias_interface_font(folders.cache)) std::cerr << "police de l’interface : " << *failure << '\n';
  if (!gtk_init_check(nullptr, nullptr)) return std::string("cannot open a display for the window (is DISPLAY set?)");
  if (context.config.windows.empty()) return std::string("no window in the configuration");
  const WindowSettings& settings = context.config.windows.front();

  auto app = std::make_shared<WindowAppHandle>(std::move(folders));
  const auto events = std::make_shared<EventHub>();
  GtkDialogs dialogs;
  ShellCore core(builder, context, app, dialogs, events);
  PageBridge bridge(core, *events);

  WebKitWebContext* web_context = webkit_web_context_get_default();
  register_app_scheme(web_context, context.assets, app->runtime());
  prefer_french(web_context);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                            bridge.content_manager(), "is-controlled-by-automation",
                                            options.automation, nullptr));
  bridge.attach(view);
  choose_rendering(webkit_web_view_get_settings(view));

  AutomationTarget automation{view, context.config.product_name, context.package.version};
  SignalConnection automation_started;
  if (options.automation) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    automation_started =
        SignalConnection(web_context, "automation-started", G_CALLBACK(on_automation_started), &automation);
  }

  GtkWidget* window = create_app_window(settings, context.default_window_icon, view);
  const SignalConnection close_guard = hold_close_for_page(window, *events, settings.label);
  dialogs.set_parent(GTK_WINDOW(window));
  instance->present_on_request(GTK_WINDOW(window));
  lock_page(window, view);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);

  const std::string start_page = std::string(kAppOrigin) + "/" + settings.url;
  reload_when_page_dies(view, start_page + "?" + kRestartedMarker);
  load_app_page(view, context.assets, settings.url);
  gtk_widget_show_all(window);
  gtk_main();

  core.shutdown();
  // Every task ends before what it may touch goes: the services, the event
  // hub, the dialogs and the window, destroyed on leaving.
  app->runtime().stop();
  return app->exit_code();
}

}  // namespace zanvek
