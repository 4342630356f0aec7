"""Time and memory limits of calls, and Ctrl+C during a long one."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import vandrel

# Its deterministic automaton has 2^(K+1) states: long enough to stop.
HEAVY = "(0+1)*0(0+1)^{K}"
# Maximality of a universal language under the identity: only a whole
# exploration of 2^22 subsets shows that nothing can be added.
UNIVERSAL = "(0+1)*0(0+1)^22+(0+1)*"
IDENTITY = "@Transducer 0 * 0\n0 0 0 0\n0 1 1 0"


def test_time_limit_stops_a_library_call():
    language = vandrel.Language(HEAVY.format(K=24))
    with pytest.raises(vandrel.TimeLimitExceeded) as raised:
        language.minimal(time_limit=0.2)
    assert str(raised.value) == "The function timed out."
    # The language is still usable.
    assert "0" + "1" * 24 in language


def test_time_limit_of_a_question_is_the_requests():
    universal, detecting = vandrel.Language(UNIVERSAL), vandrel.error_detecting(IDENTITY)
    with pytest.raises(vandrel.TimeLimitExceeded, match="^The function timed out.$"):
        detecting.is_maximal(universal, time_limit=0.2)
    record = vandrel.answer(detecting.request("maximality", universal), time_limit=0.2)
    assert record == {"error_message": "The function timed out."}


def test_memory_limit():
    with pytest.raises(vandrel.MemoryLimitExceeded, match="^There is not enough memory"):
        vandrel.Language(HEAVY.format(K=24)).minimal(memory_limit=20 << 20)
    universal, detecting = vandrel.Language(UNIVERSAL), vandrel.error_detecting(IDENTITY)
    with pytest.raises(vandrel.MemoryLimitExceeded, match="^There is not enough memory"):
        detecting.is_maximal(universal, memory_limit=20 << 20)
    record = vandrel.answer(detecting.request("maximality", universal), memory_limit=20 << 20)
    assert record == {"error_message": "There is not enough memory to answer this request."}


def test_a_long_call_lets_other_threads_run():
    stamps, stop = [], threading.Event()

    def stamp():
        while not stop.is_set():
            stamps.append(time.monotonic())
            time.sleep(0.01)

    helper = threading.Thread(target=stamp)
    language = vandrel.Language(HEAVY.format(K=24))
    helper.start()
    start = time.monotonic()
    with pytest.raises(vandrel.TimeLimitExceeded):
        language.minimal(time_limit=2)
    end = time.monotonic()
    stop.set()
    helper.join()
    # Holding the GIL, the call would leave no stamp in its middle.
    assert any(start + 0.5 < moment < end - 0.5 for moment in stamps)


CHILD = textwrap.dedent("""
    import sys, vandrel
    heavy = vandrel.Language("(0+1)*0(0+1)^26")
    universal = vandrel.Language("(0+1)*0(0+1)^22+(0+1)*")
    identity = vandrel.error_detecting("@Transducer 0 * 0\\n0 0 0 0\\n0 1 1 0")
    print("ready", flush=True)
    try:
        {call}
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
    print(vandrel.prefix.satisfied_by(vandrel.Language("0+10+110")), flush=True)
""")


@pytest.mark.parametrize("call", [
    "heavy.minimal()",
    "identity.is_maximal(universal)",
    "identity.is_maximal(universal, time_limit=600)",  # the dispatcher's own worker
])
def test_ctrl_c_interrupts_a_long_call(call):
    child = subprocess.Popen([sys.executable, "-c", CHILD.replace("{call}", call)], stdout=subprocess.PIPE,
                             text=True, env=os.environ)
    assert child.stdout.readline().strip() == "ready"
    # Let the call start; a generous bound below only guards against a hang.
    time.sleep(0.5)
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=120)
    assert out.split() == ["interrupted", "True"]
    assert child.returncode == 0


def test_a_forked_child_answers():
    # The parent's worker threads do not exist in a child made by fork.
    assert vandrel.prefix.satisfied_by(vandrel.Language("0+10"))
    pid = os.fork()
    if pid == 0:
        ok = False
        try:
            ok = vandrel.prefix.satisfied_by(vandrel.Language("0+10+110"))
        finally:
            os._exit(0 if ok else 1)
    _, status = os.waitpid(pid, 0)
    assert os.waitstatus_to_exitcode(status) == 0
