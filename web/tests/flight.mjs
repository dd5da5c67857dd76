// Level 8 as the tests fly it: the jet's frames as the page received them,
// and a pilot that holds and lets go of the lift by the rows to keep.
import { chord, logIn, tap, typeLine, waitForText } from './harness.mjs';
import { CHAPTER1_PASSED, COMMANDS, COMMAND_DONE, LEVEL8_LINE, LEVEL8_STORY, MENU } from './texts.mjs';

// The jet's frames the page has received (when, the mileage, the player's row
// in the pipe, -1 above it), and whether a screen after them has begun.
export function watchFlight(page) {
  return page.evaluate(() => {
    window.kfFlight = () => {
      const frames = [];
      let ended = false;
      // A tick that ends the flight reaches the page with the next screen.
      for (const entry of window.kfTrace) {
        for (const shown of entry.text.split('\x1b[2J').slice(1)) {
          const lines = shown.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, '').split('\n');
          const heading = lines.findIndex((line) => line.includes('累计里程:'));
          if (heading >= 0) {
            const mileage = Number(/累计里程:(\d+)/.exec(lines[heading])[1]);
            const row = lines.findIndex((line) => line.includes('我'));
            frames.push({ t: entry.t, mileage, row: row < 0 ? -1 : row - heading - 1 });
          } else if (frames.length) {
            ended = true;
          }
        }
      }
      return { frames, ended };
    };
  });
}

// Waits for a frame after the first `count`, or for the end of the flight.
export async function nextFlight(page, count) {
  const found = await page.waitForFunction((seen) => {
    const flight = window.kfFlight();
    return (flight.frames.length > seen || flight.ended) && flight;
  }, count, { polling: 5, timeout: 5000 });
  return found.jsonValue();
}

// Logs in with chapter 1 passed, sets a debug start in the command terminal
// when given one, and opens level 8 up to its first frame's key wait.
export async function openLevel8(page, command) {
  await watchFlight(page);
  await logIn(page, CHAPTER1_PASSED, '0');
  await waitForText(page, MENU);
  if (command) {
    await tap(page, 'c');
    await waitForText(page, COMMANDS);
    await typeLine(page, command);
    await waitForText(page, COMMAND_DONE);
    await tap(page, 'x');
    await page.waitForFunction((done) => !window.kfScreen().join('\n').includes(done), COMMAND_DONE);
    await typeLine(page, '/exit');
    await waitForText(page, MENU);
  }
  await tap(page, '2');
  await waitForText(page, LEVEL8_LINE);
  await tap(page, '4');
  await waitForText(page, LEVEL8_STORY);
  await chord(page, 'z');  // cuts the story short
  return nextFlight(page, 0);
}

// Flies to the end: `lift(true)` holds the lift, `lift(false)` lets it go.
// The row to keep comes from the table of [mileage from, row], give or
// take one. W is read once a tick, just before that tick's frame reaches
// the page: the next frame's row is known, and W is set for the move after it.
export async function fly(page, flight, cruise, lift) {
  let lifting = false;
  while (!flight.ended) {
    const last = flight.frames.at(-1);
    const next = last.row + (lifting ? -2 : 1);
    const keep = cruise.findLast(([from]) => last.mileage >= from)[1];
    if ((next > keep) !== lifting) {
      lifting = !lifting;
      await lift(lifting);
    }
    flight = await nextFlight(page, flight.frames.length);
  }
  if (lifting) await lift(false);
  return flight;
}

// The rows that pass the pipe from its start, and from the debug start at
// 148: gate 1's upper half, under the dividers through the lower halves of
// gates 2 and 3, then gate 4's upper half, the gap of column 279 and the
// exit door.
export const fromStart = [[0, 10], [80, 8], [88, 5], [148, 4], [186, 10], [234, 5]];

// The times between frames: the first tick waited for a key, every later
// one is the 50 ms tick.
export const ticksOf = (flight) => flight.frames.slice(1).map((frame, i) => frame.t - flight.frames[i].t).slice(1);

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return (sorted[Math.floor((sorted.length - 1) / 2)] + sorted[Math.ceil((sorted.length - 1) / 2)]) / 2;
};

