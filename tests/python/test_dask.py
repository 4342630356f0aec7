"""The Dask study of docs/examples on a LocalCluster of two worker processes
gives the answers `vandrel --batch` gives for the same requests, in order."""

import importlib.util
import pathlib

import pytest

import vandrel
from conftest import cli_batch

distributed = pytest.importorskip("dask.distributed")
bag = pytest.importorskip("dask.bag")

STUDY = pathlib.Path(__file__).resolve().parents[2] / "docs" / "examples" / "prefix_code_study.py"


def load_study():
    spec = importlib.util.spec_from_file_location("prefix_code_study", STUDY)
    study = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(study)
    return study


def test_study_on_a_local_cluster_matches_the_batch():
    study = load_study()
    sizes, samples = [2, 5, 9, 14], 6
    requests = study.study_requests(sizes, max_length=4, samples=samples)
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    with cluster, distributed.Client(cluster) as client:
        answers = study.answer_all(client, requests)
        # A bag over the same records gives the same, in order.
        bag_answers = bag.from_sequence(requests, npartitions=4).map(vandrel.answer).compute()
    assert answers == cli_batch(requests)
    assert bag_answers == answers
    counts = study.tally(sizes, samples, answers)
    assert sum(sum(counter.values()) for counter in counts.values()) == len(requests)
    assert set().union(*counts.values()) <= {"maximal", "not maximal", "not a prefix code"}
