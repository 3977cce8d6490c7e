/*
 * Serves the page's save, open and message dialogs. A call is read through CallArgs and checked
 * completely before the backend is asked to show anything; a bad argument rejects it at once. The
 * backend later calls back with the user's choice, which resolves the call. Paths chosen in file
 * dialogs are first added to the shared FsScope, and that is how the page gains access to them.
 */
#include "dialog_service.hpp"

#include "call_args.hpp"

namespace zanvek {

namespace {

std::optional<std::vector<FileFilter>> read_filters(const nlohmann::json& list) {
  std::vector<FileFilter> filters;
  for (const auto& item : list) {
    // The order matters: a const json object may be indexed only with a key it has. A missing name
    // spoils the whole list, whereas missing extensions leave that filter's list empty.
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) return std::nullopt;
    FileFilter filter{.name = item["name"].get<std::string>(), .extensions = {}};
    const auto extensions = item.find("extensions");
    if (extensions != item.end()) {
      if (!extensions->is_array()) return std::nullopt;
      for (const auto& extension : *extensions) {
        if (!extension.is_string()) return std::nullopt;
        filter.extensions.push_back(extension.get<std::string>());
      }
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::optional<MessageKind> read_kind(const std::string& kind) {
  if (kind == "info") return MessageKind::info;
  if (kind == "warning") return MessageKind::warning;
  if (kind == "error") return MessageKind::error;
  return std::nullopt;
}

class DialogService final : public ServicePlugin {
 public:
  explicit DialogService(const ServiceContext& context) : dialogs_(context.dialogs), scope_(context.fs_scope) {}

  std::string_view name() const override { return "dialog"; }

  bool has_operation(std::string_view operation) const override {
    return operation == "save" || operation == "open" || operation == "message";
  }

  void call(std::string_view operation, const CommandArgs& args, Responder responder) override {
    const std::string command = "dialog|" + std::string(operation);
    CallArgs in(command, args);
    if (operation == "message") return message(in, std::move(responder));
    auto title = in.string_or("title", "");
    const auto filter_list = in.list_or_empty("filters");
    // Must come before read_filters: a `filters` value of the wrong type reads as an empty list,
    // which would pass as having no filters.
    if (!in.ok()) return responder.reject(in.error());
    auto filters = read_filters(filter_list);
    if (!filters) {
      return responder.reject("invalid args `filters` for command `" + command +
                              "`: expected a list of {name, extensions}");
    }
    if (operation == "save") {
      SaveDialogRequest request{
          .title = std::move(title), .default_path = in.string_or("defaultPath", ""), .filters = std::move(*filters)};
      // `defaultPath` was read after the first check, so its fault has to be caught here.
      if (!in.ok()) return responder.reject(in.error());
      return save(std::move(request), std::move(responder));
    }
    // Any operation other than message and save arrives here, so has_operation must be consulted
    // before call.
    OpenDialogRequest request{.title = std::move(title),
                              .filters = std::move(*filters),
                              .multiple = in.boolean_or("multiple", false),
                              .directory = in.boolean_or("directory", false)};
    if (!in.ok()) return responder.reject(in.error());
    open(std::move(request), std::move(responder));
  }

 private:
  void save(SaveDialogRequest request, Responder responder) {
    // Holds the responder and a share of the scope, not `this`, so the answer doesn't depend on
    // the service still existing when the dialog closes.
    auto done = [answer = std::move(responder), scope = scope_](std::optional<std::string> path) mutable {
      // Without a path the page gets null and the scope stays as it was.
      if (!path) return answer.resolve(nullptr);
      // Allowed before the answer goes out, so the page can use the path as soon as it receives
      // it.
      scope->allow_file(*path);
      answer.resolve(*path);
    };
    dialogs_.save(std::move(request), std::move(done));
  }

  void open(OpenDialogRequest request, Responder responder) {
    // Taken now because the request is moved into the backend below, while the callback still
    // needs to know which kind of access to give.
    const bool directory = request.directory;
    auto done = [answer = std::move(responder), scope = scope_, directory](std::vector<std::string> paths) mutable {
      for (const auto& path : paths) {
        if (directory) {
          // A chosen folder opens the tree under it; a chosen file opens just itself.
          scope->allow_tree(path);
        } else {
          scope->allow_file(path);
        }
      }
      // The page gets a list whatever `multiple` was: one choice gives one element, none gives an
      // empty list.
      answer.resolve(paths);
    };
    dialogs_.open(std::move(request), std::move(done));
  }

  void message(CallArgs& in, Responder responder) {
    MessageRequest request;
    request.message = in.string("message");
    request.title = in.string_or("title", "");
    const auto kind_name = in.string_or("kind", "info");
    const auto buttons = in.string_or("buttons", "ok");
    // Comes before the checks on the values, since after a fault `kind` and `buttons` may hold
    // their defaults "info" and "ok" and would look valid.
    if (!in.ok()) return responder.reject(in.error());
    const auto kind = read_kind(kind_name);
    if (!kind) {
      return responder.reject("invalid args `kind` for command `dialog|message`: expected \"info\", \"warning\" or "
                              "\"error\", got \"" + kind_name + "\"");
    }
    // Refuses unknown names, as the comparison below would otherwise treat them as "ok".
    if (buttons != "ok" && buttons != "ok_cancel") {
      return responder.reject("invalid args `buttons` for command `dialog|message`: expected \"ok\" or "
                              "\"ok_cancel\", got \"" + buttons + "\"");
    }
    request.kind = *kind;
    request.ok_cancel = buttons == "ok_cancel";
    dialogs_.message(std::move(request), [answer = std::move(responder)](bool ok) mutable { answer.resolve(ok); });
  }

  // A reference, so the backend must outlive the service.
  DialogBackend& dialogs_;
  std::shared_ptr<FsScope> scope_;
};

}  // namespace

std::unique_ptr<ServicePlugin> make_dialog_service(const ServiceContext& context) {
  return std::make_unique<DialogService>(context);
}

}  // namespace zanvek
