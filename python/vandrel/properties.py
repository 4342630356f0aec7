"""Code properties and the questions asked about them. Every question is a
request record built from the catalogue and answered by the same dispatcher
as the window and the command line, so the answers, refusals and texts are
theirs; a refusal becomes an exception carrying its sentence."""

from __future__ import annotations

import json
import warnings
from typing import Any, Optional

from . import _core
from .errors import Error, error_for
from .language import Language

__all__ = ["Property", "Witness", "answer", "fixed", "trajectory", "input_altering",
           "error_detecting", "error_correcting", "theta"]

_F = _core.FIELDS
_START = _core.STARTING_VALUES
_EPSILON = "@epsilon"


class Witness(tuple):
    """The words of an answer's witness (a tuple of str, "" the empty word),
    with the captions the window shows beside them and the answer's proof
    sentence. Pass it to Language.diagram(witness=...) to trace it."""

    captions: tuple[str, ...]
    proof: str

    def __new__(cls, pairs: list[tuple[str, str]], proof: str = ""):
        witness = super().__new__(cls, ("" if word == _EPSILON else word for word, _ in pairs))
        witness.captions = tuple(caption for _, caption in pairs)
        witness.proof = proof
        return witness

    def __reduce__(self):
        return (Witness, (list(zip(self, self.captions)), self.proof))


def answer(request: dict, *, time_limit: Optional[float] = None,
           memory_limit: Optional[int] = None) -> dict:
    """The result record of a request record, exactly as ``vandrel FILE.json``
    prints it for the same JSON object: ``{"result": ..., "proof": ...}`` or
    ``{"error_message": ...}``. Refusals are answers here, not exceptions.
    ``time_limit`` replaces the request's own; ``memory_limit`` (bytes)
    defaults to the command line's (half the machine's memory)."""
    if not isinstance(request, dict):
        raise TypeError(f"answer() takes a request record (dict), not {type(request).__name__}")
    record, _witnesses, unknown = _core.respond(request, time_limit, memory_limit)
    for name in unknown:
        # The command line's warning, as a Python warning.
        warnings.warn(f"the field {json.dumps(name)} is not a request field and is ignored.", stacklevel=2)
    return record


def _ask(request: dict, limits: dict) -> tuple[dict, list[tuple[str, str]]]:
    """The answer of a request, or the exception of its refusal."""
    record, witnesses, _unknown = _core.respond(request, limits.get("time_limit"), limits.get("memory_limit"))
    message = record.get(_F["error_message"])
    if message is not None:
        raise error_for(message)
    return record, witnesses


def _says_yes(record: dict) -> bool:
    """Whether the answer's sentence says yes ("YES, ..." or "Yes, ...")."""
    if record.get(_F["isSatisfied"]) is not None:
        return bool(record[_F["isSatisfied"]])
    return record[_F["result"]].upper().startswith("YES")


def _language_text(language: Language) -> str:
    if not isinstance(language, Language):
        raise TypeError(f"expected a vandrel.Language, not {type(language).__name__}")
    return language.request_text()


