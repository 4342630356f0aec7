"""vandrel.Language: a regular language read as the window reads it, with
its words, its Boolean operations and its diagram."""

from __future__ import annotations

from typing import Iterable, Iterator, Optional, Sequence, Union

from . import _core

__all__ = ["Language", "Diagram", "Word"]

#: A word: a str (each character one symbol; "" is the empty word) or a
#: sequence of symbols, for alphabets whose symbols have several characters.
Word = Union[str, Sequence[str]]

# The text the library writes for the empty word.
_EPSILON = "@epsilon"

# How many words a repr names before it only counts them.
_REPR_WORDS = 5


class Diagram:
    """A drawing of a language's automaton (Graphviz), shown by Jupyter.

    ``svg`` is the picture, ``dot`` its Graphviz text; both are empty when
    the automaton is too large to draw, and ``message`` says so."""

    def __init__(self, core: _core.Automaton, traced: Sequence[tuple[str, str]]):
        self._core = core
        self._traced = list(traced)
        self.dot, self.message = core.diagram_dot(self._traced)
        self._svg: Optional[str] = None

    @property
    def svg(self) -> str:
        if self._svg is None:
            self._svg = self._core.diagram_svg(self._traced)[0] if self.dot else ""
        return self._svg

    def _repr_svg_(self) -> Optional[str]:
        return self.svg or None

    def __repr__(self) -> str:
        return f"<Diagram: {self.message}>" if self.message else "<Diagram>"


