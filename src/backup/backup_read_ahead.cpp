#include "backup_read_ahead.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <utility>

namespace zanvek {

namespace {

// A batch is sent when it holds kBackupRunRows rows or this many bytes of
// text, whichever comes first.
constexpr std::size_t kBatchTextBytes = std::size_t{1} << 20;
// The batches waiting for the sink hold about this much at most (one batch
// always may wait): enough to read on while the sink empties the tables.
constexpr std::size_t kBytesAhead = std::size_t{32} << 20;

// Rows of one run.
struct Batch {
  const BackupTable* table = nullptr;
  // The first `size` rows are this batch's; the others keep their storage for
  // the next filling.
  std::vector<BackupRow> rows;
  std::size_t size = 0;
  std::size_t bytes = 0;  // about what its rows hold
};

bool same_columns(const BackupRow& one, const BackupRow& other) {
  return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                    [](const BackupMember& a, const BackupMember& b) { return a.column == b.column; });
}

// Batches from the reading thread to the sink's, and back once emptied.
class BatchQueue {
 public:
  // False once the sink's side asked the reading to stop.
  bool push(Batch batch, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    const auto room = [&] { return full_.empty() || bytes_ + batch.bytes <= kBytesAhead; };
    if (!changed_.wait(lock, stop, room)) return false;
    bytes_ += batch.bytes;
    full_.push_back(std::move(batch));
    changed_.notify_all();
    return true;
  }

  // Nothing once the reading has ended and every batch was taken.
  std::optional<Batch> pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !full_.empty() || ended_; });
    if (full_.empty()) return std::nullopt;
    Batch batch = std::move(full_.front());
    full_.pop_front();
    bytes_ -= batch.bytes;
    changed_.notify_all();
    return batch;
  }

  void end() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  void give_back(Batch batch) {
    batch.size = 0;
    batch.bytes = 0;
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(batch));
  }

  Batch take_spare() {
    const std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    Batch batch = std::move(spare_.back());
    spare_.pop_back();
    return batch;
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<Batch> full_;
  std::vector<Batch> spare_;
  std::size_t bytes_ = 0;  // of the batches in `full_`
  bool ended_ = false;
};

// The reading thread's sink: gathers the rows into batches for the queue.
class Handoff final : public BackupRowSink {
 public:
  Handoff(BatchQueue& queue, std::stop_token stop) : queue_(queue), stop_(std::move(stop)) {}

  void row(const BackupTable& table, const BackupRow& row) override {
    if (batch_.size > 0 && (batch_.table != &table || !same_columns(batch_.rows.front(), row))) send_or_stop();
    batch_.table = &table;
    if (batch_.size == batch_.rows.size()) batch_.rows.emplace_back();
    batch_.rows[batch_.size++] = row;
    std::size_t text_bytes = 0;
    for (const auto& member : row) {
      if (const auto* text = std::get_if<std::string>(&member.value)) text_bytes += text->size();
    }
    text_bytes_ += text_bytes;
    batch_.bytes += text_bytes + row.size() * sizeof(BackupMember);
    if (batch_.size == kBackupRunRows || text_bytes_ >= kBatchTextBytes) send_or_stop();
  }

  // Sends the rows gathered so far; false if the sink's side stopped.
  bool send() {
    if (batch_.size == 0) return true;
    if (!queue_.push(std::move(batch_), stop_)) return false;
    batch_ = queue_.take_spare();
    text_bytes_ = 0;
    return true;
  }

 private:
  void send_or_stop() {
    // The text is never shown: the sink's side has its own reason to stop.
    if (!send()) throw std::runtime_error("reading stopped");
  }

  BatchQueue& queue_;
  std::stop_token stop_;
  Batch batch_;
  std::size_t text_bytes_ = 0;
};

}  // namespace

Outcome<BackupSummary> read_backup_ahead(std::istream& in, BackupRunSink& sink,
                                         const std::function<void(std::uint64_t)>& consumed) {
  BatchQueue queue;
  Outcome<BackupSummary> read = Failure{};
  std::exception_ptr thrown;
  std::exception_ptr sink_failure;
  {
    // Leaving this block, by the end or by an exception, stops and joins it.
    std::jthread reader([&](std::stop_token stop) {
      try {
        Handoff handoff(queue, std::move(stop));
        read = read_backup(in, &handoff, consumed);
        // The rows before a fault of the file go too: a fault of the sink
        // among them comes first in the file.
        handoff.send();
      } catch (...) {
        thrown = std::current_exception();
      }
      queue.end();
    });
    try {
      while (auto batch = queue.pop()) {
        sink.rows(*batch->table, std::span<const BackupRow>(batch->rows.data(), batch->size));
        queue.give_back(std::move(*batch));
      }
    } catch (const std::runtime_error&) {
      sink_failure = std::current_exception();
    }
  }
  if (thrown) std::rethrow_exception(thrown);
  // As the sink threw it, of its own kind.
  if (sink_failure) std::rethrow_exception(sink_failure);
  return read;
}

}  // namespace zanvek