class Property:
    """A code property: one of the fixed ones (``vandrel.prefix``, ...), or
    one given by a trajectory, a transducer or a theta-transducer text.

    The questions take ``time_limit`` (seconds) and ``memory_limit`` (bytes)
    keywords; a refused question raises a vandrel.Error subclass whose text is
    the window's."""

    def __init__(self, kind: str, fields: dict[str, Any], name: str):
        self._kind = kind
        self._fields = dict(fields)
        self._name = name

    def __repr__(self) -> str:
        return f"<Property {self._name}>"

    def request(self, question: str, language: Optional[Language] = None, **fields: Any) -> dict:
        """The request record (a plain dict, as a JSON request file holds it)
        that asks ``question`` ("satisfaction", "maximality", "construction"
        or "approximate") about the language; ``fields`` adds or replaces
        fields. The questions below send exactly this."""
        if question not in _core.QUESTIONS:
            raise ValueError(f"question must be one of {', '.join(map(repr, _core.QUESTIONS))}, not {question!r}")
        record = {_F["question"]: _core.QUESTIONS[question],
                  _F["property_type"]: _core.PROPERTIES[self._kind]}
        record.update(self._fields)
        if language is not None:
            record[_F["automata_text"]] = _language_text(language)
        record.update(fields)
        return record

    # ------------------------------------------------------------ satisfaction
    def satisfied_by(self, language: Language, **limits: Any) -> bool:
        """Whether the language satisfies the property."""
        record, _ = _ask(self.request("satisfaction", language), limits)
        return _says_yes(record)

    def violation(self, language: Language, **limits: Any) -> Optional[Witness]:
        """The words showing that the language does not satisfy the property,
        or None when it does."""
        record, witnesses = _ask(self.request("satisfaction", language), limits)
        if _says_yes(record):
            return None
        return Witness(witnesses, record.get(_F["proof"], ""))

    # ------------------------------------------------------------ maximality
    def is_maximal(self, language: Language, **limits: Any) -> bool:
        """Whether no word can be added to the language without breaking the
        property. PropertyNotSatisfied when the language breaks it already."""
        record, _ = _ask(self.request("maximality", language), limits)
        return _says_yes(record)

    def addable_word(self, language: Language, **limits: Any) -> Optional[str]:
        """A word that can be added to the language keeping the property, or
        None when the language is maximal."""
        record, witnesses = _ask(self.request("maximality", language), limits)
        return _added_word(record, witnesses)

    def approx_addable_word(self, language: Language, epsilon: float = _START["epsilon"],
                            t: float = _START["dirichletT"], displacement: int = _START["displacement"],
                            **limits: Any) -> Optional[str]:
        """The randomized maximality test: a word that can be added, found by
        sampling words of Dirichlet(t, displacement) lengths, or None when the
        language is maximal up to the error bound ``epsilon``."""
        request = self.request("approximate", language, **{
            _F["epsilon"]: epsilon, _F["dirichletT"]: t, _F["displacement"]: displacement})
        record, witnesses = _ask(request, limits)
        return _added_word(record, witnesses)

    # ------------------------------------------------------------ construction
    def construct(self, n: int, length: int, alphabet_size: int, **limits: Any) -> Language:
        """A language of up to ``n`` words of ``length`` symbols over the digits
        0 .. alphabet_size-1 that satisfies the property."""
        request = self.request("construction", **{
            _F["n_int"]: n, _F["l_int"]: length, _F["s_int"]: alphabet_size})
        record, _ = _ask(request, limits)
        return Language.from_words(record[_F["result"]].splitlines())


def _added_word(record: dict, witnesses: list[tuple[str, str]]) -> Optional[str]:
    if _says_yes(record):
        return None
    if not witnesses:
        raise Error(f"{record[_F['result']]} The answer names no word that can be added.")
    word = witnesses[0][0]
    return "" if word == _EPSILON else word


def fixed(word: str) -> Property:
    """A fixed property by its command-line word: "prefix", "suffix", "bifix",
    "infix", "outfix", "code" (uniquely decodable) or "hypercode"."""
    number, _caption = _core.FIXED_KINDS[word]
    return Property("fixed", {_F["fixed_type"]: number}, word)


def trajectory(text: str) -> Property:
    """The property of a trajectory expression over {0, 1} (such as "1*0*"),
    or of an input-altering transducer given as an Orvex text."""
    return Property("trajectory", {_F["transducer_text"]: text}, f"trajectory {text!r}")


def input_altering(text: str) -> Property:
    """The property of an input-altering transducer (Orvex text) or trajectory."""
    return Property("trajectory", {_F["transducer_text"]: text}, "input-altering")


def error_detecting(text: str) -> Property:
    """Error detection for the channel of an input-preserving transducer."""
    return Property("detection", {_F["transducer_text"]: text}, "error-detecting")


def error_correcting(text: str) -> Property:
    """Error correction for the channel of an input-preserving transducer."""
    return Property("correction", {_F["transducer_text"]: text}, "error-correcting")


def theta(text: str, antimorphism: str) -> Property:
    """The theta-transducer property of a transducer or trajectory text and an
    antimorphic permutation ("@Theta\\n0 1\\n1 0\\n..."). Only satisfaction
    is offered for it."""
    return Property("theta", {_F["transducer_text"]: text, _F["theta_text"]: antimorphism}, "theta")
