#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "event_hub.hpp"
#include "main_thread.hpp"
#include "shell_core.hpp"
#include "signal_connection.hpp"

namespace zanvek {

// The channel between the page and the host: the bridge object in every page,
// the message handler that hands each call to the shell core, and the delivery
// of the shell's events to the page. Made, used and destroyed on the main thread.
class PageBridge {
 public:
  PageBridge(ShellCore& core, EventHub& events);
  ~PageBridge();
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // The content manager the web view must be created with.
  WebKitUserContentManager* content_manager() const { return content_manager_; }
  // The web view whose page calls come through this bridge (window "main");
  // its listeners are forgotten whenever its page goes away.
  void attach(WebKitWebView* view);

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  void deliver_event(const std::string& event, const nlohmann::json& payload);
  // Forgets what the page that went away listened to and what it still waits for.
  void page_gone();

  ShellCore& core_;
  EventHub& events_;
  WebKitUserContentManager* content_manager_;
  // Cleared by GLib when the view goes first.
  WebKitWebView* view_ = nullptr;
  std::vector<SignalConnection> connections_;
  Lifeline lifeline_;
  // Counts the pages shown so far; replies are answered only to the current
  // one. Read and changed on the main thread only.
  std::shared_ptr<std::uint64_t> page_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace zanvek
