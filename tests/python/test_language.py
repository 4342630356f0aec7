"""vandrel.Language: reading, words, operators and drawing, against a
brute-force oracle (Python's own regular expressions over all short words)."""

import itertools
import random
import re

import pytest

import vandrel

# Expressions in the window's syntax that Python's re also reads once "+"
# becomes "|".
EXPRESSIONS = ["0+10+110", "(01)*", "0*1", "1(0+1)*", "00+1+@epsilon", "(0+1)(0+1)", "a+ab+b*", "(ab+b)a*"]
MAX_LENGTH = 5


def oracle(expression):
    pattern = re.compile(expression.replace("+", "|").replace("@epsilon", ""))
    return lambda word: pattern.fullmatch(word) is not None


def all_words(alphabet, max_length=MAX_LENGTH):
    for length in range(max_length + 1):
        for letters in itertools.product(sorted(alphabet), repeat=length):
            yield "".join(letters)


def brute_words(expression, alphabet, max_length=MAX_LENGTH):
    member = oracle(expression)
    return [word for word in all_words(alphabet, max_length) if member(word)]


@pytest.mark.parametrize("expression", EXPRESSIONS)
def test_words_and_membership_match_the_oracle(expression):
    language = vandrel.Language(expression)
    expected = brute_words(expression, language.alphabet)
    assert language.words(MAX_LENGTH) == expected  # shortest first, then in symbol order
    member = oracle(expression)
    for word in all_words(language.alphabet):
        assert (word in language) == member(word) == language.accepts(word)
        assert language.accepts(list(word)) == member(word)


@pytest.mark.parametrize("left,right", list(itertools.combinations(EXPRESSIONS, 2)))
def test_operators_match_the_oracle(left, right):
    a, b = vandrel.Language(left), vandrel.Language(right)
    in_a, in_b = oracle(left), oracle(right)
    alphabet = a.alphabet | b.alphabet
    results = {"|": a | b, "&": a & b, "-": a - b, "~": ~a}
    for result in results.values():
        assert result.alphabet >= (a.alphabet if result is results["~"] else alphabet)
    for word in all_words(alphabet, 4):
        assert (word in results["|"]) == (in_a(word) or in_b(word)), word
        assert (word in results["&"]) == (in_a(word) and in_b(word)), word
        assert (word in results["-"]) == (in_a(word) and not in_b(word)), word
        over_a = set(word) <= a.alphabet
        assert (word in results["~"]) == (over_a and not in_a(word)), word


@pytest.mark.parametrize("expression", EXPRESSIONS)
def test_minimal_and_text_keep_the_language(expression):
    language = vandrel.Language(expression)
    expected = language.words(MAX_LENGTH)
    minimal = language.minimal()
    assert minimal.words(MAX_LENGTH) == expected
    assert minimal.minimal().states == minimal.states
    assert vandrel.Language(language.to_text()).words(MAX_LENGTH) == expected
    assert vandrel.Language(minimal.to_text()).words(MAX_LENGTH) == expected


def test_finite_languages_count_and_iterate():
    rng = random.Random(7)
    words = {"".join(rng.choice("abc") for _ in range(rng.randrange(0, 9))) for _ in range(300)}
    language = vandrel.Language.from_words(words)
    assert len(language) == len(words) == language.count()
    assert sorted(language) == sorted(words)
    assert language.words() == sorted(words, key=lambda word: (len(word), word))
    assert language.is_finite() and bool(language)
    assert "" in language if "" in words else "" not in language


def test_from_words_takes_symbols_of_several_characters():
    language = vandrel.Language.from_words([["ab", "c"], ["c"], "ü", "@epsilon"])
    assert language.alphabet == {"ab", "c", "ü"}
    assert ["ab", "c"] in language and ["c"] in language and "ü" in language and "" in language
    assert ["ab"] not in language
    assert len(language) == 4


def test_infinite_and_empty_languages():
    infinite = vandrel.Language("(01)*")
    assert infinite.count() is None and not infinite.is_finite()
    with pytest.raises(TypeError, match="infinite"):
        len(infinite)
    with pytest.raises(TypeError, match="infinite"):
        iter(infinite)
    with pytest.raises(ValueError, match="max_length"):
        infinite.words()
    empty = vandrel.Language("0") - vandrel.Language("0")
    assert len(empty) == 0 and not empty and empty.words(3) == []
    assert vandrel.Language(empty.to_text()).count() == 0
    assert vandrel.Language.from_words([]).count() == 0


def test_counts_beyond_a_machine_word():
    huge = vandrel.Language("(0+1)^70")
    with pytest.raises(OverflowError):
        huge.count()


@pytest.mark.parametrize("text,shown", [
    ("0+10+110", "<Language: {'0', '10', '110'}, "),
    ("(0+1)^3", "<Language: 8 words, "),
    ("(01)*", "<Language: infinite, "),
])
def test_repr_says_what_the_language_is(text, shown):
    shown_text = repr(vandrel.Language(text))
    assert shown_text.startswith(shown)
    assert shown_text.endswith("alphabet {0, 1}>")


def test_diagram_traces_a_witness():
    language = vandrel.Language("0+01")
    witness = vandrel.prefix.violation(language)
    diagram = language.diagram(witness=witness)
    for caption in witness.captions:
        assert caption in diagram.dot
    assert diagram.svg.lstrip().startswith("<") and "<svg" in diagram.svg
    assert "<svg" in language._repr_svg_()
    assert "'01'" in language.diagram("01").dot


def test_a_large_automaton_is_not_drawn():
    rng = random.Random(3)
    language = vandrel.Language.from_words("".join(rng.choice("01") for _ in range(20)) for _ in range(2000))
    assert language.states > 300
    diagram = language.diagram()
    assert diagram.svg == "" and diagram._repr_svg_() is None and diagram.message


def test_language_takes_a_text():
    with pytest.raises(TypeError, match="str"):
        vandrel.Language(3)
    with pytest.raises(TypeError, match="Language"):
        vandrel.Language("0").union("1")


def test_the_packages_examples():
    import doctest
    assert doctest.testmod(vandrel).failed == 0


def test_languages_and_witnesses_pickle():
    import pickle
    for language in (vandrel.Language("0+01"), vandrel.Language.from_words(["a", "ba"]) | vandrel.Language("c*")):
        again = pickle.loads(pickle.dumps(language))
        assert again.words(4) == language.words(4) and again.alphabet == language.alphabet
    witness = vandrel.prefix.violation(vandrel.Language("0+01"))
    again = pickle.loads(pickle.dumps(witness))
    assert again == witness and again.captions == witness.captions and again.proof == witness.proof
