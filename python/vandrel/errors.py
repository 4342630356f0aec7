"""The exceptions of vandrel. Each carries, as its text, the sentence the
window and the command line show for the same failure."""

from __future__ import annotations

__all__ = ["Error", "FormatError", "PropertyNotSatisfied", "TimeLimitExceeded",
           "MemoryLimitExceeded", "error_for"]


class Error(Exception):
    """Base class of every failure vandrel reports."""


class FormatError(Error, ValueError):
    """The input was refused: a text that cannot be read, or numbers and
    choices the question does not take. The message says which."""


class PropertyNotSatisfied(Error):
    """A maximality question about a language that does not satisfy the
    property in the first place."""


class TimeLimitExceeded(Error, TimeoutError):
    """The computation ran past its time limit and was stopped."""


class MemoryLimitExceeded(Error, MemoryError):
    """The computation needed more memory than its limit allowed."""


_BY_TEXT = {
    "The function timed out.": TimeLimitExceeded,
    "There is not enough memory to answer this request.": MemoryLimitExceeded,
    "ERROR: The language does not satisfy the property.": PropertyNotSatisfied,
    "ERROR: The language does not satisfy the code property.": PropertyNotSatisfied,
}


def error_for(message: str) -> Error:
    """The exception for a refusal sentence of the request layer."""
    return _BY_TEXT.get(message, FormatError)(message)
