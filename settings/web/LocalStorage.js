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

// A page being left can say nothing more: where the browser keeps no more (its quota
// full, storage switched off), the settings stay as they were stored last.
Module.storeBytes = (key, bytes) => {
  let text = '';
  for (const byte of bytes) {
    text += String.fromCharCode(byte);
  }
  try {
    window.localStorage.setItem(key, text);
  } catch (error) {
    console.warn(`The settings are not kept: ${error.message}`);
  }
};

// Listeners run in the order they were added: this one after the window's own.
Module.whenPageLeft = (handler) => window.addEventListener('pagehide', () => handler());
