#include "backup_service.hpp"

#include <chrono>
#include <optional>
#include <stop_token>
#include <system_error>

#include "account_session.hpp"
#include "answering_task.hpp"
#include "backup_restore.hpp"
#include "data_folder_state.hpp"
#include "live_files.hpp"
#include "open_db.hpp"
#include "restore_in_place.hpp"
#include "restore_right.hpp"
#include "services/call_args.hpp"
#include "services/replacing_file.hpp"
#include "services/write_failure_french.hpp"
#include "unfinished_backups.hpp"

namespace zanvek {

namespace {

namespace fs = std::filesystem;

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
  auto orphans = nlohmann::json::array();
  for (const auto& [table, lines] : summary.orphans) orphans.push_back({{"table", std::string(table)}, {"lines", lines}});
  return {{"rows", summary.rows}, {"replacesAccounts", summary.replaces_accounts}, {"orphans", orphans}};
}

// Written in the chosen file's folder (see ReplacingFile) and put in its
// place once complete, so that a failed or killed backup never leaves half a
// file in place of an older one, nor beside it.
void write_backup_file(const fs::path& data_dir, const fs::path& target, const BackupProgress& progress) {
  if (auto refusal = live_file_refusal(data_dir, target)) throw std::runtime_error(*refusal);
  remove_unfinished_backups(data_dir);
  // What a killed backup of an earlier version left beside its file.
  std::error_code ignored;
  fs::remove(fs::path(target) += ".partiel", ignored);
  // Dropped after the half file, which goes first.
  std::optional<UnfinishedBackupNote> note;
  ReplacingFile replacing(target);
  note.emplace(data_dir, replacing.path());
  auto db = open_connection(data_dir);
  try {
    write_backup(db.get(), replacing.stream(), backup_timestamp(), progress);
  } catch (const std::system_error& refused) {
    throw write_failure(target, refused.code().value());
  }
  replacing.replace_target();
}

bool manager_session() {
  const auto holder = account_session().current();
  return holder && holder->role == "manager";
}

// What the page must ask before a restore: nothing for a logged-in manager;
// a manager's login while the accounts can be read; else the password of the
// chosen file's manager.
nlohmann::json restore_access(const fs::path& data_dir) {
  if (manager_session()) return "manager";
  return accounts_readable(data_dir) ? "login" : "backupPassword";
}

// What one call's task owns: no service, hub or window it could outlive.
class BackupWork {
 public:
  BackupWork(std::weak_ptr<EventHub> events, std::stop_token stop)
      : events_(std::move(events)), stop_(std::move(stop)) {}

  nlohmann::json run(const std::string& operation, const fs::path& data_dir, const fs::path& target,
                     const std::vector<std::string>& schema) const {
    if (operation == "write") {
      write_backup_file(data_dir, target, progress_reporter());
      return nullptr;
    }
    if (operation == "check") return summary_json(value_or_throw(check_backup_file(target, progress_reporter())));
    const auto restored = value_or_throw(restore_in_place(data_dir, target, schema, progress_reporter()));
    // The accounts read at login may no longer exist: a new login is asked.
    if (restored.summary.replaces_accounts) account_session().end();
    auto answer = summary_json(restored.summary);
    answer["setAside"] = restored.set_aside.empty() ? nlohmann::json() : nlohmann::json(restored.set_aside.filename().string());
    return answer;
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
      : app_(context.app), events_(context.events), scope_(context.fs_scope) {
    remove_unfinished_restore(app_->folders().data);
  }

  std::string_view name() const override { return "backup"; }

  bool has_operation(std::string_view operation) const override {
    return operation == "write" || operation == "check" || operation == "restore" || operation == "restore_access" ||
           operation == "load_damage" || operation == "data_folder";
  }

  void call(std::string_view operation, const CommandArgs& args, Responder responder) override {
    if (operation == "restore_access") {
      return spawn_blocking_answer(app_->runtime(), std::move(responder),
                                   [data_dir = app_->folders().data] { return restore_access(data_dir); });
    }
    if (operation == "load_damage") {
      return spawn_blocking_answer(app_->runtime(), std::move(responder), [data_dir = app_->folders().data] {
        const auto damage = database_load_damage(data_dir);
        return damage ? nlohmann::json(*damage) : nlohmann::json();
      });
    }
    if (operation == "data_folder") {
      return spawn_blocking_answer(app_->runtime(), std::move(responder),
                                   [data_dir = app_->folders().data] { return data_folder_state(data_dir); });
    }
    CallArgs in("backup|" + std::string(operation), args);
    const auto path = in.string("path");
    const auto manager_password = operation == "write" ? std::nullopt : in.optional_string("managerPassword");
    auto schema = in.strings_or_empty("schema");
    if (!in.ok()) return responder.reject(in.error());
    // Only a file the user picked in a dialog, or one of the application's.
    const auto resolved = FsScope::resolve(path);
    if (!resolved || !scope_->allows(*resolved)) return responder.reject("forbidden path: " + path);
    const bool manager_logged_in = manager_session();
    if (operation != "write" && !manager_logged_in && !manager_password) return responder.reject(kManagerOnlyText);
    spawn_blocking_answer(app_->runtime(), std::move(responder),
                          [work = BackupWork(events_, app_->runtime().stop_token()), data_dir = app_->folders().data,
                           target = *resolved, op = std::string(operation), manager_logged_in, manager_password,
                           schema = std::move(schema)] {
                            if (op != "write" && !manager_logged_in) {
                              if (auto refusal = backup_password_refusal(data_dir, target, *manager_password)) {
                                return std::move(*refusal);
                              }
                            }
                            return work.run(op, data_dir, target, schema);
                          });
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
