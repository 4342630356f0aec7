// --draw FILE: the diagram of a request's language automaton, with the
// witness words of its answer traced on it, written beside the JSON answer.
// Tested by tests/cli/diagram_file_test.cpp.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "draw/render.h"
#include "requests/records.h"

namespace vandrel::cli {

// Writes the diagram to the file (DOT text for a name ending in ".dot", SVG
// otherwise), whole or not at all. The automaton is read again the way the
// handlers read it, under the request's time limit and the given memory
// limit (bytes). When there is nothing to draw (no automaton, one refused,
// one too large) it writes no file, warns on `err` and gives EXIT_ANSWER; a
// file that cannot be written gives an error on `err` and EXIT_UNUSABLE.
// The diagram of the request's language automaton with the answer's witness
// words traced on it, in the format `fileName` asks for, or the sentence
// saying why there is none. The automaton is read again the way the handlers
// read it, under the request's time limit and the given memory limit. Throws
// draw::DrawError when Graphviz fails.
draw::DiagramFile drawAnswer(const std::string& fileName, const RequestRecord& request, const ResultRecord& answer,
                             std::size_t memoryLimitBytes);

int writeDiagram(const std::string& path, const RequestRecord& request, const ResultRecord& answer,
                 std::size_t memoryLimitBytes, std::ostream& err);

}  // namespace vandrel::cli
