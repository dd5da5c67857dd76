"""What every driver of the real binary offers (tmux_terminal.TmuxTerminal,
kitty_pty.KittyPty, real_terminal.RealTerminal for kitty and xterm):

    wait_for(text, timeout)  waits until the screen or the output holds the
                             text (str; KittyPty also takes bytes), else
                             raises AssertionError
    type_line(text)          types the text and Enter

and the steps that need nothing more, shared by all of them."""

import time

import texts


def wait_until(condition, what, timeout=5.0, step=0.01):
    """condition()'s first true value within the timeout, else an
    AssertionError saying `what` (a text, or a function that makes it)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out: " + (what() if callable(what) else what))
        time.sleep(step)


def log_in(term, code=texts.FRESH_CODE, network="0", first_timeout=10.0):
    """Types the save code and the network answer and waits for the menu."""
    term.wait_for(texts.FRESH_CODE, first_timeout)
    term.type_line(code)
    term.wait_for(texts.NETWORK_QUESTION)
    term.type_line(network)
    term.wait_for(texts.MENU)
