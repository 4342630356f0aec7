"""Figures of the Python package: the cost of one vandrel.answer call on a
small request (compare with BM_SmallPrefixSatisfactionRequest of
requests_bench, the same request through the library alone), the questions
of the surface, and Language.from_words on 10^5 words.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py
"""

import random
import statistics
import time

import vandrel

SMALL = {"question": 1, "property_type": 1, "fixed_type": 1, "automata_text": "0+10+110"}


def per_call(call, repeats=2000, rounds=5):
    """The best of `rounds` mean times per call, in microseconds."""
    means = []
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(repeats):
            call()
        means.append((time.perf_counter() - start) / repeats * 1e6)
    return min(means)


def once(call, rounds=5):
    """The median time of one call, in seconds."""
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    code = vandrel.Language("0+10+110")
    print(f"vandrel.answer, small request:        {per_call(lambda: vandrel.answer(SMALL)):8.1f} us/call")
    print(f"prefix.satisfied_by, same language:   {per_call(lambda: vandrel.prefix.satisfied_by(code)):8.1f} us/call")
    print(f"Language('0+10+110'):                 {per_call(lambda: vandrel.Language('0+10+110')):8.1f} us/call")
    print(f"'110' in language:                    {per_call(lambda: '110' in code, 20000):8.2f} us/call")

    rng = random.Random(1)
    words = ["".join(rng.choice("01") for _ in range(rng.randint(10, 20))) for _ in range(100_000)]
    seconds = once(lambda: vandrel.Language.from_words(words))
    language = vandrel.Language.from_words(words)
    print(f"Language.from_words, 10^5 words:      {seconds:8.3f} s ({language.states} states)")
    seconds = once(lambda: vandrel.prefix.satisfied_by(language))
    print(f"prefix.satisfied_by on them:          {seconds:8.3f} s")


if __name__ == "__main__":
    main()
