"""vandrel.answer and every question of the Python surface against the
command-line program on the same request records."""

import pytest

import vandrel
from cases import CONSTRUCTION, MAXIMALITY, SATISFACTION
from conftest import cli_answer


def _requests():
    for prop, text in SATISFACTION:
        yield prop.request("satisfaction", vandrel.Language(text))
    for prop, text in MAXIMALITY:
        yield prop.request("maximality", vandrel.Language(text))
    for prop, n, length, size in CONSTRUCTION:
        yield prop.request("construction", n_int=n, l_int=length, s_int=size)
    # Refusals, and records that only a request file can hold.
    yield {"question": 2}
    yield {"question": 1, "property_type": 1, "fixed_type": 9, "automata_text": "a"}
    yield {"question": 1, "property_type": 1, "fixed_type": "PREFIX", "automata_text": "a+(b"}
    yield {"question": 1, "property_type": 1, "fixed_type": 1, "automata_text": "(a^3)*b  # three a"}
    yield {"question": 3, "property_type": 1, "fixed_type": 1, "n_int": 10**30, "l_int": 3, "s_int": 2}
    yield {"question": 4, "property_type": 1, "fixed_type": 1, "automata_text": "0+10", "epsilon": 2.0,
           "dirichletT": 2.001, "displacement": 1}
    yield {"question": "1", "property_type": 2, "transducer_text": "1*0*", "automata_text": "a+ab",
           "unknown": None, "time_limit": 30}


REQUESTS = list(_requests())


@pytest.mark.filterwarnings("ignore:the field")
@pytest.mark.parametrize("request_record", REQUESTS, ids=range(len(REQUESTS)))
def test_answer_is_the_command_lines(request_record, tmp_path):
    assert vandrel.answer(request_record) == cli_answer(request_record, tmp_path)


@pytest.mark.parametrize("prop,text", SATISFACTION, ids=lambda case: str(case))
def test_satisfaction_questions_read_the_record(prop, text):
    language = vandrel.Language(text)
    record = vandrel.answer(prop.request("satisfaction", language))
    satisfied = record["result"].startswith("YES")
    assert prop.satisfied_by(language) == satisfied
    witness = prop.violation(language)
    if satisfied:
        assert witness is None
    else:
        assert witness and witness.proof == record["proof"]
        assert len(witness.captions) == len(witness)
        for word in witness:
            assert word in language, (word, text)
            assert (word or "@epsilon") in record["proof"]


@pytest.mark.parametrize("prop,text", MAXIMALITY, ids=lambda case: str(case))
def test_maximality_questions_read_the_record(prop, text):
    language = vandrel.Language(text)
    record = vandrel.answer(prop.request("maximality", language))
    maximal = record["result"].startswith("YES")
    assert prop.is_maximal(language) == maximal
    if prop is vandrel.code:
        return  # the uniquely decodable answer names no word
    word = prop.addable_word(language)
    if maximal:
        assert word is None
    else:
        # The offered word is new and keeps the property.
        assert word is not None and word not in language
        assert prop.satisfied_by(language | vandrel.Language.from_words([word]))


@pytest.mark.parametrize("prop,n,length,size", CONSTRUCTION, ids=lambda case: str(case))
def test_construction_gives_the_records_words(prop, n, length, size):
    record = vandrel.answer(prop.request("construction", n_int=n, l_int=length, s_int=size))
    built = prop.construct(n, length, size)
    assert sorted(built) == sorted(record["result"].split())
    assert all(len(word) == length for word in built)
    assert prop.satisfied_by(built)


def test_approximate_maximality_offers_a_word_that_can_be_added():
    language = vandrel.Language("000+111")
    prop = vandrel.error_detecting(__import__("cases").ONE_SUBSTITUTION)
    for _ in range(3):
        word = prop.approx_addable_word(language, epsilon=0.1)
        if word is not None:
            assert prop.satisfied_by(language | vandrel.Language.from_words([word]))
    # The catalogue's starting values are the defaults.
    request = prop.request("approximate", language)
    assert "epsilon" not in request
    assert vandrel.answer({**request, "epsilon": 0.01, "dirichletT": 2.001, "displacement": 1})["result"]


@pytest.mark.filterwarnings("ignore:the field")
def test_request_fields_keep_their_values():
    record = vandrel.answer({"question": 1, "property_type": 1, "fixed_type": 1, "automata_text": "0+1",
                             "time_limit": 10**40, "epsilon": None, "flag": True, "ratio": 0.5})
    assert record == {"result": "YES, the language satisfies the property", "proof": "", "isSatisfied": True}


@pytest.mark.parametrize("request_record,message", [
    ({"question": [1]}, "The request field 'question' holds a list"),
    ({1: 1}, "field names"),
])
def test_request_values_a_record_cannot_hold(request_record, message):
    with pytest.raises(TypeError, match=message):
        vandrel.answer(request_record)


def test_answer_takes_a_dict():
    with pytest.raises(TypeError, match="dict"):
        vandrel.answer('{"question": 1}')


def test_unknown_fields_are_ignored_with_the_command_lines_warning():
    request = {"question": 1, "property_type": 1, "fixed_type": 1, "automata_text": "0", "colour": "red"}
    with pytest.warns(UserWarning, match='^the field "colour" is not a request field and is ignored.$'):
        assert vandrel.answer(request)["isSatisfied"] is True


def test_questions_are_named_by_the_command_lines_words():
    with pytest.raises(ValueError, match="'satisfaction'"):
        vandrel.prefix.request("satisfied")
