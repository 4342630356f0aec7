// Live validation of the text areas. The patterns run on PCRE2, compiled to
// machine code when the JIT is available, over the text's UTF-16 code units.
// They are compiled anchored, so a match starts at the start of the text, as
// it must for the Grail pattern's second, unanchored alternative too; "$"
// keeps PCRE2's meaning, end of text or before a final line break. PCRE2 is
// used directly because anchoring at match time (all QRegularExpression
// offers) bypasses the JIT, and the interpreter then takes seconds on a loaded
// automaton of a megabyte, while validation runs on every keystroke. The
// match, heap and stack limits bound any pathological text; a match given up
// counts as none.
// Tested by tests/app/validation_test.cpp.
#include "app/validation.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QHash>
#include <QRegularExpression>
#include <memory>

namespace vandrel::gui {

namespace {

// The bounds of one match are the web server's too, so both give up alike.
using text_forms::kJitStackBytes;
using text_forms::kHeapLimitKiB;
using text_forms::kMatchLimit;

struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using Code = std::shared_ptr<pcre2_code>;

// The compiled pattern, or null when it does not compile. Without UTF mode
// letters fold in ASCII only, which is all the ASCII patterns need.
Code compiled(const QString& pattern) {
  thread_local QHash<QString, Code> cache;
  auto it = cache.find(pattern);
  if (it != cache.end()) return *it;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                                   PCRE2_CASELESS | PCRE2_ANCHORED, &errorCode, &errorOffset, nullptr);
  if (code != nullptr) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without JIT, the interpreter serves
  return *cache.insert(pattern, Code(code, CodeDeleter()));
}

struct MatchDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
  void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

// The JIT machine's stack: it grows as needed, up to a bound (each repetition
// of a group may need a frame, so a long text needs a deep stack).
pcre2_jit_stack* jitStack() {
  thread_local std::unique_ptr<pcre2_jit_stack, MatchDeleter> stack(
      pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr));
  return stack.get();
}

}  // namespace

QString removeCommentsForValidation(const QString& text) {
  static const QRegularExpression commentLine(QStringLiteral("\n#[^\n]+\n"));
  static const QRegularExpression remark(QStringLiteral("#[^\n]*"));
  QString cleaned = text;
  cleaned.remove(QChar('\r'));
  cleaned.replace(commentLine, QStringLiteral("\n"));
  cleaned.remove(remark);
  return cleaned.trimmed();
}

bool matchesAtStart(const QString& pattern, const QString& text) {
  const Code code = compiled(pattern);
  if (!code) return false;
  std::unique_ptr<pcre2_match_data, MatchDeleter> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
  std::unique_ptr<pcre2_match_context, MatchDeleter> context(pcre2_match_context_create(nullptr));
  if (!data || !context) return false;
  pcre2_set_match_limit(context.get(), kMatchLimit);
  pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
  if (pcre2_jit_stack* stack = jitStack()) pcre2_jit_stack_assign(context.get(), nullptr, stack);
  const int result = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.utf16()), PCRE2_SIZE(text.size()), 0,
                                 0, data.get(), context.get());
  return result >= 0;
}
TextLook validateText(const QString& text, const QStringList& patterns) {
  if (text == BAD_FILE_ERROR) return TextLook::Bad;
  const QString cleaned = removeCommentsForValidation(text);
  for (const QString& pattern : patterns) {
    if (matchesAtStart(pattern, cleaned)) return TextLook::Valid;
  }
  return TextLook::Plain;
}

}  // namespace vandrel::gui
