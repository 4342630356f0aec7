// Antimorphisms of the theta-transducer property: reading the "@Theta" text,
// the automaton of the theta image of a language, and mapping a word back
// (the last two as the library builds them).
// Tested by tests/requests/util_theta_test.cpp.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "codes/antimorphism.h"
#include "fa/fa.h"

namespace vandrel {

// An antimorphic permutation of symbols as the "@Theta" text gives it: both
// directions always present; its order is the forward symbols in line order,
// then the reverse-only ones.
using ThetaMap = orvex::Antimorphism;

// The antimorphism text does not have the "@Theta" form.
class ThetaFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Reads "@Theta" (any case), blanks, a line break, then lines of two
// one-character symbols separated by blanks. Throws ThetaFormatError.
ThetaMap parse_theta_str(std::string_view theta_str);

// A new NFA accepting every word of the language read backwards with each
// symbol replaced by its image; transitions on symbols the map does not know
// are dropped, empty-word transitions are kept (reversed).
std::shared_ptr<orvex::NFA> apply_theta_antimorphism(const std::shared_ptr<orvex::FA>& aut, const ThetaMap& theta);

// The word read backwards with each symbol replaced by its image (symbols
// the map does not know stay as they are); the empty word stays "@epsilon".
std::string reverse_theta_antimorphism(const std::string& word, const ThetaMap& theta);

}  // namespace vandrel
