// The shell without its window, for tests: the same permission check, services
// and command handler as the application, driven by one JSON request a line on
// standard input, answering one JSON line each on standard output. Dialogs
// answer from what the test scripted. See host_line.hpp for the line formats.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app_context.hpp"
#include "app_builder.hpp"
#include "event_hub.hpp"
#include "host_app.hpp"
#include "host_line.hpp"
#include "host_loop.hpp"
#include "host_options.hpp"
#include "scripted_dialogs.hpp"
#include "shell_core.hpp"

namespace {

using namespace zanvek;

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parse_host_options(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "zanvek_test_host: " << *error << '\n';
    return 2;
  }
  const auto& options = std::get<HostOptions>(parsed);

  // Declared before the run time, so tasks still finishing while it joins its
  // threads find them alive.
  HostLoop loop;
  AnswerWriter writer(std::cout);
  ScriptedDialogs dialogs;
  const auto events = std::make_shared<EventHub>();
  // Without a window the embedded interface files play no part.
  const ApplicationContext context = build_app_context(EmbeddedAssets{});
  TaskRuntime runtime;

  auto app = std::make_shared<HostApp>(app_folders_under(std::filesystem::absolute(options.data_dir)), runtime,
                                       options.rates, loop);
  ShellCore core(app_shell_builder(), context, app, dialogs, events);

  std::thread reader([&loop] {
    std::string line;
    while (std::getline(std::cin, line)) loop.push_line(std::move(line));
    loop.end_of_input();
  });

  const auto take = Overloaded{
      [&](HostCall& call) {
        loop.call_started();
        Responder responder([&writer, &loop, id = call.id](bool ok, std::string payload) {
          writer.answer(id, ok, payload);
          loop.call_answered();
        });
        core.handle_call(call.caller, std::move(call.command), std::move(call.arguments), std::move(responder));
      },
      [&](SaveScript& script) { dialogs.script_save(std::move(script.path)); },
      [&](MessageScript& script) { dialogs.script_message(script.ok); },
      [&](OpenScript& script) { dialogs.script_open(std::move(script.paths)); },
      [&](BadLine& bad) { writer.answer(bad.id, false, bad.error); },
      [](BlankLine&) {},
  };

  for (;;) {
    auto next = loop.wait_next();
    if (auto* line = std::get_if<std::string>(&next)) {
      auto host_line = parse_host_line(*line);
      std::visit(take, host_line);
      continue;
    }
    const auto [code, input_ended] = std::get<HostLoop::Exit>(next);
    core.shutdown();
    // Every call has been answered, or the exit abandons it.
    writer.flush_and_end();
    // Before the services go, as the window's exit does.
    runtime.stop();
    if (input_ended) {
      reader.join();
      return code;
    }
    // An exit asked for while input may still come: the reader is blocked on
    // standard input, so the process ends here, as the application's does.
    std::_Exit(code);
  }
}
