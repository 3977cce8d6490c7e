#include "https_client.hpp"

#include <curl/curl.h>

#include <cctype>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace zanvek::rates {

namespace {

constexpr const char* kUserAgent = "ZANVEK/1.2 verification-legale";
constexpr long kMaxRedirects = 10;

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// The easy handle driven by the multi handle for one request, and taken out
// of it however the request ends.
class AddedTransfer {
 public:
  AddedTransfer(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy), status_(curl_multi_add_handle(multi, easy)) {}
  ~AddedTransfer() {
    if (status_ == CURLM_OK) curl_multi_remove_handle(multi_, easy_);
  }
  AddedTransfer(const AddedTransfer&) = delete;
  AddedTransfer& operator=(const AddedTransfer&) = delete;
  CURLMcode status() const { return status_; }

 private:
  CURLM* multi_;
  CURL* easy_;
  CURLMcode status_;
};

// What one transfer has seen so far. "response_arrived" turns true once the
// headers of a response that will not be followed elsewhere are complete:
// failures before that point mean no response came at all.
struct Transfer {
  CURL* easy = nullptr;
  std::string body;
  bool response_arrived = false;
  bool location_in_block = false;
  bool body_too_large = false;
};

bool starts_with_no_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (starts_with_no_case(line, "http/")) {
    transfer.location_in_block = false;
  } else if (starts_with_no_case(line, "location:")) {
    transfer.location_in_block = true;
  } else if (line == "\r\n" || line == "\n") {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const bool interim = status >= 100 && status < 200;
    const bool redirect = status >= 300 && status < 400 && transfer.location_in_block;
    if (!interim && !redirect) transfer.response_arrived = true;
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (transfer.body.size() + length > kMaxBodyBytes) {
    transfer.body_too_large = true;
    return 0;  // stops the transfer
  }
  transfer.body.append(data, length);
  return length;
}

Outcome<std::string> read_whole_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  if (!file || !(content << file.rdbuf())) return utf8_failure("certificats illisibles : " + path);
  return content.str();
}

// The system's bundle followed by the extra authorities, so that adding test
// authorities never drops the system's own.
Outcome<std::string> ca_bundle_with(CURL* easy, const std::string& extra_ca_file) {
  std::string bundle;
  char* system_bundle = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &system_bundle) == CURLE_OK && system_bundle != nullptr) {
    // A machine without the system bundle has nothing of its own to keep.
    if (auto system = read_whole_file(system_bundle); std::holds_alternative<std::string>(system)) {
      bundle = std::get<std::string>(std::move(system)) + "\n";
    }
  }
  auto extra = read_whole_file(extra_ca_file);
  if (auto* error = std::get_if<Failure>(&extra)) return *error;
  return bundle + std::get<std::string>(extra);
}

}  // namespace

struct HttpsClient::Handle {
  std::unique_ptr<CURL, EasyCleanup> easy;
  // Drives the transfer, so that a wake-up can end its wait at once.
  std::unique_ptr<CURLM, MultiCleanup> multi;
  std::stop_token stop;
  char error[CURL_ERROR_SIZE] = {};

  // The transfer's own result, or nothing when the exit abandoned it.
  std::optional<CURLcode> perform();
};

std::optional<CURLcode> HttpsClient::Handle::perform() {
  CURLM* driver = multi.get();
  const AddedTransfer added(driver, easy.get());
  if (added.status() != CURLM_OK) return CURLE_FAILED_INIT;
  const std::stop_callback wake(stop, [driver] { curl_multi_wakeup(driver); });
  for (;;) {
    if (stop.stop_requested()) return std::nullopt;
    int running = 0;
    if (curl_multi_perform(driver, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running == 0) break;
    // The transfer's own time-out still bounds the whole request.
    if (curl_multi_poll(driver, nullptr, 0, 1000, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
  }
  int left = 0;
  while (const CURLMsg* message = curl_multi_info_read(driver, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy.get()) return message->data.result;
  }
  return CURLE_FAILED_INIT;
}

HttpsClient::HttpsClient(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
HttpsClient::HttpsClient(HttpsClient&&) noexcept = default;
HttpsClient& HttpsClient::operator=(HttpsClient&&) noexcept = default;
HttpsClient::~HttpsClient() = default;

Outcome<HttpsClient> HttpsClient::make(const ClientSettings& settings) {
  static std::once_flag global_init;
  static CURLcode global_status = CURLE_OK;
  std::call_once(global_init, [] { global_status = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (global_status != CURLE_OK) return utf8_failure(curl_easy_strerror(global_status));

  auto handle = std::make_unique<Handle>();
  handle->easy.reset(curl_easy_init());
  handle->multi.reset(curl_multi_init());
  if (!handle->easy || !handle->multi) return utf8_failure("impossible de créer le client HTTPS");
  handle->stop = settings.stop;
  CURL* easy = handle->easy.get();

  const auto set = [](CURLcode status) { return status == CURLE_OK; };
  bool ok = set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, handle->error)) &&
            set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L)) &&
            set(curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent)) &&
            set(curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))) &&
            set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeout.count()))) &&
            set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L)) &&
            set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects)) &&
            // A downgrade to plain http would let anyone on the way rewrite the legal figures.
            set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https")) &&
            set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https")) &&
            set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L)) &&
            set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L)) &&
            // No proxy from the environment may stand between the check and the institutions.
            set(curl_easy_setopt(easy, CURLOPT_PROXY, "")) &&
            // A status from 400 ends the request with the client's own text, body unread.
            set(curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L)) &&
            set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header)) &&
            set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body));
  if (!ok) return utf8_failure(handle->error[0] != '\0' ? handle->error : "réglage du client HTTPS refusé");

  if (!settings.extra_ca_file.empty()) {
    auto bundle = ca_bundle_with(easy, settings.extra_ca_file);
    if (auto* error = std::get_if<Failure>(&bundle)) return *error;
    const std::string& pem = std::get<std::string>(bundle);
    curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
    const CURLcode status = curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    if (status != CURLE_OK) return utf8_failure(curl_easy_strerror(status));
  }
  return HttpsClient(std::move(handle));
}

Outcome<std::string> HttpsClient::get(std::string_view url, std::string_view label) {
  CURL* easy = handle_->easy.get();
  Transfer transfer;
  transfer.easy = easy;
  handle_->error[0] = '\0';
  const std::string address(url);
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  const auto performed = handle_->perform();
  if (!performed) return utf8_failure(kAbandonedText);
  const CURLcode status = *performed;
  if (status == CURLE_OK) return std::move(transfer.body);

  if (transfer.body_too_large) {
    return utf8_failure("Réponse trop volumineuse de la source " + std::string(label) + " (plus de 20 Mio).");
  }
  const std::string description = handle_->error[0] != '\0' ? handle_->error : curl_easy_strerror(status);
  const bool status_failure = status == CURLE_HTTP_RETURNED_ERROR;
  if (!status_failure && !transfer.response_arrived) {
    return utf8_failure(std::string(label) + " inaccessible: " + description);
  }
  return utf8_failure(description);
}

}  // namespace zanvek::rates
