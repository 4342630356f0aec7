"""How often is a random set of N binary words (lengths 1 to L) a prefix
code, and how often a maximal one? One maximality request per sample, all
answered by vandrel.answer on a Dask cluster.

    python3 prefix_code_study.py                      # a LocalCluster on this machine
    python3 prefix_code_study.py --scheduler HOST:8786  # machines running `dask worker HOST:8786`
"""

from __future__ import annotations

import argparse
import collections
import random

import vandrel


def random_words(rng: random.Random, n: int, max_length: int) -> list[str]:
    """N distinct binary words of 1 to max_length symbols (N must fit)."""
    words: set[str] = set()
    while len(words) < n:
        length = rng.randint(1, max_length)
        words.add("".join(rng.choice("01") for _ in range(length)))
    return sorted(words)


def study_requests(sizes: list[int], max_length: int, samples: int, seed: int = 1) -> list[dict]:
    """One prefix-maximality request record (a plain dict) per sample."""
    rng = random.Random(seed)
    return [vandrel.prefix.request("maximality", automata_text="+".join(random_words(rng, n, max_length)))
            for n in sizes for _ in range(samples)]


def answer_all(client, requests: list[dict]) -> list[dict]:
    """The answers of the requests on the cluster's workers, in order."""
    futures = client.map(vandrel.answer, requests, pure=False)
    return client.gather(futures)


def outcome(record: dict) -> str:
    if "error_message" in record:
        return "not a prefix code" if "does not satisfy" in record["error_message"] else "refused"
    return "maximal" if record["result"].startswith("YES") else "not maximal"


def tally(sizes: list[int], samples: int, answers: list[dict]) -> dict[int, collections.Counter]:
    counts = {}
    for index, n in enumerate(sizes):
        counts[n] = collections.Counter(outcome(record) for record in answers[index * samples:(index + 1) * samples])
    return counts


def plot(counts: dict[int, collections.Counter], samples: int, path: str) -> None:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    sizes = sorted(counts)
    for label in ("not a prefix code", "not maximal", "maximal"):
        plt.plot(sizes, [counts[n][label] / samples for n in sizes], marker="o", label=label)
    plt.xlabel("N (words)")
    plt.ylabel("share of samples")
    plt.legend()
    plt.savefig(path)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scheduler", help="address of a running dask scheduler (default: a LocalCluster)")
    parser.add_argument("--max-length", type=int, default=4)
    parser.add_argument("--samples", type=int, default=200)
    parser.add_argument("--plot", default="prefix_codes.png")
    args = parser.parse_args()

    from dask.distributed import Client, LocalCluster
    sizes = list(range(2, 2 ** args.max_length))
    requests = study_requests(sizes, args.max_length, args.samples)
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        client = Client(LocalCluster(n_workers=2, threads_per_worker=1))
    with client:
        answers = answer_all(client, requests)
    counts = tally(sizes, args.samples, answers)
    for n in sizes:
        print(n, dict(counts[n]))
    try:
        plot(counts, args.samples, args.plot)
        print("plot:", args.plot)
    except ImportError:
        print("matplotlib is not installed: no plot")


if __name__ == "__main__":
    main()
