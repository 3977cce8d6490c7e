/*
 * Answers the web view's requests on the application's scheme from the embedded assets. WebKit
 * calls on_request on the main thread; it hands the URI to a worker, which builds the answer and
 * posts it back, where finish turns it into a WebKit response. load_app_page skips that round trip
 * for the first page when the asset exists.
 */
#include "app_scheme.hpp"

#include <libsoup/soup.h>

#include <cassert>

#include <memory>
#include <string>

#include "app_context.hpp"
#include "app_protocol.hpp"
#include "gobject_ptr.hpp"
#include "main_thread.hpp"

namespace zanvek {

namespace {

// Borrowed pointers: the assets and the run time must outlive the scheme's use.
struct SchemeServer {
  const EmbeddedAssets* assets;
  TaskRuntime* runtime;
};

const char* reason_phrase(int status) { return status == 200 ? "OK" : "Internal Server Error"; }

// Must run on the main thread: WebKit objects are not thread-safe.
void finish(WebKitURISchemeRequest* request, AppResponse response) {
  assert(on_main_thread());
  // Read before the body is moved out, which leaves its size unspecified.
  const auto size = static_cast<gint64>(response.body.size());
  // The string moves to the heap so that the bytes can point at its characters without a copy; the
  // free function deletes it with the last reference to them.
  auto* body = new std::string(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, body);
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  // The stream keeps its own reference to the bytes.
  g_bytes_unref(bytes);

  auto reply = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status),
                                        reason_phrase(response.status));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    if (name == "Content-Type") {
      webkit_uri_scheme_response_set_content_type(reply.get(), value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* server = static_cast<SchemeServer*>(data);
  // The worker's copy may be the last one left: it still lets go on the main thread.
  auto held = main_thread_owned(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), g_object_unref);
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  const EmbeddedAssets* assets = server->assets;
  // The job captures the assets pointer, not `server`, so it does not depend on the registration's
  // data still being there.
  server->runtime->spawn([held, uri = std::move(uri), assets] {
    // The capture's initialiser runs here on the worker, so the asset is decoded before anything
    // is posted; the main thread only sends the result.
    post_to_main_thread([held, response = serve_app_protocol_request(*assets, uri)]() mutable {
      finish(held.get(), std::move(response));
    });
  });
}

}  // namespace

void load_app_page(WebKitWebView* view, const EmbeddedAssets& assets, const std::string& path) {
  const std::string address = std::string(kAppOrigin) + "/" + path;
  // Assets are looked up with a leading slash: "index.html" becomes "/index.html". The address
  // given with the HTML is its base, against which relative links resolve.
  if (const auto html = get_embedded_asset(assets, "/" + path)) {
    webkit_web_view_load_html(view, html->c_str(), address.c_str());
  } else {
    // No such file: the scheme answers the address with its own fallbacks.
    webkit_web_view_load_uri(view, address.c_str());
  }
}

void register_app_scheme(WebKitWebContext* context, const EmbeddedAssets& assets, TaskRuntime& runtime) {
  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, new SchemeServer{&assets, &runtime},
                                         [](gpointer data) { delete static_cast<SchemeServer*>(data); });
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        scheme.c_str());
}

}  // namespace zanvek