class Language:
    """A regular language.

    ``Language(text)`` reads what the window's automaton area reads: an Orvex
    automaton text, a Grail form or a regular expression (``"0+10+110"``,
    ``"(ab)*"``), with ``^`` powers and ``#`` comments. Words are str, one
    symbol per character, ``""`` the empty word.

    Operators: ``a | b`` union, ``a & b`` intersection, ``a - b``
    difference, each over the union of both alphabets; ``~a`` the complement
    relative to the words over ``a.alphabet`` (only the symbols the language
    knows). ``word in a`` tests membership, ``len(a)`` counts the words of a
    finite language.

    Every method that may take long accepts ``time_limit`` (seconds) and
    ``memory_limit`` (bytes), runs without holding the GIL and stops on
    Ctrl+C.
    """

    __slots__ = ("_core",)

    def __init__(self, text: str, *, time_limit: Optional[float] = None,
                 memory_limit: Optional[int] = None):
        if not isinstance(text, str):
            raise TypeError(f"Language() takes the text of a language (str), not {type(text).__name__}")
        self._core = _core.Automaton.read(text, time_limit, memory_limit)

    @classmethod
    def _of(cls, core: _core.Automaton) -> "Language":
        language = cls.__new__(cls)
        language._core = core
        return language

    @classmethod
    def from_words(cls, words: Iterable[Word], *, time_limit: Optional[float] = None,
                   memory_limit: Optional[int] = None) -> "Language":
        """The finite language of the words (its minimal automaton)."""
        return cls._of(_core.Automaton.of_words(words, time_limit, memory_limit))

    # ------------------------------------------------------------ words
    def accepts(self, word: Word) -> bool:
        """Whether the word belongs to the language."""
        return self._core.accepts(word)

    def __contains__(self, word: Word) -> bool:
        return self._core.accepts(word)

    def words(self, max_length: Optional[int] = None, *, time_limit: Optional[float] = None,
              memory_limit: Optional[int] = None) -> list[str]:
        """The words of at most ``max_length`` symbols, shortest first, then in
        symbol order. Without ``max_length``, every word of a finite language
        (ValueError for an infinite one)."""
        if max_length is None:
            if self.count(time_limit=time_limit, memory_limit=memory_limit) is None:
                raise ValueError("The language is infinite: give words() a max_length.")
            max_length = self._core.state_count
        if max_length < 0:
            raise ValueError("max_length must not be negative.")
        return self._core.words(max_length, time_limit, memory_limit)

    def count(self, *, time_limit: Optional[float] = None,
              memory_limit: Optional[int] = None) -> Optional[int]:
        """The number of words, or None when the language is infinite."""
        return self._core.count(time_limit, memory_limit)

    def is_finite(self, *, time_limit: Optional[float] = None, memory_limit: Optional[int] = None) -> bool:
        return self.count(time_limit=time_limit, memory_limit=memory_limit) is not None

    def __len__(self) -> int:
        words = self._core.count(None, None)
        if words is None:
            raise TypeError("An infinite language has no len(); use words(max_length) or count().")
        return words

    def __iter__(self) -> Iterator[str]:
        """The words of a finite language, shortest first (TypeError when infinite)."""
        if self._core.count(None, None) is None:
            raise TypeError("An infinite language cannot be iterated; use words(max_length).")
        return iter(self.words())

    def __bool__(self) -> bool:
        """Whether the language has any word."""
        return self._core.count(None, None) != 0

    # ------------------------------------------------------------ operations
    def union(self, other: "Language", **limits) -> "Language":
        return Language._of(self._core.unite(_language(other)._core, **limits))

    def intersection(self, other: "Language", **limits) -> "Language":
        return Language._of(self._core.intersect(_language(other)._core, **limits))

    def difference(self, other: "Language", **limits) -> "Language":
        return Language._of(self._core.subtract(_language(other)._core, **limits))

    def complement(self, **limits) -> "Language":
        """The words over this language's alphabet that it does not hold."""
        return Language._of(self._core.complement(**limits))

    def minimal(self, **limits) -> "Language":
        """The same language given by its minimal (complete) DFA."""
        return Language._of(self._core.minimal(**limits))

    def __or__(self, other: "Language") -> "Language":
        return self.union(other) if isinstance(other, Language) else NotImplemented

    def __and__(self, other: "Language") -> "Language":
        return self.intersection(other) if isinstance(other, Language) else NotImplemented

    def __sub__(self, other: "Language") -> "Language":
        return self.difference(other) if isinstance(other, Language) else NotImplemented

    def __invert__(self) -> "Language":
        return self.complement()

    # ------------------------------------------------------------ texts
    @property
    def alphabet(self) -> frozenset[str]:
        return frozenset(self._core.alphabet)

    @property
    def states(self) -> int:
        """The number of states of the automaton that holds the language."""
        return self._core.state_count

    def to_text(self) -> str:
        """The Orvex text of the language's automaton (what Language() reads back)."""
        return self._core.orvex_text()

    def request_text(self) -> str:
        """The text a request carries for this language: the text it was read
        from, or the Orvex text of its automaton."""
        return self._core.request_text()

    def __reduce__(self):
        # Pickled as its text (for Dask and multiprocessing), read back on arrival.
        return (Language, (self.request_text(),))

    def __repr__(self) -> str:
        count = self._core.count(None, None)
        if count is None:
            size = "infinite"
        elif count <= _REPR_WORDS:
            size = "{" + ", ".join(repr(word) for word in self._core.words(self._core.state_count, None, None)) + "}"
        else:
            size = f"{count} words"
        alphabet = "{" + ", ".join(sorted(self._core.alphabet)) + "}"
        return f"<Language: {size}, {self._core.state_count} states, alphabet {alphabet}>"

    # ------------------------------------------------------------ drawing
    def diagram(self, witness: Union[None, Word, Iterable[str]] = None) -> Diagram:
        """The automaton's diagram, with the witness words traced on it: a
        word, a list of words, or what a property's violation() or
        addable_word() gave."""
        return Diagram(self._core, _traced(witness))

    def _repr_svg_(self) -> Optional[str]:
        return self.diagram()._repr_svg_()


def _language(value: object) -> Language:
    if isinstance(value, Language):
        return value
    raise TypeError(f"expected a vandrel.Language, not {type(value).__name__}")


def _traced(witness: object) -> list[tuple[str, str]]:
    """(word, caption) pairs for the diagram."""
    if witness is None:
        return []
    captions = getattr(witness, "captions", None)
    if isinstance(witness, str):
        words = [witness]
    else:
        words = list(witness)
    if captions is None or len(captions) != len(words):
        captions = [repr(word) for word in words]
    return [(word, caption) for word, caption in zip(words, captions)]
