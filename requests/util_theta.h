// Antimorphisms of the theta-transducer property: reading the "@Theta" text,
// the automaton of the theta image of a language, and mapping a word back.
// Tested by tests/requests/util_theta_test.cpp.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fa/fa.h"

namespace vandrel {

// An antimorphic permutation of symbols, both directions always present.
struct ThetaMap {
  std::vector<std::string> order;            // forward symbols in line order, then reverse-only ones
  std::map<std::string, std::string> image;  // symbol -> its image
  bool operator==(const ThetaMap&) const = default;
};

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

// The same language, built the quick way when it can be: for a finite
// language given deterministically, whose symbols all have distinct images
// and whose words hold a few symbols per transition at most, the minimal
// automaton of the words' images, gathered as a word list; otherwise
// apply_theta_antimorphism.
std::shared_ptr<orvex::FA> theta_image(const std::shared_ptr<orvex::FA>& aut, const ThetaMap& theta);

// The word read backwards with each symbol replaced by its image (symbols
// the map does not know stay as they are); the empty word stays "@epsilon".
std::string reverse_theta_antimorphism(const std::string& word, const ThetaMap& theta);

}  // namespace vandrel
