/*
 * Refuses, by returning TRUE from signal handlers, whatever would take the web view off its page.
 * Navigations are judged in `on_decide_policy` by target and type, while reload and history keys
 * are stopped at the window and the mouse's side buttons at the view, before WebKit acts on them.
 * The handlers share no state and take no data, so nothing has to be kept or released for them.
 */
#include "page_lock.hpp"

#include <string>
#include <string_view>

#include "app_context.hpp"

namespace zanvek {

namespace {

// The slash closes the host name: without it, an origin that merely begins with the same
// characters, such as `kAppOrigin` followed by ".example", would match. A null URI is refused.
bool on_own_origin(const char* uri) {
  return uri && std::string_view(uri).starts_with(std::string(kAppOrigin) + "/");
}

bool is_reload_or_history(WebKitNavigationType type) {
  return type == WEBKIT_NAVIGATION_TYPE_RELOAD || type == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD ||
         type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // A response decision carries no navigation action, so the cast below would not hold for it;
  // FALSE leaves it to WebKit.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A new window is refused even for the shell's own origin.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !on_own_origin(uri) ||
      is_reload_or_history(webkit_navigation_action_get_navigation_type(action))) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// F5, Ctrl+R, Ctrl+Shift+R, Alt+Left/Right and the keyboards' own
// back/forward/reload keys.
bool is_reload_or_history_key(const GdkEventKey* key) {
  // Leaves out Caps Lock and Num Lock, which would otherwise defeat the exact comparison with Alt
  // below.
  const auto modifiers = key->state & gtk_accelerator_get_default_mod_mask();
  // With Shift or Caps Lock the key arrives as `R`; lowered, Ctrl+Shift+R meets the same case as
  // Ctrl+R.
  switch (gdk_keyval_to_lower(key->keyval)) {
    case GDK_KEY_F5:
    case GDK_KEY_Refresh:
    case GDK_KEY_Reload:
    case GDK_KEY_Back:
    case GDK_KEY_Forward:
      return true;
    case GDK_KEY_r:
      return (modifiers & GDK_CONTROL_MASK) != 0;
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
      // Alt alone: Ctrl+Left, which moves by a word in a text field, still reaches the page.
      return modifiers == GDK_MOD1_MASK;
    default:
      return false;
  }
}

// The mouse's back and forward buttons.
constexpr guint kBackButton = 8;
constexpr guint kForwardButton = 9;

}  // namespace

void lock_page(GtkWidget* window, WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                                       WebKitHitTestResult*, gpointer) -> gboolean { return TRUE; }),
                   nullptr);
  // The window sees a key before the web view does.
  g_signal_connect(window, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer) -> gboolean {
                     return is_reload_or_history_key(key);
                   }),
                   nullptr);
  // Both halves of the click are swallowed, so the view never gets a release without its press.
  for (const char* signal : {"button-press-event", "button-release-event"}) {
    g_signal_connect(view, signal, G_CALLBACK(+[](GtkWidget*, GdkEventButton* button, gpointer) -> gboolean {
                       return button->button == kBackButton || button->button == kForwardButton;
                     }),
                     nullptr);
  }
}

}  // namespace zanvek
