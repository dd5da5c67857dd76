// The page that hosts the game: the terminal widget, the keyboard and the
// on-screen keys, the save file in the browser's storage, one game per
// browser, the update feed and the end of the game. The program
// (kingfisher.js, started once this tab holds the game) calls into
// `Module.page`.
'use strict';

(() => {
  const saveFolder = '/game/file';
  const saveFile = saveFolder + '/userdata.txt';
  const fetchLimitMs = 5000;
  const longestTypedLine = 1000;
  const fontWaitMs = 3000;
  // A store the browser neither finishes nor refuses within this is a failure.
  const storeWaitMs = 800;
  // The size of the console the game was made for: its largest frame.
  const frame = { cols: 120, rows: 30 };
  const smallestFont = 5;
  const largestFont = 32;
  const byId = (id) => document.getElementById(id);

  // What the page itself says, in the game's voice.
  const says = {
    notStored: (code) => (code ? kfText('存档没能存进浏览器:请记下存档码 {},下次登录时输入它。', code)
      : kfText('存档没能存进浏览器:请记下游戏画面上的存档码,下次登录时输入它。')),
    get notStoredMark() { return kfText('(没存上)'); },
    get storageRefused() { return kfText('浏览器不让本页存档:存档只留到关闭本页为止。'); },
    get flyOn() { return kfText('你回来了:按任意键接着飞。'); },
  };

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

  // The same palette lifted towards white until every colour stands out from
  // the page's background by at least 4.5:1 (black stays the background).
  const pageBackground = '#101010';
  function luminance(hex) {
    const channel = (at) => {
      const value = parseInt(hex.slice(at, at + 2), 16) / 255;
      return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  }
  const contrast = (a, b) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  function lifted(hex, background) {
    let colour = hex;
    for (let share = 0; contrast(colour, background) < 4.5 && share <= 1; share += 0.02) {
      colour = '#' + [1, 3, 5].map((at) => {
        const value = parseInt(hex.slice(at, at + 2), 16);
        return Math.round(value + (255 - value) * share).toString(16).padStart(2, '0');
      }).join('');
    }
    return colour;
  }
  const brightTheme = Object.fromEntries(Object.entries(theme).map(([name, colour]) =>
    [name, name === 'background' || name === 'black' ? colour : lifted(colour, pageBackground)]));
  window.kfContrast = contrast;

  const brightSwitch = byId('bright-colours');
  brightSwitch.checked = localStorage.getItem('kf-bright-colours') === 'yes';
  const widget = new Terminal({
    cols: frame.cols, rows: frame.rows, convertEol: true, cursorBlink: false, scrollback: 1000,
    theme: brightSwitch.checked ? brightTheme : theme,
    fontSize: 16, fontFamily: '"KF Mono", "Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", monospace',
    screenReaderMode: localStorage.getItem('kf-screen-reader') === 'yes',
  });

  const screenBox = byId('screen');
  const status = byId('status');
  const saveLine = byId('save-line');
  const noticeBox = byId('notice');
  const confirmEnd = byId('confirm-end');
  const typedForm = byId('typed');
  const typedText = byId('typed-text');
  const touchKeys = byId('touch-keys');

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
  window.kfSelection = () => widget.getSelection();
  window.kfCursor = () => ({ row: widget.buffer.active.cursorY, column: widget.buffer.active.cursorX });
  window.kfWidgetSize = () => ({ cols: widget.cols, rows: widget.rows, fontSize: widget.options.fontSize });
  window.kfTheme = () => ({ ...widget.options.theme });

  // --- the state of this tab's game -------------------------------------------
  let gameRunning = false;  // the program runs in this tab
  let gameOver = false;     // it has ended, or moved to another tab
  let progressUnsaved = false;

  // --- keys -------------------------------------------------------------
  const keyEvents = [];
  const held = new Set();  // the codes of the keys down now
  let wakeGame = null;
  let typing = false;
  let noticeOpen = false;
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

  // A key goes down or up for the game, from the keyboard or an on-screen key.
  function keyDown(code, repeat, ctrl) {
    held.add(code);
    keysSinceShown += 1;
    if (status.textContent === says.flyOn) status.textContent = '';
    // A key that plays (not a modifier of a copy) ends the selection.
    if (!/^(Shift|Control|Alt|Meta)/.test(code) && widget.hasSelection()) widget.clearSelection();
    progressUnsaved = progressUnsaved || !typing;
    pushKeyEvent(pageKeys.press({ code, repeat, ctrlKey: ctrl }));
  }

  function keyUp(code, ctrl) {
    if (!held.delete(code)) return false;
    pushKeyEvent(pageKeys.release(code, ctrl));
    return true;
  }

  // Keys the page keeps from the browser on key screens: every plain key
  // but the function keys, and the Ctrl chords the game tests (the browser
  // keeps Ctrl+W for itself outside full screen with the keyboard locked).
  function keptForGame(event, code) {
    if (event.altKey || event.metaKey || pageKeys.isFunctionKey(code)) return false;
    if (!event.ctrlKey) return !(event.shiftKey && code === 'Tab');
    return pageKeys.chordLetters.has(code) || code.startsWith('Control');
  }

  // Copying a selection and pasting are the browser's, never game keys.
  function isCopyOrPaste(event, code) {
    const copy = (event.ctrlKey && (code === 'KeyC' || code === 'Insert')) && widget.hasSelection();
    const paste = (event.ctrlKey && code === 'KeyV') || (event.shiftKey && code === 'Insert');
    return copy || paste;
  }

  // Keys typed into the page's own controls (buttons, the text field) are theirs.
  const onPageControl = (event) => event.target instanceof Element
    && event.target.closest('button, input, dialog, summary') !== null && !screenBox.contains(event.target);

  function onKeyDown(event) {
    if (!gameRunning || gameOver) return;
    if (!noticeOpen && onPageControl(event)) return;
    const code = pageKeys.codeOf(event);
    if (isCopyOrPaste(event, code)) return;
    if (event.ctrlKey && code === 'KeyC') {
      event.preventDefault();
      askToEnd();
      return;
    }
    if (event.shiftKey && code === 'Tab') return;  // out of the game, to the page's buttons
    keyDown(code, event.repeat, event.ctrlKey);
    if (noticeOpen) {
      if (!/^(Shift|Control|Alt|Meta)/.test(code)) noticeBox.close();
      event.preventDefault();
    } else if (!typing && keptForGame(event, code)) {
      event.preventDefault();
    }
  }

  function onKeyUp(event) {
    const code = pageKeys.codeOf(event);
    if (!keyUp(code, event.ctrlKey)) return;
    if (!typing && keptForGame(event, code)) event.preventDefault();
  }

  // A page that loses the keyboard never hears the releases: let go of all.
  function releaseAll() {
    for (const code of held) pushKeyEvent(pageKeys.release(code, false));
    held.clear();
    touchHolds.clear();
    for (const key of touchKeys.querySelectorAll('.down-now')) key.classList.remove('down-now');
  }

  async function askToEnd() {
    releaseAll();
    confirmEnd.returnValue = '';
    confirmEnd.showModal();
    await new Promise((closed) => confirmEnd.addEventListener('close', closed, { once: true }));
    widget.focus();
    if (confirmEnd.returnValue === 'end') interrupt();
  }

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('keyup', onKeyUp, true);
  window.addEventListener('blur', releaseAll);
  // On key screens the widget ignores keys; while a line is typed it edits
  // it. Ctrl+V is left to the browser, which pastes into the line.
  // Shift+Tab always leaves the widget for the page's buttons.
  widget.attachCustomKeyEventHandler((event) => typing && !gameOver && !(event.ctrlKey && event.code === 'KeyV')
    && !(event.shiftKey && event.key === 'Tab'));

  // --- the page hidden and shown ------------------------------------------
  // While the page is hidden the game's sleeps do not end (the jet waits in
  // the air); every key counts as let go, and the game learns that the
  // player was away.
  let pageHidden = document.hidden;
  const sleepers = new Set();  // sleeps whose time is up, waiting for the page to show
  let keysSinceShown = 0;

  function onVisibilityChange() {
    pageHidden = document.hidden;
    // The game holds a flight on its frame once the page was hidden.
    const report = window.Module && window.Module._kf_page_visibility;
    if (report) report(pageHidden ? 0 : 1);
    if (pageHidden) {
      releaseAll();
      return;
    }
    keysSinceShown = 0;
    for (const wake of sleepers) wake();
    sleepers.clear();
  }
  document.addEventListener('visibilitychange', onVisibilityChange);

  // The game waits for a key because the player was away (the jet stopped
  // in the air): the page says so until a key comes.
  function waitsAfterAway() {
    if (keysSinceShown === 0 && !gameOver) status.textContent = says.flyOn;
  }

  function sleep(milliseconds) {
    return new Promise((wake) => {
      setTimeout(() => (pageHidden ? sleepers.add(wake) : wake()), milliseconds);
    });
  }

  // --- typed lines --------------------------------------------------------
  let line = '';
  const typedLines = [];
  let lineTaken = null;
  let interrupted = false;

  // The characters a terminal shows two columns wide.
  const wide = /[\u{1100}-\u{115f}\u{2329}\u{232a}\u{2e80}-\u{303e}\u{3040}-\u{a4cf}\u{ac00}-\u{d7a3}\u{f900}-\u{faff}\u{fe10}-\u{fe19}\u{fe30}-\u{fe6f}\u{ff00}-\u{ff60}\u{ffe0}-\u{ffe6}\u{20000}-\u{2fffd}\u{30000}-\u{3fffd}]/u;

  // What a Backspace takes: the last character as the player sees it (a
  // letter with its accents, a flag), and the columns the widget gave it.
  const graphemes = typeof Intl.Segmenter === 'function' ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;
  function lastGrapheme(text) {
    if (!text) return '';
    if (!graphemes) return [...text].pop();
    let last = '';
    for (const { segment } of graphemes.segment(text)) last = segment;
    return last;
  }
  const zeroWidth = /[\p{M}\u200b-\u200f\ufe00-\ufe0f]/u;
  const regional = /[\u{1f1e6}-\u{1f1ff}]/u;
  function columnsOf(grapheme) {
    let columns = 0;
    for (const character of grapheme) {
      if (zeroWidth.test(character)) continue;
      columns += wide.test(character) ? 2 : 1;
      if (!regional.test(character)) break;  // what follows the base joins it
    }
    return Math.max(1, columns);
  }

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

  // Edits the typed line as the widget or the page's controls send text.
  function editLine(data) {
    if (!typing) return;
    // Keys that the widget sends as sequences (arrows, Home, ...) edit nothing.
    for (const character of data.replace(/\x1b(\[[0-9;?]*[@-~]|O.)?/g, '')) {
      if (character === '\r' || character === '\n') {
        widget.write('\r\n');
        finishLine(line);
        line = '';
      } else if (character === '\x7f' || character === '\b') {
        const last = lastGrapheme(line);
        if (!last) continue;
        line = line.slice(0, -last.length);
        const columns = columnsOf(last);
        widget.write('\b'.repeat(columns) + ' '.repeat(columns) + '\b'.repeat(columns));
      } else if (character >= ' ' && line.length < longestTypedLine) {
        line += character;
        widget.write(character);
      }
    }
  }
  widget.onData(editLine);

  function typedLine() {
    if (interrupted) return Promise.resolve(null);
    if (typedLines.length) return Promise.resolve(typedLines.shift());
    return new Promise((take) => { lineTaken = take; });
  }

  // The text field for typed prompts: where a touch screen's soft keyboard
  // types (the widget's own input is no place for it).
  const touchPlay = () => !touchKeys.hidden;

  function setTyping(on) {
    typing = on;
    byId('type-code').disabled = !(on && storedCode());
    typedForm.hidden = !(on && touchPlay());
    if (!typedForm.hidden) typedText.focus();
    else if (document.activeElement === typedText) widget.focus();
  }

  typedForm.addEventListener('submit', (event) => {
    event.preventDefault();
    editLine(typedText.value.replace(/[\r\n]/g, '') + '\r');
    typedText.value = '';
  });

  // --- the save file in the browser's storage ------------------------------
  let files = null;
  let storedSave;  // what the browser's storage holds of the save file
  let storing = false;
  let storeAgain = false;
  let storesAllowed = true;  // false once the game has moved to another tab
  let storingDone = Promise.resolve();

  // The game saved (even the same code again): the progress is kept.
  let savedAt = null;
  function lastSaved() {
    try {
      return files.stat(saveFile).mtime.getTime();
    } catch (error) {
      return null;  // no save yet
    }
  }

  function noteSaving() {
    const written = lastSaved();
    if (written === savedAt) return;
    savedAt = written;
    progressUnsaved = false;
  }

  function saveText() {
    try {
      return files.readFile(saveFile, { encoding: 'utf8' });
    } catch (error) {
      return null;
    }
  }

  const codeIn = (text) => (text === null || text === undefined ? '' : text.trim());
  const storedCode = () => codeIn(storedSave);

  // `stored`: 'yes', 'no' while it is being stored, 'failed' when the
  // browser did not store it.
  function showSaveLine(text, stored) {
    const code = codeIn(text);
    saveLine.textContent = kfText('存档码:{}', code || kfText('(还没有存档)'));
    saveLine.dataset.stored = stored;
    saveLine.dataset.failedMark = says.notStoredMark;
    byId('copy-code').disabled = !code;
    byId('type-code').disabled = !(typing && code);
    if (stored === 'failed') {
      warnNotStored(code);
    } else if (stored === 'yes' && status.classList.contains('warning')) {
      status.textContent = '';
      status.classList.remove('warning');
    }
  }

  function warnNotStored(code) {
    status.textContent = says.notStored(code);
    status.classList.add('warning');
  }

  // The browser keeps the save through a clean-up of its storage once asked
  // (asked at the first save, when the player has something to keep).
  let persistenceAsked = false;
  function askToKeepStorage() {
    if (persistenceAsked) return;
    persistenceAsked = true;
    navigator.storage?.persist?.().catch(() => {});
  }

  // The browser's storage answers every store: an abort (a full storage)
  // or an error is a failure, and so is no answer at all within
  // storeWaitMs (a store kept waiting). The game's own whole-file writes
  // store the same way and learn of a failure as a failed write.
  const storeAnswers = new Set();  // the stores waiting for their answer

  // The game writes a save whole: a temporary file, stored (fsync), then
  // renamed. The module takes every fsync for a success, so a store that
  // failed takes the temporary file away: the rename fails, and the game
  // says on its own save line that the save was not written, with the code.
  function dropUnstoredWrites() {
    for (const name of files.readdir(saveFolder)) {
      if (/\.tmp\.\d+-\d+$/.test(name)) {
        try { files.unlink(saveFolder + '/' + name); } catch (error) { /* gone already */ }
      }
    }
  }
  function watchStorage(storage) {
    const openDatabase = storage.getDB;
    storage.getDB = (name, callback) => openDatabase(name, (error, database) => {
      if (database && !database.kfWatched) {
        database.kfWatched = true;
        const transaction = database.transaction.bind(database);
        database.transaction = (...args) => {
          const opened = transaction(...args);
          const failed = () => { for (const answer of [...storeAnswers]) answer(opened.error || new Error('not stored')); };
          opened.addEventListener('abort', failed);
          opened.addEventListener('error', failed);
          return opened;
        };
      }
      callback(error, database);
    });
    const syncfs = storage.syncfs;
    storage.syncfs = (mount, populate, callback) => {
      let answered = false;
      const answer = (error) => {
        storeAnswers.delete(answer);
        clearTimeout(timer);
        if (answered) return;
        answered = true;
        // A write of the game's own fails with it, and the game says so.
        if (error && !populate) {
          warnNotStored(null);
          dropUnstoredWrites();
        }
        callback(error || null);
      };
      if (!populate) askToKeepStorage();
      const timer = setTimeout(() => answer(new Error('the storage did not answer')), storeWaitMs);
      storeAnswers.add(answer);
      try {
        syncfs(mount, populate, answer);
      } catch (error) {
        answer(error);
      }
    };
  }

  // The save file is written whole (a temporary file, then a rename) while
  // the game runs on; each time the game blocks, a changed file is stored,
  // one storing at a time, each in one transaction: whole or absent.
  function storeIfChanged() {
    if (!files || !storesAllowed) return;
    noteSaving();
    const text = saveText();
    if (text === storedSave) return;
    storedSave = text;
    showSaveLine(text, 'no');
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    storingDone = new Promise((done) => {
      files.syncfs(false, (error) => {
        storing = false;
        if (storeAgain && storesAllowed) {
          storeAgain = false;
          storedSave = undefined;
          storeIfChanged();
          storingDone.then(done);
        } else {
          showSaveLine(text, error ? 'failed' : 'yes');
          done();
        }
      });
    });
  }

  function attachFileSystem(fileSystem, storage, addDependency, removeDependency) {
    files = fileSystem;
    for (const folder of ['/game', saveFolder]) {
      try { files.mkdir(folder); } catch (error) { /* there already */ }
    }
    watchStorage(storage);
    files.mount(storage, {}, saveFolder);
    files.chdir('/game');
    addDependency('kf-save');
    files.syncfs(true, (error) => {
      storedSave = saveText();
      savedAt = lastSaved();
      showSaveLine(storedSave, error ? 'no' : 'yes');
      if (error) status.textContent = says.storageRefused;
      removeDependency('kf-save');
    });
  }

  async function copySaveCode() {
    const code = storedCode();
    try {
      await navigator.clipboard.writeText(code);
    } catch (error) {
      // Pages opened from a file may not use the clipboard's interface.
      const copy = Object.assign(document.createElement('textarea'), { value: code });
      document.body.append(copy);
      copy.select();
      document.execCommand('copy');
      copy.remove();
    }
    status.textContent = kfText('存档码 {} 已复制。', code);
    widget.focus();
  }
  byId('copy-code').addEventListener('click', copySaveCode);
  byId('type-code').addEventListener('click', () => {
    editLine(storedCode() + '\r');
    widget.focus();
  });

  // --- the rest of the game's outside world --------------------------------
  const decoder = new TextDecoder();

  let shownYet = false;
  function show(bytes) {
    byId('loading').hidden = true;
    if (gameOver) return;
    if (bytes.length) widget.write(bytes, followScreen);
    if (!shownYet && bytes.length) {
      shownYet = true;
      whenFirstShown();
    }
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
    byId('restart-line').hidden = false;
  }
  byId('restart').addEventListener('click', () => location.reload());

  window.Module = {
    page: {
      show,
      takeKeyEvent: () => (keyEvents.length ? keyEvents.shift() : -1),
      keyEventCame,
      sleep,
      // The widget's size in cells, columns in the high half.
      windowSize: () => widget.cols * 65536 + widget.rows,
      typedLine,
      setTyping,
      notice,
      openInNewTab: (address) => { window.open(address, '_blank', 'noopener'); },
      // The game's site as the page names it: empty for none, "." for the
      // page's own folder (the addresses are then relative to the page).
      siteBase: () => document.querySelector('meta[name="kf-site"]')?.content ?? '',
      waitsAfterAway,
      fetchToFile,
      attachFileSystem,
      gameEnded: (code) => endOfGame(kfText('游戏已结束(退出码 {})。按“重新开始”再玩。', code)),
    },
    arguments: kfLanguage.arguments,
    preRun: [],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => endOfGame(kfText('游戏出错停止了({})。按“重新开始”再玩。', what)),
  };

  window.addEventListener('beforeunload', (event) => {
    if (gameRunning && !gameOver && progressUnsaved) event.preventDefault();
  });

  // --- one game per browser ------------------------------------------------
  // The tab that plays holds a lock of the browser's; another tab asks it to
  // let go (it stores the save, then stops) or, when it does not answer,
  // takes the lock away, after which the old tab stores nothing more. A tab
  // that hears the question late (it was frozen) stops without storing: the
  // asker has taken the game by then, or is about to.
  const lockName = 'kingfisher-game';
  const letGoWaitMs = 3000;
  const letGoAnswerMs = 2000;
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('kingfisher-game') : null;
  let letGo = null;

  // A page opened from a file cannot fetch the module: a script holds it.
  function loadScript(name) {
    return new Promise((loaded, failed) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = loaded;
      script.onerror = () => failed(name);
      document.body.append(script);
    });
  }

  async function startGame() {
    gameRunning = true;
    const named = (what) => document.querySelector(`meta[name="${what}"]`).content;
    try {
      if (location.protocol === 'file:') {
        await loadScript(named('kf-module-script'));
        window.Module.wasmBinary = Uint8Array.from(atob(self.kfModuleBytes), (c) => c.charCodeAt(0));
        delete self.kfModuleBytes;
      }
      await loadScript(named('kf-game'));
    } catch (name) {
      byId('loading').textContent = kfText(
        '游戏程序 {} 没能载入:请把它和 index.html 放在同一个文件夹里,再重新载入本页。',
        name.split('/').pop());
    }
  }

  function holdGame() {
    byId('elsewhere').hidden = true;
    widget.focus();
    startGame();
    return new Promise((release) => { letGo = release; });
  }

  // The game moves to another tab: what it saved is stored, then it stops.
  async function stopForAnotherTab(taken) {
    if (!gameRunning || gameOver) return;
    if (taken) storesAllowed = false;
    else storeIfChanged();
    await storingDone;
    storesAllowed = false;
    interrupt();
    endOfGame(kfText('游戏移到了另一个标签页,这里已经停下。'));
    byId('restart-line').hidden = true;
    byId('elsewhere-text').textContent = kfText('游戏移到了这个浏览器的另一个标签页。');
    byId('elsewhere').hidden = false;
    if (letGo) letGo();
  }

  // Asks for the lock; a lock this tab held and lost (taken by a newer
  // tab) stops the game here.
  function requestGame(options, whenNotGiven) {
    let given = false;
    navigator.locks.request(lockName, options, (lock) => {
      if (!lock) return whenNotGiven();
      given = true;
      return holdGame();
    }).catch(() => { if (given) stopForAnotherTab(true); });
  }

  function playHere() {
    if (gameRunning) {  // this tab's game has stopped: start afresh
      sessionStorage.setItem('kf-play-here', 'yes');
      location.reload();
      return;
    }
    byId('elsewhere-text').textContent = kfText('正在把游戏移到这里……');
    byId('play-here').disabled = true;
    if (channel) channel.postMessage({ letGoAsked: Date.now() });
    const waiting = new AbortController();
    requestGame({ signal: waiting.signal });
    setTimeout(() => {
      if (gameRunning) return;
      waiting.abort();
      requestGame({ steal: true });
    }, letGoWaitMs);
  }
  byId('play-here').addEventListener('click', playHere);
  if (channel) {
    channel.onmessage = ({ data }) => {
      if (typeof data?.letGoAsked === 'number') stopForAnotherTab(Date.now() - data.letGoAsked > letGoAnswerMs);
    };
  }

  function openGame() {
    if (!navigator.locks) {  // no way to tell other tabs of this browser apart
      startGame();
      return;
    }
    if (sessionStorage.getItem('kf-play-here')) {
      sessionStorage.removeItem('kf-play-here');
      playHere();
      return;
    }
    requestGame({ ifAvailable: true }, () => {
      byId('loading').hidden = true;
      byId('elsewhere').hidden = false;
      byId('play-here').focus();
      return null;
    });
  }

  // --- a screen that fits the window ----------------------------------------
  // The widget keeps the game's largest frame, so that the game never finds
  // it too small; the page shows the part of it the screen uses (its rows
  // and columns that hold text) at the largest font at which that part fits
  // the screen's box, and follows the screen as it changes. Only where even
  // the smallest font does not let it fit does the widget get fewer cells,
  // and the game shows its notice of the size it needs.
  const main = document.querySelector('main');
  // The part of the frame shown at least, so that a screen that is still
  // being typed does not start out huge; extents are rounded up to steps.
  const leastShown = { cols: 40, rows: 8 };
  const step = { cols: 8, rows: 3 };

  // On a touch screen held sideways the on-screen keys stand beside the
  // screen, movement on the left and the rest on the right.
  function placeTouchKeys() {
    const page = document.documentElement;
    main.classList.toggle('keys-beside', !touchKeys.hidden && page.clientWidth > page.clientHeight);
  }

  // The rows and columns of the frame that hold text.
  function usedPart() {
    const buffer = widget.buffer.active;
    let cols = 0;
    let rows = 0;
    for (let row = 0; row < widget.rows; ++row) {
      const line = buffer.getLine(buffer.viewportY + row);
      if (!line || line.translateToString(true) === '') continue;
      let end = widget.cols;
      while (end > 0 && /^\s?$/.test(line.getCell(end - 1)?.getChars() ?? '')) --end;
      if (end > 0) rows = row + 1;
      cols = Math.max(cols, end);
    }
    if (typing && buffer.cursorY < widget.rows) {
      rows = Math.max(rows, buffer.cursorY + 1);
      cols = Math.max(cols, buffer.cursorX + 1);
    }
    const rounded = (value, by, least, most) => Math.min(most, Math.max(least, Math.ceil(value / by) * by));
    return {
      cols: rounded(cols, step.cols, leastShown.cols, widget.cols),
      rows: rounded(rows, step.rows, leastShown.rows, widget.rows),
    };
  }

  // One cell of the widget at its font size now, in CSS pixels.
  function cellSize() {
    const cells = widget.element.querySelector('.xterm-screen').getBoundingClientRect();
    return { width: cells.width / widget.cols, height: cells.height / widget.rows };
  }

  const fits = (part, space) => {
    const cell = cellSize();
    return part.cols * cell.width <= space.width + 0.01 && part.rows * cell.height <= space.height + 0.01;
  };

  let shownPart = null;
  let smallWindow = null;  // the box in which even the smallest font was too big

  function fitScreen(windowChanged) {
    if (!widget.element) return;  // not open yet
    placeTouchKeys();
    const space = { width: screenBox.clientWidth, height: screenBox.clientHeight };
    if (!windowChanged && smallWindow) return;  // the game's notice stands until the window changes
    smallWindow = null;
    if (widget.cols !== frame.cols || widget.rows !== frame.rows) widget.resize(frame.cols, frame.rows);
    const part = usedPart();
    shownPart = part;
    const cell = cellSize();
    const scale = Math.min(space.width / (part.cols * cell.width), space.height / (part.rows * cell.height));
    let size = Math.min(largestFont, Math.floor(widget.options.fontSize * scale * 2) / 2);
    for (; size >= smallestFont; size -= 0.5) {
      if (widget.options.fontSize !== size) widget.options.fontSize = size;
      if (fits(part, space)) return;
    }
    // Too small even so: fewer cells, and the game says what it needs.
    widget.options.fontSize = smallestFont;
    smallWindow = space;
    const most = { cols: Math.floor(space.width / cellSize().width), rows: Math.floor(space.height / cellSize().height) };
    widget.resize(Math.max(20, Math.min(frame.cols, most.cols)), Math.max(5, Math.min(frame.rows, most.rows)));
  }

  let fitAsked = false;
  let windowChangedSinceFit = false;
  function fitSoon(windowChanged = true) {
    windowChangedSinceFit = windowChangedSinceFit || windowChanged;
    if (fitAsked) return;
    fitAsked = true;
    requestAnimationFrame(() => {
      fitAsked = false;
      const changed = windowChangedSinceFit;
      windowChangedSinceFit = false;
      fitScreen(changed);
      reveal();
    });
  }

  // The widget stays unseen until its first screen is written and fitted:
  // nothing on the page moves as the game starts.
  let written = false;
  function reveal() {
    if (!written || !widget.element?.classList.contains('fitting')) return;
    widget.element.classList.remove('fitting');
  }

  // After each write: a screen that uses another part of the frame is fitted anew.
  function followScreen() {
    written = true;
    if (!widget.element || smallWindow) return;
    if (widget.element.classList.contains('fitting')) {
      fitSoon(false);
      return;
    }
    const part = usedPart();
    if (!shownPart || part.cols !== shownPart.cols || part.rows !== shownPart.rows) fitSoon(false);
  }
  window.kfShownPart = () => shownPart && { ...shownPart, ...cellSize() };
  window.addEventListener('resize', () => fitSoon());
  new ResizeObserver(() => fitSoon()).observe(screenBox);

  // --- touch play ---------------------------------------------------------------
  // Each on-screen key holds its keys while a finger is on it; keys touched
  // together are down together, as on a keyboard, and join one turn. Keys
  // that two fingers hold (the gun keys share Ctrl) go up with the last.
  const touchHolds = new Map();
  const touchCtrl = () => touchHolds.has('ControlLeft');

  function touchDown(code) {
    const count = touchHolds.get(code) || 0;
    touchHolds.set(code, count + 1);
    if (count === 0) keyDown(code, false, touchCtrl());
  }

  function touchUp(code) {
    const count = touchHolds.get(code) || 0;
    if (count > 1) {
      touchHolds.set(code, count - 1);
    } else if (count === 1) {
      touchHolds.delete(code);
      keyUp(code, touchCtrl());
    }
  }

  function touchKey(button) {
    const codes = button.dataset.keys.split(' ');
    let down = false;
    const press = (event) => {
      event.preventDefault();
      if (down || !gameRunning || gameOver) return;
      down = true;
      button.setPointerCapture?.(event.pointerId);
      button.classList.add('down-now');
      for (const code of codes) touchDown(code);
    };
    const release = () => {
      if (!down) return;
      down = false;
      button.classList.remove('down-now');
      for (const code of [...codes].reverse()) touchUp(code);
    };
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  // A finger on the keys is no gesture for the browser: left to it, each
  // touch makes it wait to tell a tap from a scroll or a zoom, and the game
  // waits with it.
  for (const gesture of ['touchstart', 'touchmove', 'touchend', 'dblclick']) {
    touchKeys.addEventListener(gesture, (event) => {
      if (event.cancelable) event.preventDefault();
    }, { passive: false });
  }
  for (const button of touchKeys.querySelectorAll('button')) {
    button.type = 'button';
    touchKey(button);
  }

  const touchSwitch = byId('show-touch-keys');
  const touchDevice = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  touchSwitch.checked = (localStorage.getItem('kf-touch-keys') || (touchDevice ? 'yes' : 'no')) === 'yes';
  function showTouchKeys() {
    touchKeys.hidden = !touchSwitch.checked;
    localStorage.setItem('kf-touch-keys', touchSwitch.checked ? 'yes' : 'no');
    setTyping(typing);
    fitSoon();
  }
  touchSwitch.addEventListener('change', showTouchKeys);

  brightSwitch.addEventListener('change', () => {
    widget.options.theme = brightSwitch.checked ? brightTheme : theme;
    localStorage.setItem('kf-bright-colours', brightSwitch.checked ? 'yes' : 'no');
  });

  // --- the widget's screen-reader mode, full screen ----------------------------
  const readerSwitch = byId('screen-reader');
  readerSwitch.checked = widget.options.screenReaderMode;
  readerSwitch.addEventListener('change', () => {
    widget.options.screenReaderMode = readerSwitch.checked;
    localStorage.setItem('kf-screen-reader', readerSwitch.checked ? 'yes' : 'no');
  });

  const fullScreen = byId('full-screen');
  if (navigator.keyboard && navigator.keyboard.lock && document.fullscreenEnabled) {
    fullScreen.addEventListener('click', async () => {
      try {
        await document.documentElement.requestFullscreen();
        await navigator.keyboard.lock();
      } catch (error) {
        status.textContent = kfText('浏览器没有允许全屏锁定键盘:{}', error.message);
      }
      widget.focus();
    });
  } else {
    fullScreen.disabled = true;
    byId('no-lock').hidden = false;
  }
  screenBox.addEventListener('click', () => widget.focus());
  byId('help').addEventListener('toggle', fitSoon);

  // --- start --------------------------------------------------------------------
  // The widget measures its cells once the font is there (or after a wait:
  // then with the machine's own fonts).
  async function start() {
    const fontLoaded = document.fonts.load('16px "KF Mono"', '翠鸟').catch(() => []);
    // The game loads while the font does.
    showTouchKeys();
    openGame();
    await Promise.race([fontLoaded, new Promise((late) => setTimeout(late, fontWaitMs))]);
    widget.open(screenBox);
    widget.element.classList.add('fitting');
    widget.textarea?.setAttribute('aria-label', kfText('游戏的键盘输入'));
    fitScreen(true);
    reveal();
    if (!byId('elsewhere').hidden) return;
    widget.focus();
  }

  // The service worker keeps the files for offline play once the game is
  // on the screen: its downloads do not compete with the first screen's.
  function whenFirstShown() {
    // The rest of the font, for the screens after the first.
    for (const face of document.fonts) {
      if (face.family.replace(/"/g, '') === 'KF Mono' && face.status === 'unloaded') face.load().catch(() => {});
    }
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }
  start();
})();
