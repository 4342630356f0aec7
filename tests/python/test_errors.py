"""Refusals become exceptions of the right class carrying the request
layer's own sentence, the one vandrel.answer gives for the same request."""

import pytest

import vandrel
from cases import ONE_SUBSTITUTION, WATSON_CRICK, ANTIMORPHISM

SOME = vandrel.Language("0+10")

# (call, exception class, request it sends): the text of the exception is
# the error_message of the request's answer.
CASES = [
    (lambda: vandrel.prefix.is_maximal(vandrel.Language("0+01")), vandrel.PropertyNotSatisfied,
     vandrel.prefix.request("maximality", vandrel.Language("0+01"))),
    (lambda: vandrel.code.is_maximal(vandrel.Language("0+01+10")), vandrel.PropertyNotSatisfied,
     vandrel.code.request("maximality", vandrel.Language("0+01+10"))),
    (lambda: vandrel.prefix.approx_addable_word(SOME, epsilon=2), vandrel.FormatError,
     vandrel.prefix.request("approximate", SOME, epsilon=2, dirichletT=2.001, displacement=1)),
    (lambda: vandrel.prefix.approx_addable_word(SOME, t=1), vandrel.FormatError,
     vandrel.prefix.request("approximate", SOME, epsilon=0.01, dirichletT=1, displacement=1)),
    (lambda: vandrel.code.approx_addable_word(SOME), vandrel.FormatError,
     vandrel.code.request("approximate", SOME, epsilon=0.01, dirichletT=2.001, displacement=1)),
    (lambda: vandrel.prefix.construct(3, 2, 1), vandrel.FormatError,
     vandrel.prefix.request("construction", n_int=3, l_int=2, s_int=1)),
    (lambda: vandrel.theta(WATSON_CRICK, ANTIMORPHISM).is_maximal(vandrel.Language("ac")), vandrel.FormatError,
     vandrel.theta(WATSON_CRICK, ANTIMORPHISM).request("maximality", vandrel.Language("ac"))),
    (lambda: vandrel.theta(WATSON_CRICK, "@Theta\na\n").satisfied_by(vandrel.Language("ac")), vandrel.FormatError,
     vandrel.theta(WATSON_CRICK, "@Theta\na\n").request("satisfaction", vandrel.Language("ac"))),
    (lambda: vandrel.error_detecting("1*0*").satisfied_by(SOME), vandrel.FormatError,
     vandrel.error_detecting("1*0*").request("satisfaction", SOME)),
    (lambda: vandrel.error_detecting(ONE_SUBSTITUTION).satisfied_by(vandrel.Language("ab")), vandrel.FormatError,
     vandrel.error_detecting(ONE_SUBSTITUTION).request("satisfaction", vandrel.Language("ab"))),
]


@pytest.mark.parametrize("call,error,request_record", CASES, ids=range(len(CASES)))
def test_refusals_raise_with_the_answers_text(call, error, request_record):
    expected = vandrel.answer(request_record)["error_message"]
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value) == expected
    assert isinstance(raised.value, vandrel.Error)


@pytest.mark.parametrize("text,message", [
    ("", "Please provide an automaton file."),
    ("a+(b", "The automaton or regular expression appears to be invalid."),
    ("a^", "Could not find the number of repititions."),
    ("@DFA 1\n0 a 1\n0 a 0\n", "This should be an NFA, not a DFA"),
    ("@NFA 1 * 0\n0 a 1\n@NFA 1 * 0\n0 b 1\n", "Only one automaton may be inputted at a time."),
])
def test_unreadable_languages(text, message):
    with pytest.raises(vandrel.FormatError) as raised:
        vandrel.Language(text)
    assert str(raised.value) == message
    assert isinstance(raised.value, ValueError)
    request = vandrel.prefix.request("satisfaction")
    request["automata_text"] = text
    assert vandrel.answer(request)["error_message"] == message


def test_languages_read_what_the_window_reads():
    grail = "(START) |- 0\n0 a 1\n1 b 1\n1 -| (FINAL)\n"
    commented = "# a comment line\n(ab)^2 # two copies\n"
    assert vandrel.Language(grail).words(3) == ["a", "ab", "abb"]
    assert vandrel.Language(commented).words(4) == ["abab"]
    assert vandrel.Language("@NFA 1 * 0\n0 a 1\n").words(2) == ["a"]


def test_limits_must_be_positive():
    with pytest.raises(ValueError, match="time_limit"):
        vandrel.prefix.satisfied_by(SOME, time_limit=0)
    with pytest.raises(ValueError, match="memory_limit"):
        SOME.minimal(memory_limit=0)


def test_exception_classes():
    assert issubclass(vandrel.TimeLimitExceeded, TimeoutError)
    assert issubclass(vandrel.MemoryLimitExceeded, MemoryError)
    for error in (vandrel.FormatError, vandrel.PropertyNotSatisfied, vandrel.TimeLimitExceeded,
                  vandrel.MemoryLimitExceeded):
        assert issubclass(error, vandrel.Error)
