#include "page_bridge.hpp"

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main_thread.hpp"
#include "page_bridge_script.hpp"
#include "services/byte_string.hpp"
#include "services/json_string.hpp"

namespace zanvek {

namespace {

constexpr const char* kHandlerName = "zanvek";

// "scheme://host[:port]" of the page, or "" when it has none.
std::string origin_of(const char* uri) {
  if (!uri) return "";
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return "";
  std::string origin;
  if (g_uri_get_host(parsed)) {
    origin = std::string(g_uri_get_scheme(parsed)) + "://" + g_uri_get_host(parsed);
    if (g_uri_get_port(parsed) > 0) origin += ":" + std::to_string(g_uri_get_port(parsed));
  }
  g_uri_unref(parsed);
  return origin;
}

// The answer in ASCII: WebKit carries and parses a text with any other
// character at two bytes per character, which doubled the cost of a big read.
std::string envelope(bool ok, const std::string& payload) {
  std::string text;
  if (ok) {
    text = R"({"ok":true,"value":)";
    append_ascii_json(text, payload);
  } else {
    text = R"({"ok":false,"error":)";
    text += nlohmann::json(payload).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  }
  text += '}';
  return text;
}

// Answers on the main thread, whatever thread the task finished on. A page
// that has gone since it asked (its process died, a new page loaded) is not
// answered: its reply is only released.
Responder reply_responder(WebKitScriptMessageReply* reply, JSCContext* context,
                          std::shared_ptr<const std::uint64_t> page) {
  // The responder and its copies may end on a worker: the reply and the
  // context still go on the main thread.
  struct Held {
    std::shared_ptr<WebKitScriptMessageReply> reply;
    std::shared_ptr<JSCContext> context;
    std::uint64_t asked_by;
    std::shared_ptr<const std::uint64_t> page;
  };
  auto held = std::make_shared<Held>(Held{
      main_thread_owned(webkit_script_message_reply_ref(reply), webkit_script_message_reply_unref),
      main_thread_owned(JSC_CONTEXT(g_object_ref(context)), g_object_unref), *page, std::move(page)});
  return Responder([held](bool ok, std::string payload) {
    run_on_main_thread([held, text = envelope(ok, payload)]() mutable {
      assert(on_main_thread());
      if (held->asked_by != *held->page) return;
      // From bytes: the C-string constructor widens the whole text to UTF-16 first.
      auto* owned = new std::string(std::move(text));
      GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                                 +[](gpointer held_text) { delete static_cast<std::string*>(held_text); },
                                                 owned);
      JSCValue* value = jsc_value_new_string_from_bytes(held->context.get(), bytes);
      g_bytes_unref(bytes);
      webkit_script_message_reply_return_value(held->reply.get(), value);
      g_object_unref(value);
    });
  });
}

// The byte arguments the bridge script sent beside the JSON text, into
// `args` as binary values. WebKit carries a message's typed arrays as plain
// objects of numbers, and a text of characters 0 to 255 at one byte each:
// the script sends bytes as such a text.
void add_byte_args(JSCValue* message, nlohmann::json& args) {
  JSCValue* bytes = jsc_value_object_get_property(message, "bytes");
  if (jsc_value_is_object(bytes)) {
    gchar** names = jsc_value_object_enumerate_properties(bytes);
    for (gchar** name = names; name && *name; ++name) {
      JSCValue* text = jsc_value_object_get_property(bytes, *name);
      if (jsc_value_is_string(text)) {
        GBytes* utf8 = jsc_value_to_string_as_bytes(text);
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(utf8, &size));
        if (auto decoded = bytes_of_byte_string({data, size})) args[*name] = nlohmann::json::binary(std::move(*decoded));
        g_bytes_unref(utf8);
      }
      g_object_unref(text);
    }
    g_strfreev(names);
  }
  g_object_unref(bytes);
}

}  // namespace

PageBridge::PageBridge(ShellCore& core, EventHub& events)
    : core_(core), events_(events), content_manager_(webkit_user_content_manager_new()) {
  WebKitUserScript* script =
      webkit_user_script_new(kPageBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_manager_, script);
  webkit_user_script_unref(script);
  connections_.emplace_back(content_manager_, "script-message-with-reply-received::zanvek", G_CALLBACK(on_message),
                            this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_manager_, kHandlerName, nullptr);
  // The hub may still hold a copy of this sink after the bridge is gone: it
  // only posts, and what it posts checks that the bridge lives.
  events_.set_sink([this, alive = lifeline_.token()](const std::string& event, const nlohmann::json& payload) {
    post_while_alive(alive, [this, event, payload] { deliver_event(event, payload); });
  });
}

PageBridge::~PageBridge() {
  events_.set_sink(nullptr);
  connections_.clear();
  if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_object_unref(content_manager_);
}

void PageBridge::attach(WebKitWebView* view) {
  view_ = view;
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  // A close request held back for a page that no longer listens would leave
  // the window impossible to close.
  connections_.emplace_back(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                              if (event == WEBKIT_LOAD_COMMITTED) static_cast<PageBridge*>(self)->page_gone();
                            }),
                            this);
  connections_.emplace_back(view, "web-process-terminated",
                            G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
                              static_cast<PageBridge*>(self)->page_gone();
                            }),
                            this);
}

void PageBridge::page_gone() {
  assert(on_main_thread());
  events_.forget_all();
  ++*page_;
}

gboolean PageBridge::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                gpointer self) {
  assert(on_main_thread());
  auto* bridge = static_cast<PageBridge*>(self);
  Responder responder = reply_responder(reply, jsc_value_get_context(value), bridge->page_);
  const bool with_bytes = jsc_value_is_object(value) && !jsc_value_is_array(value);
  JSCValue* json_text = with_bytes ? jsc_value_object_get_property(value, "message") : g_object_ref(value);
  const bool is_text = jsc_value_is_string(json_text);
  gchar* text = is_text ? jsc_value_to_string(json_text) : nullptr;
  g_object_unref(json_text);
  if (!is_text) {
    responder.reject("message invalide : texte JSON attendu");
    return TRUE;
  }
  auto message = nlohmann::json::parse(text, nullptr, false);
  g_free(text);
  if (message.is_discarded()) {
    responder.reject("message invalide : JSON illisible");
    return TRUE;
  }
  if (!message.is_object() || !message.contains("command") || !message["command"].is_string()) {
    responder.reject("message invalide : champ « command » manquant");
    return TRUE;
  }
  const CallOrigin caller{
      .origin = origin_of(bridge->view_ ? webkit_web_view_get_uri(bridge->view_) : nullptr),
      .window_label = "main",
      .webview_label = "main",
  };
  nlohmann::json args = message.contains("args") ? message["args"] : nlohmann::json::object();
  if (with_bytes && args.is_object()) add_byte_args(value, args);
  bridge->core_.handle_call(caller, message["command"].get<std::string>(), std::move(args), std::move(responder));
  return TRUE;
}

void PageBridge::deliver_event(const std::string& event, const nlohmann::json& payload) {
  assert(on_main_thread());
  if (!view_) return;
  const auto replace = nlohmann::json::error_handler_t::replace;
  const std::string script = "window.__ZANVEK__ && window.__ZANVEK__.dispatch(" +
                             nlohmann::json(event).dump(-1, ' ', false, replace) + ", " +
                             payload.dump(-1, ' ', false, replace) + ");";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace zanvek
