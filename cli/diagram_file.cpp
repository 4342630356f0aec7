// --draw FILE. The language automaton is read through the dispatcher with a
// handler table of its own, so reading it runs under the same time limit and
// memory limit as the request; it is then trimmed, and the answer's witness
// words are traced on it.
// Tested by tests/cli/diagram_file_test.cpp.
#include "cli/diagram_file.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <variant>

#include "cli/answer.h"
#include "requests/handlers.h"

namespace vandrel::cli {

namespace {

// The automaton the handlers would read, or the sentence saying why there is none.
std::variant<std::string, std::shared_ptr<orvex::FA>> readAutomaton(const RequestRecord& request,
                                                                    std::size_t memoryLimitBytes) {
  // Filled by the worker; shared, so an abandoned worker writes into a live slot.
  auto slot = std::make_shared<std::shared_ptr<orvex::FA>>();
  HandlerTable handlers;
  handlers.satisfaction_maximality = [slot](const RequestRecord& data) {
    auto read = language_automaton(data);
    if (auto* refusal = std::get_if<ResultRecord>(&read)) return *refusal;
    *slot = std::get<std::shared_ptr<orvex::FA>>(read);
    return ResultRecord{{std::string(field::result), std::string("read")}};
  };
  handlers.construction = [](const RequestRecord&) { return error("A construction request has no automaton."); };
  const ResultRecord read = answerRequest(request, [&handlers, memoryLimitBytes](const RequestRecord& data) {
    return get_response(data, handlers, memoryLimitBytes);
  });
  if (read.text(field::result) && *slot != nullptr) return *slot;
  return read.text(field::error_message).value_or("The request has no automaton.");
}

std::vector<draw::TracedWord> tracedWords(const ResultRecord& answer) {
  std::vector<draw::TracedWord> words;
  for (const WitnessWord& witness : answer.witnesses()) words.push_back({witness.word, witness.caption});
  return words;
}

// Writes a temporary file beside the target, then renames it over the target.
bool writeWhole(const std::string& path, const std::string& contents) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << contents;
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code failure;
  std::filesystem::rename(temporary, path, failure);
  if (failure) std::filesystem::remove(temporary, failure);
  return !failure;
}

}  // namespace

draw::DiagramFile drawAnswer(const std::string& fileName, const RequestRecord& request, const ResultRecord& answer,
                             std::size_t memoryLimitBytes) {
  auto read = readAutomaton(request, memoryLimitBytes);
  if (const auto* why = std::get_if<std::string>(&read)) return {"", *why};
  const auto trimmed = draw::trimmedCopy(*std::get<std::shared_ptr<orvex::FA>>(read));
  return draw::diagramFor(fileName, trimmed, tracedWords(answer));
}

int writeDiagram(const std::string& path, const RequestRecord& request, const ResultRecord& answer,
                 std::size_t memoryLimitBytes, std::ostream& err) {
  draw::DiagramFile diagram;
  try {
    diagram = drawAnswer(path, request, answer, memoryLimitBytes);
  } catch (const draw::DrawError& failure) {
    err << "Error: The diagram could not be drawn: " << failure.what() << '\n';
    return EXIT_UNUSABLE;
  }
  if (diagram.contents.empty()) {
    err << "Warning: no diagram was drawn: " << diagram.message << '\n';
    return EXIT_ANSWER;
  }
  if (!writeWhole(path, diagram.contents)) {
    err << "Error: The diagram could not be written to " << path << ".\n";
    return EXIT_UNUSABLE;
  }
  return EXIT_ANSWER;
}

}  // namespace vandrel::cli
