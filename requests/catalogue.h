// The catalogue of what a request can ask: the questions, the property kinds
// and the fixed kinds, each with the number a request record carries, the
// word the command line takes, the caption the window shows and the panels it
// needs; which property kinds each question offers; and the starting values
// of the window's number fields and time limit. Every front end (window,
// command line, web page, Python package) and the handlers read these tables,
// so a new entry is added here once.
// Tested by tests/requests/catalogue_test.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vandrel::catalogue {

enum class Question : std::int64_t {
  None = 0,
  Satisfaction = 1,
  Maximality = 2,
  Construction = 3,
  ApproximateMaximality = 4,
};

enum class Property : std::int64_t {
  None = 0,
  Fixed = 1,
  InputAltering = 2,  // a trajectory or an input-altering transducer
  ErrorDetection = 3,
  ErrorCorrection = 4,
  Theta = 5,
};

enum class Fixed : std::int64_t {
  Prefix = 1,
  Suffix = 2,
  Bifix = 3,
  Infix = 4,
  Outfix = 5,
  Code = 6,  // uniquely decodable
  Hypercode = 7,
};

// The input panels of the window's Home page (and of any page like it).
enum Panel : unsigned {
  kNoPanel = 0,
  kAutomatonPanel = 1u << 0,
  kConstructionPanel = 1u << 1,
  kApproximationPanel = 1u << 2,
  kFixedTypePanel = 1u << 3,
  kTransducerPanel = 1u << 4,
  kThetaPanel = 1u << 5,
};

struct QuestionEntry {
  Question question;
  std::string_view word;     // command-line word, lower case
  std::string_view caption;  // the window's drop-down entry
  unsigned panels;           // the panels the question needs, whatever the property
  Property lastProperty;     // the question offers the property kinds 1 to this one
};

struct PropertyEntry {
  Property property;
  std::string_view word;     // command-line word, lower case
  std::string_view caption;  // the window's drop-down entry
  unsigned panels;           // the panels the property needs
};

struct FixedEntry {
  Fixed fixed;
  std::string_view word;     // command-line word, lower case
  std::string_view caption;  // the window's drop-down entry
  std::string_view name;     // the name a request may give instead of the number
};

// The drop-down lists' first entry, which chooses nothing.
inline constexpr std::string_view kNothingChosenCaption = "-Please Select-";

inline constexpr QuestionEntry kQuestions[] = {
    {Question::Satisfaction, "satisfaction", "Satisfaction", kAutomatonPanel, Property::Theta},
    {Question::Maximality, "maximality", "Maximality", kAutomatonPanel, Property::ErrorCorrection},
    {Question::Construction, "construction", "Construction", kConstructionPanel, Property::ErrorDetection},
    {Question::ApproximateMaximality, "approximate", "Approximate Maximality",
     kAutomatonPanel | kApproximationPanel, Property::ErrorCorrection},
};

inline constexpr PropertyEntry kProperties[] = {
    {Property::Fixed, "fixed", "Fixed (UD Code, Prefix Code, Suffix Code...)", kFixedTypePanel},
    {Property::InputAltering, "trajectory", "Trajectory or Input-Altering Transducer", kTransducerPanel},
    {Property::ErrorDetection, "detection", "Error-Detection via Input-Preserving Transducer", kTransducerPanel},
    {Property::ErrorCorrection, "correction", "Error-Correction via Input-Preserving Transducer", kTransducerPanel},
    {Property::Theta, "theta", "Theta-Transducer Property via Transducer and Antimorphic Permutation",
     kTransducerPanel | kThetaPanel},
};

inline constexpr FixedEntry kFixedKinds[] = {
    {Fixed::Prefix, "prefix", "Prefix", "PREFIX"},  {Fixed::Suffix, "suffix", "Suffix", "SUFFIX"},
    {Fixed::Bifix, "bifix", "Bifix", "BIFIX"},      {Fixed::Infix, "infix", "Infix", "INFIX"},
    {Fixed::Outfix, "outfix", "Outfix", "OUTFIX"},  {Fixed::Code, "code", "Code", "CODE"},
    {Fixed::Hypercode, "hypercode", "HyperCode", "HYPERCODE"},
};

// The values the window's fields hold before the user touches them; a
// command-line request starts from the same.
struct StartingValues {
  double epsilon = 0.01;
  double dirichletT = 2.001;
  std::int64_t displacement = 1;
  Fixed fixed = Fixed::Prefix;
  double timeLimitSeconds = 60;
};
inline constexpr StartingValues kStartingValues{};

constexpr std::int64_t number(Question q) { return static_cast<std::int64_t>(q); }
constexpr std::int64_t number(Property p) { return static_cast<std::int64_t>(p); }
constexpr std::int64_t number(Fixed f) { return static_cast<std::int64_t>(f); }

// The entry of a request number; nullopt for 0 and numbers no entry has.
std::optional<Question> questionOf(std::optional<std::int64_t> number);
std::optional<Property> propertyOf(std::optional<std::int64_t> number);
std::optional<Fixed> fixedOf(std::optional<std::int64_t> number);

const QuestionEntry& entryOf(Question question);
const PropertyEntry& entryOf(Property property);
const FixedEntry& entryOf(Fixed fixed);

// Whether the question offers the property kind.
bool offers(Question question, Property property);

// The panels a page shows for the choice; None on either side adds nothing.
unsigned panelsFor(Question question, Property property);

// Whether the question's answer is about a given language (its panels hold
// the automaton).
bool asksAboutALanguage(Question question);

}  // namespace vandrel::catalogue
