#include "pdf_text.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <limits>
#include <memory>
#include <mutex>

#include "utf8_text.hpp"

namespace zanvek::rates {

namespace {

// Poppler keeps global state and reports errors through one process-wide
// callback, so every use of it goes through this lock.
std::mutex& poppler_lock() {
  static std::mutex lock;
  return lock;
}

void collect_message(const std::string& message, void* closure) {
  auto& messages = *static_cast<std::string*>(closure);
  if (!messages.empty()) messages.append("; ");
  messages.append(message);
}

// Routes poppler's messages into `messages` for as long as it lives.
class MessageCapture {
 public:
  explicit MessageCapture(std::string& messages) { poppler::set_debug_error_function(collect_message, &messages); }
  ~MessageCapture() { poppler::set_debug_error_function(ignore_message, nullptr); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

 private:
  static void ignore_message(const std::string&, void*) {}
};

ErrorText failure(std::string messages, std::string_view fallback) {
  return make_error_text(messages.empty() ? std::string(fallback) : messages);
}

}  // namespace

Outcome<std::string> pdf_text(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return make_error_text("document trop volumineux");
  }
  std::lock_guard guard(poppler_lock());
  std::string messages;
  MessageCapture capture(messages);

  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document) return failure(messages, "document PDF illisible");
  if (document->is_locked()) return make_error_text("document PDF protégé par un mot de passe");

  std::string text;
  for (int index = 0; index < document->pages(); ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    if (!page) return failure(messages, "page PDF illisible");
    const poppler::byte_array utf8 =
        page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    if (index > 0) text.push_back('\n');
    text.append(utf8.begin(), utf8.end());
  }
  return to_valid_utf8(text);
}

}  // namespace zanvek::rates
