// The keyboard as the game sees it: each key-down and key-up of the page
// becomes one packed key event (the layout the game unpacks in
// src/backends/web/page_keys.h): bits 0-7 the virtual-key code, bits 8-9 the
// action (0 press, 1 repeat, 2 release), bit 10 Ctrl held with the key,
// bit 11 a modifier key, bits 12-13 which Ctrl key (1 left, 2 right).
'use strict';

const pageKeys = (() => {
  const named = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0d, NumpadEnter: 0x0d, Escape: 0x1b, Space: 0x20,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
  };
  const modifiers = new Set([
    'ShiftLeft', 'ShiftRight', 'AltLeft', 'AltRight', 'MetaLeft', 'MetaRight', 'OSLeft',
    'OSRight', 'CapsLock', 'NumLock', 'ScrollLock', 'ContextMenu', 'Fn',
  ]);
  const ctrlKeys = { ControlLeft: 1, ControlRight: 2 };
  const control = 0x11;

  // The Windows virtual-key code of a physical key: letters by their capital,
  // the digit row by its digit, the keypad digits 0x60-0x69, 0 for a key the
  // game never tests (it still ends a key wait).
  function virtualKey(code) {
    let match = /^Key([A-Z])$/.exec(code);
    if (match) return match[1].charCodeAt(0);
    match = /^Digit([0-9])$/.exec(code);
    if (match) return 0x30 + Number(match[1]);
    match = /^Numpad([0-9])$/.exec(code);
    if (match) return 0x60 + Number(match[1]);
    return named[code] || 0;
  }

  function pack(code, action, ctrl) {
    const ctrlKey = ctrlKeys[code] || 0;
    const modifier = ctrlKey !== 0 || modifiers.has(code);
    const vk = ctrlKey ? control : modifier ? 0 : virtualKey(code);
    return vk | (action << 8) | (ctrl ? 1 << 10 : 0) | (modifier ? 1 << 11 : 0) | (ctrlKey << 12);
  }

  // Soft keyboards (and some remote desktops) leave `event.code` empty: the
  // key's meaning then stands in for it, as the key that types it on a
  // standard layout.
  const namedByKey = {
    Backspace: 'Backspace', Tab: 'Tab', Enter: 'Enter', Escape: 'Escape', ' ': 'Space',
    ArrowLeft: 'ArrowLeft', ArrowUp: 'ArrowUp', ArrowRight: 'ArrowRight', ArrowDown: 'ArrowDown',
    Control: 'ControlLeft', Shift: 'ShiftLeft', Alt: 'AltLeft', Meta: 'MetaLeft',
  };
  function codeOf(event) {
    if (event.code) return event.code;
    const key = event.key || '';
    if (/^[a-zA-Z]$/.test(key)) return 'Key' + key.toUpperCase();
    if (/^[0-9]$/.test(key)) return 'Digit' + key;
    return namedByKey[key] || (key.length === 1 ? 'Other' : key);
  }

  return {
    codeOf,
    press: (event) => pack(codeOf(event), event.repeat ? 1 : 0, event.ctrlKey),
    release: (code, ctrl) => pack(code, 2, ctrl),
    isFunctionKey: (code) => /^F[0-9]+$/.test(code),
    // The Ctrl chords the game tests; Ctrl+C ends the game as in a terminal.
    chordLetters: new Set(['KeyE', 'KeyZ', 'KeyW', 'KeyA', 'KeyS', 'KeyD']),
  };
})();
