// The page that hosts the game: the terminal widget, the keyboard, the save
// file in the browser's storage, the update feed and the end of the game.
// The program (kingfisher.js) calls into `Module.page`.
'use strict';

(() => {
  const saveFolder = '/game/file';
  const saveFile = saveFolder + '/userdata.txt';
  const fetchLimitMs = 5000;
  const longestTypedLine = 1000;

  // The Windows console's sixteen colours, in ANSI order (the game's
  // attributes reach the widget as ANSI colours, blue and red swapped).
  const theme = {
    background: '#0c0c0c', foreground: '#cccccc', cursor: '#cccccc',
    black: '#0c0c0c', red: '#c50f1f', green: '#13a10e', yellow: '#c19c00',
    blue: '#0037da', magenta: '#881798', cyan: '#3a96dd', white: '#cccccc',
    brightBlack: '#767676', brightRed: '#e74856', brightGreen: '#16c60c',
    brightYellow: '#f9f1a5', brightBlue: '#3b78ff', brightMagenta: '#b4009e',
    brightCyan: '#61d6d6', brightWhite: '#f2f2f2',
  };

  // The size of the console the game was made for.
  const widget = new Terminal({
    cols: 120, rows: 30, convertEol: true, cursorBlink: false, scrollback: 1000, theme,
    fontSize: 16, fontFamily: '"Noto Sans Mono CJK SC", "Sarasa Mono SC", "WenQuanYi Micro Hei Mono", "WenQuanYi Zen Hei Mono", monospace',
  });
  widget.open(document.getElementById('screen'));
  widget.focus();

  const status = document.getElementById('status');
  const saveLine = document.getElementById('save-line');
  const noticeBox = document.getElementById('notice');

  // Tests read what the game wrote and when (?trace on the address).
  const trace = new URLSearchParams(location.search).has('trace') ? [] : null;
  window.kfTrace = trace;
  window.kfScreen = () => {
    const buffer = widget.buffer.active;
    const lines = [];
    for (let row = 0; row < buffer.length; ++row) {
      lines.push(buffer.getLine(row).translateToString(true));
    }
    return lines;
  };

  window.kfFind = (glyph) => {
    const buffer = widget.buffer.active;
    for (let row = 0; row < buffer.length; ++row) {
      const line = buffer.getLine(row);
      for (let column = 0; column < line.length; ++column) {
        if (line.getCell(column).getChars() === glyph) return { row, column };
      }
    }
    return null;
  };
  window.kfCells = (row) => {
    const line = widget.buffer.active.getLine(row);
    const cells = [];
    for (let column = 0; line && column < line.length; ++column) {
      const cell = line.getCell(column);
      cells.push({ chars: cell.getChars(), width: cell.getWidth(), colour: cell.isFgPalette() ? cell.getFgColor() : null });
    }
    return cells;
  };

  // --- keys -------------------------------------------------------------
  const keyEvents = [];
  const held = new Set();  // the codes of the keys down now
  let wakeGame = null;
  let typing = false;
  let noticeOpen = false;
  let gameOver = false;
  const interruptEvent = -2;

  function pushKeyEvent(packed) {
    keyEvents.push(packed);
    if (wakeGame) {
      const wake = wakeGame;
      wakeGame = null;
      wake();
    }
  }

  // Resolves when a key event is there, or after limitMs when not negative.
  function keyEventCame(limitMs) {
    if (keyEvents.length) return Promise.resolve();
    return new Promise((wake) => {
      wakeGame = wake;
      if (limitMs >= 0) {
        setTimeout(() => {
          if (wakeGame === wake) wakeGame = null;
          wake();
        }, limitMs);
      }
    });
  }

  // Keys the page keeps from the browser on key screens: every plain key
  // but the function keys, and the Ctrl chords the game tests (the browser
  // keeps Ctrl+W for itself outside full screen with the keyboard locked).
  function keptForGame(event) {
    if (event.altKey || event.metaKey || pageKeys.isFunctionKey(event.code)) return false;
    if (!event.ctrlKey) return true;
    return pageKeys.chordLetters.has(event.code) || event.code.startsWith('Control');
  }

  function onKeyDown(event) {
    if (gameOver) return;
    if (event.ctrlKey && event.code === 'KeyC' && !widget.hasSelection()) {
      event.preventDefault();
      interrupt();
      return;
    }
    held.add(event.code);
    pushKeyEvent(pageKeys.press(event));
    if (noticeOpen) {
      if (!/^(Shift|Control|Alt|Meta)/.test(event.code)) noticeBox.close();
      event.preventDefault();
    } else if (!typing && keptForGame(event)) {
      event.preventDefault();
    }
  }

  function onKeyUp(event) {
    if (!held.delete(event.code)) return;
    pushKeyEvent(pageKeys.release(event.code, event.ctrlKey));
    if (!typing && keptForGame(event)) event.preventDefault();
  }

  // A page that loses the keyboard never hears the releases: let go of all.
  function releaseAll() {
    for (const code of held) pushKeyEvent(pageKeys.release(code, false));
    held.clear();
  }

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('keyup', onKeyUp, true);
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) releaseAll();
    // The game holds a flight on its frame once the page was hidden.
    const report = window.Module && window.Module._kf_page_visibility;
    if (report) report(document.hidden ? 0 : 1);
  });
  // On key screens the widget ignores keys; while a line is typed it edits it.
  widget.attachCustomKeyEventHandler(() => typing && !gameOver);

  // --- typed lines --------------------------------------------------------
  let line = '';
  const typedLines = [];
  let lineTaken = null;
  let interrupted = false;

  const wide = /[\u1100-\u115f\u2e80-\ua4cf\uac00-\ud7a3\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6]/;

  function finishLine(text) {
    if (lineTaken) {
      const take = lineTaken;
      lineTaken = null;
      take(text);
    } else if (text !== null) {
      typedLines.push(text);
    }
  }

  function interrupt() {
    interrupted = true;
    pushKeyEvent(interruptEvent);
    finishLine(null);
  }

  widget.onData((data) => {
    if (!typing) return;
    // Keys that the widget sends as sequences (arrows, Home, ...) edit nothing.
    for (const character of data.replace(/\x1b(\[[0-9;?]*[@-~]|O.)?/g, '')) {
      if (character === '\r' || character === '\n') {
        widget.write('\r\n');
        finishLine(line);
        line = '';
      } else if (character === '\x7f' || character === '\b') {
        const characters = [...line];
        const last = characters.pop();
        if (last === undefined) continue;
        line = characters.join('');
        widget.write(wide.test(last) ? '\b\b  \b\b' : '\b \b');
      } else if (character >= ' ' && line.length < longestTypedLine) {
        line += character;
        widget.write(character);
      }
    }
  });

  function typedLine() {
    if (interrupted) return Promise.resolve(null);
    if (typedLines.length) return Promise.resolve(typedLines.shift());
    return new Promise((take) => { lineTaken = take; });
  }

  // --- the save file in the browser's storage ------------------------------
  let files = null;
  let storedSave;  // what the browser's storage holds of the save file
  let storing = false;
  let storeAgain = false;

  function saveText() {
    try {
      return files.readFile(saveFile, { encoding: 'utf8' });
    } catch (error) {
      return null;
    }
  }

  function showSaveLine(text, stored) {
    saveLine.textContent = './file/userdata.txt: ' + (text === null ? '(还没有存档)' : text);
    saveLine.dataset.stored = stored ? 'yes' : 'no';
  }

  // The save file is written whole (a temporary file, then a rename) while
  // the game runs on; each time the game blocks, a changed file is stored,
  // one storing at a time, each in one transaction: whole or absent.
  function storeIfChanged() {
    if (!files) return;
    const text = saveText();
    if (text === storedSave) return;
    storedSave = text;
    showSaveLine(text, false);
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    files.syncfs(false, (error) => {
      storing = false;
      if (storeAgain) {
        storeAgain = false;
        storedSave = undefined;
        storeIfChanged();
      } else {
        showSaveLine(text, !error);
      }
    });
  }

  function attachFileSystem(fileSystem, storage, addDependency, removeDependency) {
    files = fileSystem;
    for (const folder of ['/game', saveFolder]) {
      try { files.mkdir(folder); } catch (error) { /* there already */ }
    }
    files.mount(storage, {}, saveFolder);
    files.chdir('/game');
    addDependency('kf-save');
    files.syncfs(true, (error) => {
      storedSave = saveText();
      showSaveLine(storedSave, !error);
      if (error) status.textContent = '浏览器不让本页存档:存档只留到关闭本页为止。';
      removeDependency('kf-save');
    });
  }

  // --- the rest of the game's outside world --------------------------------
  const decoder = new TextDecoder();

  function show(bytes) {
    if (bytes.length) widget.write(bytes);
    if (trace && bytes.length) {
      trace.push({ t: performance.now(), text: decoder.decode(bytes) });
      if (trace.length > 20000) trace.splice(0, 10000);
    }
    storeIfChanged();
  }

  function notice(text, caption) {
    noticeBox.querySelector('h2').textContent = caption;
    noticeBox.querySelector('p').textContent = text;
    noticeOpen = true;
    return new Promise((closed) => {
      noticeBox.addEventListener('close', () => {
        noticeOpen = false;
        widget.focus();
        closed();
      }, { once: true });
      noticeBox.showModal();
    });
  }

  // No update when the browser refuses or the fetch fails.
  async function fetchToFile(address, file) {
    try {
      const answer = await fetch(address, { cache: 'no-store', signal: AbortSignal.timeout(fetchLimitMs) });
      if (!answer.ok) return false;
      files.writeFile(file, new Uint8Array(await answer.arrayBuffer()));
      return true;
    } catch (error) {
      return false;
    }
  }

  function endOfGame(text) {
    if (gameOver) return;
    gameOver = true;
    storeIfChanged();
    widget.write('\x1b[0m\x1b[?25l\r\n' + text + '\r\n');
    status.textContent = text;
    status.classList.add('over');
  }

  window.Module = {
    page: {
      show,
      takeKeyEvent: () => (keyEvents.length ? keyEvents.shift() : -1),
      keyEventCame,
      typedLine,
      setTyping: (on) => { typing = on; },
      notice,
      openInNewTab: (address) => { window.open(address, '_blank', 'noopener'); },
      fetchToFile,
      attachFileSystem,
      gameEnded: (status) => endOfGame('游戏已结束(退出码 ' + status + ')。重新载入本页即可再玩。'),
    },
    preRun: [],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => endOfGame('游戏出错停止了(' + what + ')。重新载入本页即可再玩。'),
  };

  // --- full screen with the keyboard locked --------------------------------
  const fullScreen = document.getElementById('full-screen');
  if (navigator.keyboard && navigator.keyboard.lock && document.fullscreenEnabled) {
    fullScreen.addEventListener('click', async () => {
      try {
        await document.documentElement.requestFullscreen();
        await navigator.keyboard.lock();
      } catch (error) {
        status.textContent = '浏览器没有允许全屏锁定键盘:' + error.message;
      }
      widget.focus();
    });
  } else {
    fullScreen.disabled = true;
    document.getElementById('no-lock').hidden = false;
  }
  document.getElementById('screen').addEventListener('click', () => widget.focus());
})();
