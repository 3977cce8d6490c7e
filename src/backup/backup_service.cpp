#include "backup_service.hpp"

#include <chrono>
#include <optional>
#include <stop_token>

#include "account_session.hpp"
#include "answering_task.hpp"
#include "backup_restore.hpp"
#include "open_db.hpp"
#include "services/call_args.hpp"
#include "services/replacing_file.hpp"
#include "unfinished_backups.hpp"

namespace zanvek {

namespace {

namespace fs = std::filesystem;

constexpr const char* kManagerOnlyText = "Seul le gérant peut restaurer une sauvegarde.";
// Never shown: the page that asked is closing with the application.
constexpr const char* kStoppedText = "L’application se ferme.";

SqliteHandle open_connection(const fs::path& data_dir) {
  auto opened = open_db(data_dir);
  if (auto* failure = std::get_if<Failure>(&opened)) {
    throw std::runtime_error("La base de données ne peut pas être ouverte. (" + failure->text + ")");
  }
  return std::move(std::get<SqliteHandle>(opened));
}

nlohmann::json summary_json(const BackupSummary& summary) {
  return {{"rows", summary.rows}, {"replacesAccounts", summary.replaces_accounts}};
}

// Written in the chosen file's folder (see ReplacingFile) and put in its
// place once complete, so that a failed or killed backup never leaves half a
// file in place of an older one, nor beside it.
void write_backup_file(const fs::path& data_dir, const fs::path& target, const BackupProgress& progress) {
  const auto unwritable = [&target] { return std::runtime_error("Écriture impossible : " + target.string()); };
  remove_unfinished_backups(data_dir);
  // What a killed backup of an earlier version left beside its file.
  std::error_code ignored;
  fs::remove(fs::path(target) += ".partiel", ignored);
  // Dropped after the half file, which goes first.
  std::optional<UnfinishedBackupNote> note;
  std::optional<ReplacingFile> replacing;
  try {
    replacing.emplace(target);
  } catch (const std::runtime_error&) {
    throw unwritable();
  }
  note.emplace(data_dir, replacing->path());
  auto db = open_connection(data_dir);
  write_backup(db.get(), replacing->stream(), backup_timestamp(), progress);
  replacing->replace_target();
}

// What one call's task owns: no service, hub or window it could outlive.
class BackupWork {
 public:
  BackupWork(std::weak_ptr<EventHub> events, std::stop_token stop)
      : events_(std::move(events)), stop_(std::move(stop)) {}

  nlohmann::json run(const std::string& operation, const fs::path& data_dir, const fs::path& target) const {
    if (operation == "write") {
      write_backup_file(data_dir, target, progress_reporter());
      return nullptr;
    }
    if (operation == "check") return summary_json(value_or_throw(check_backup_file(target, progress_reporter())));
    auto db = open_connection(data_dir);
    const auto restored = value_or_throw(restore_backup(db.get(), target, progress_reporter()));
    // The accounts read at login may no longer exist: a new login is asked.
    if (restored.replaces_accounts) account_session().end();
    return summary_json(restored);
  }

 private:
  // At most ten reports a second, and the last one always. When the
  // application exits, the work stops at its next report and undoes itself:
  // the exit never waits for a whole file.
  BackupProgress progress_reporter() const {
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [events = events_, stop = stop_, last](std::uint64_t done, std::uint64_t total) {
      if (stop.stop_requested()) throw std::runtime_error(kStoppedText);
      const auto now = std::chrono::steady_clock::now();
      if (done < total && now - *last < std::chrono::milliseconds(100)) return;
      *last = now;
      if (const auto hub = events.lock()) hub->emit("backup-progress", "main", {{"done", done}, {"total", total}});
    };
  }

  std::weak_ptr<EventHub> events_;
  std::stop_token stop_;
};

class BackupService final : public ServicePlugin {
 public:
  explicit BackupService(const ServiceContext& context)
      : app_(context.app), events_(context.events), scope_(context.fs_scope) {}

  std::string_view name() const override { return "backup"; }

  bool has_operation(std::string_view operation) const override {
    return operation == "write" || operation == "check" || operation == "restore";
  }

  void call(std::string_view operation, const CommandArgs& args, Responder responder) override {
    CallArgs in("backup|" + std::string(operation), args);
    const auto path = in.string("path");
    if (!in.ok()) return responder.reject(in.error());
    // Only a file the user picked in a dialog, or one of the application's.
    const auto resolved = FsScope::resolve(path);
    if (!resolved || !scope_->allows(*resolved)) return responder.reject("forbidden path: " + path);
    if (operation != "write") {
      const auto holder = account_session().current();
      if (!holder || holder->role != "manager") return responder.reject(kManagerOnlyText);
    }
    spawn_blocking_answer(app_->runtime(), std::move(responder),
                          [work = BackupWork(events_, app_->runtime().stop_token()), data_dir = app_->folders().data,
                           target = *resolved, op = std::string(operation)] { return work.run(op, data_dir, target); });
  }

 private:
  std::shared_ptr<AppHandle> app_;
  std::weak_ptr<EventHub> events_;
  std::shared_ptr<FsScope> scope_;
};

}  // namespace

std::unique_ptr<ServicePlugin> make_backup_service(const ServiceContext& context) {
  return std::make_unique<BackupService>(context);
}

}  // namespace zanvek
