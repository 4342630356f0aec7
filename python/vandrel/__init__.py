"""Vandrel: decide code properties of regular languages.

    >>> import vandrel
    >>> code = vandrel.Language("0+10+110")
    >>> vandrel.prefix.satisfied_by(code)
    True
    >>> vandrel.prefix.addable_word(code)
    '111'

``vandrel.answer(request)`` answers a request record (a dict, as a JSON
request file holds it) exactly as the command-line program does.
"""

from .errors import Error, FormatError, MemoryLimitExceeded, PropertyNotSatisfied, TimeLimitExceeded
from .language import Diagram, Language, Word
from .properties import (Property, Witness, answer, error_correcting, error_detecting, fixed,
                         input_altering, theta, trajectory)

prefix = fixed("prefix")
suffix = fixed("suffix")
bifix = fixed("bifix")
infix = fixed("infix")
outfix = fixed("outfix")
hypercode = fixed("hypercode")
#: Uniquely decodable codes.
code = fixed("code")

__all__ = ["Error", "FormatError", "MemoryLimitExceeded", "PropertyNotSatisfied", "TimeLimitExceeded",
           "Diagram", "Language", "Word", "Property", "Witness", "answer", "error_correcting",
           "error_detecting", "fixed", "input_altering", "theta", "trajectory",
           "prefix", "suffix", "bifix", "infix", "outfix", "hypercode", "code"]
