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

// Poppler reports each problem as it meets it; the last one is what made it
// give up, so that is the description kept.
void keep_last_message(const std::string& message, void* closure) { *static_cast<std::string*>(closure) = message; }

// Routes poppler's messages into `last_message` for as long as it lives.
class MessageCapture {
 public:
  explicit MessageCapture(std::string& last_message) {
    poppler::set_debug_error_function(keep_last_message, &last_message);
  }
  ~MessageCapture() { poppler::set_debug_error_function(ignore_message, nullptr); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

 private:
  static void ignore_message(const std::string&, void*) {}
};

Failure failure(const std::string& last_message, std::string_view fallback) {
  return utf8_failure(last_message.empty() ? fallback : last_message);
}

}  // namespace

Outcome<std::string> pdf_text(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return utf8_failure("document trop volumineux");
  }
  std::lock_guard guard(poppler_lock());
  std::string last_message;
  MessageCapture capture(last_message);

  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document) return failure(last_message, "document PDF illisible");
  if (document->is_locked()) return utf8_failure("document PDF protégé par un mot de passe");

  std::string text;
  for (int index = 0; index < document->pages(); ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    if (!page) return failure(last_message, "page PDF illisible");
    const poppler::byte_array utf8 =
        page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    if (index > 0) text.push_back('\n');
    text.append(utf8.begin(), utf8.end());
  }
  return to_valid_utf8(text);
}

}  // namespace zanvek::rates
