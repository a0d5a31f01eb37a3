// The settings file's side in the page (Emscripten's pre-js): bytes in local storage,
// one character each.

// null for none, or where the page may keep nothing (storage switched off).
Module.readStoredBytes = (key) => {
  try {
    const text = window.localStorage.getItem(key);
    return text === null ? null : Array.from(text, (character) => character.charCodeAt(0));
  } catch (error) {
    return null;
  }
};

Module.storeBytes = (key, bytes) => {
  let text = '';
  for (const byte of bytes) {
    text += String.fromCharCode(byte);
  }
  window.localStorage.setItem(key, text);
};

// Listeners run in the order they were added: this one after the window's own.
Module.whenPageLeft = (handler) => window.addEventListener('pagehide', () => handler());
