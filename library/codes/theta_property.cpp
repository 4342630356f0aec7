// The theta image of the language is built once; the transducer's input is
// then restricted to the language and its output to that image, and any
// surviving pair is a witness. Its output lies in theta(L) and is mapped back
// to the word of L it is the image of.
#include "codes/theta_property.h"

#include "decide/searches.h"

namespace orvex {

WitnessPair thetaViolationW(const IPTProp& property, const std::shared_ptr<FA>& language, const Antimorphism& theta) {
  const std::shared_ptr<SFT> transducer = property.standardAut();
  const std::shared_ptr<FA> image = antimorphicImage(language, theta);
  const WitnessPair related = decide::relatedPairW(*transducer, *language, *image);
  if (related.none()) return related;
  return WitnessPair{related.input, antimorphicImageOfWord(related.output.value_or(Epsilon), theta)};
}

}  // namespace orvex
