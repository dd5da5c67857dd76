// The page's language: the one the player picked on the page (remembered),
// else the first of the browser's languages (navigator.languages) that the
// game speaks, else Chinese. The game is told by --lang; the page's own
// labels, help and messages come from the same catalogues as the game's
// texts (po/*.po), which the build writes in below.
'use strict';

(() => {
  // { language: { Chinese original: translation } }, from the build.
  const catalogues = /* page texts */{};
  const remembered = 'kf-language';
  const names = { zh: '中文', en: 'English' };

  const spoken = (code) => code === 'zh' || Object.hasOwn(catalogues, code);
  const codeOf = (name) => name.toLowerCase().split(/[-_.@]/)[0];

  function chosen() {
    const picked = localStorage.getItem(remembered);
    if (picked && spoken(picked)) return picked;
    for (const name of navigator.languages || [navigator.language || '']) {
      if (spoken(codeOf(name))) return codeOf(name);
    }
    return 'zh';
  }

  const code = chosen();
  const catalogue = catalogues[code] || {};

  // A text of the page in the player's language, each "{}" filled in turn.
  function text(original, ...values) {
    let filled = Object.hasOwn(catalogue, original) ? catalogue[original] : original;
    for (const value of values) filled = filled.replace('{}', () => String(value));
    return filled;
  }

  // The labels written in the page itself: text and the names read aloud.
  function translatePage() {
    document.documentElement.lang = code === 'zh' ? 'zh-CN' : code;
    document.title = text(document.title);
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const trimmed = node.data.trim();
      if (trimmed && Object.hasOwn(catalogue, trimmed)) node.data = node.data.replace(trimmed, catalogue[trimmed]);
    }
    for (const element of document.querySelectorAll('[aria-label]')) {
      element.setAttribute('aria-label', text(element.getAttribute('aria-label')));
    }
  }

  // The switch, at the head of the help: a new choice is remembered and the
  // page starts again in it.
  function addSwitch() {
    const select = document.createElement('select');
    select.id = 'language';
    select.setAttribute('aria-label', 'Language / 语言');
    for (const language of Object.keys(names).filter(spoken)) {
      select.append(new Option(names[language], language, false, language === code));
    }
    select.addEventListener('change', () => {
      localStorage.setItem(remembered, select.value);
      location.reload();
    });
    const line = document.createElement('p');
    line.append(select);
    document.querySelector('#help summary').after(line);
  }

  if (code !== 'zh') translatePage();
  addSwitch();
  window.kfText = text;
  window.kfLanguage = { code, arguments: ['--lang', code] };
})();
