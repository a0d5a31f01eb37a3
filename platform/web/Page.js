// The browser backend's side in the page: event routing, the window's size and Tab
// order in the page, what it announces, the error box and the pictures. Runs before
// the program (Emscripten's pre-js).

Module.listenForControl = (element, type, control) => {
  element.addEventListener(type, (event) => {
    if (Module.dispatchControlEvent(control, type, event)) {
      event.preventDefault();
    }
  });
};

// The window at its designed size, never smaller, so that the browser's zoom enlarges
// its text as it does the page's; on a touch screen a little larger, so that its
// smallest text is 12 px and its 22 px fields the 24 px a finger needs. Where the page
// is narrower, the window's area scrolls sideways (shell.html), not the page.
Module.fitWindow = (windowElement) => {
  const touch = matchMedia('(pointer: coarse)');
  const fit = () => {
    let smallest = Infinity;
    for (const element of windowElement.querySelectorAll('*')) {
      if (element.textContent.trim() !== '' && element.checkVisibility()) {
        smallest = Math.min(smallest, parseFloat(getComputedStyle(element).fontSize));
      }
    }
    const scale = touch.matches && smallest < 12 ? 12 / smallest : 1;
    // A transform leaves the window's place in the page as it was: the margins make
    // room for the part it adds.
    windowElement.style.transform = scale === 1 ? '' : `scale(${scale})`;
    windowElement.style.marginRight = `${(scale - 1) * windowElement.offsetWidth}px`;
    windowElement.style.marginBottom = `${(scale - 1) * windowElement.offsetHeight}px`;
  };
  if (!windowElement.tessarelFits) {
    windowElement.tessarelFits = true;
    touch.addEventListener('change', fit);
  }
  fit();
};

// A label never runs under the field it names: where its text is wider than the
// layout made room for (a reader's own letter and word spacing), the field moves right.
Module.keepBesideLabel = (label, field) => {
  const place = () => {
    // The label's whole width, of which offsetWidth drops the fraction; the window may
    // be drawn scaled.
    const scale = field.getBoundingClientRect().width / field.offsetWidth || 1;
    const labelRight = label.offsetLeft + Math.ceil(label.getBoundingClientRect().width / scale);
    const sameRow = label.offsetTop < field.offsetTop + field.offsetHeight &&
      field.offsetTop < label.offsetTop + label.offsetHeight;
    const designedLeft = parseFloat(field.style.left) || 0;
    const overlap = labelRight - designedLeft;
    field.style.translate = sameRow && label.offsetLeft < designedLeft && overlap > 0
      ? `${overlap}px` : '';
  };
  new ResizeObserver(place).observe(label);
};

// Tab and Shift+Tab at the ends of the window's order leave the window: the browser
// takes that one step itself, the window's controls out of its order meanwhile, so
// that the focus goes to the page's next or previous part or to the browser's own.
// They are back in it once the focus has gone, and before any next key.
{
  let held = [];
  const restore = () => {
    for (const control of held) {
      if (control.tabIndex === null) {
        control.element.removeAttribute('tabindex');
      } else {
        control.element.setAttribute('tabindex', control.tabIndex);
      }
    }
    held = [];
  };
  Module.tabOutOfWindow = (windowElement) => {
    held = [...windowElement.querySelectorAll('input, select, textarea, button, [tabindex]')]
      .map((element) => ({ element, tabIndex: element.getAttribute('tabindex') }));
    held.forEach((control) => { control.element.tabIndex = -1; });
    setTimeout(restore);
  };
  document.addEventListener('focusin', restore, true);
  window.addEventListener('blur', restore);

  // The way the Tab key being handled goes ('forward', 'backward'; '' when none is),
  // for a window the focus enters by it.
  let tabbing = '';
  document.addEventListener('keydown', (event) => {
    restore();
    const tab = event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;
    tabbing = !tab ? '' : event.shiftKey ? 'backward' : 'forward';
  }, true);
  for (const type of ['keyup', 'pointerdown']) {
    document.addEventListener(type, () => { tabbing = ''; }, true);
  }
  Module.tabDirection = () => tabbing;
}

// What the window says to assistive technology beyond what it shows, in a polite live
// region out of sight; what one event of the window's says is one message.
{
  let announced = [];
  Module.announce = (text) => {
    let region = document.getElementById('window-announcement');
    if (!region) {
      region = document.createElement('div');
      region.id = 'window-announcement';
      region.className = 'out-of-sight';
      region.setAttribute('aria-live', 'polite');
      document.body.appendChild(region);
    }
    if (announced.length === 0) {
      queueMicrotask(() => {
        region.textContent = announced.join('. ');
        announced = [];
      });
    }
    announced.push(text);
  };
}

Module.dataUrl = (type, bytes) => {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return `data:${type};base64,${btoa(binary)}`;
};

// The first of the glyph's images side by side, the colour of its bottom-left pixel
// transparent.
Module.showGlyph = (img, url, count) => {
  const source = new Image();
  source.onload = () => {
    const width = Math.floor(source.width / count);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = source.height;
    const context = canvas.getContext('2d');
    context.drawImage(source, 0, 0);
    const picture = context.getImageData(0, 0, width, source.height);
    const pixels = picture.data;
    const corner = (source.height - 1) * width * 4;
    const [red, green, blue] = pixels.slice(corner, corner + 3);
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] === red && pixels[i + 1] === green && pixels[i + 2] === blue) {
        pixels[i + 3] = 0;
      }
    }
    context.putImageData(picture, 0, 0);
    img.src = canvas.toDataURL('image/png');
    img.dataset.ready = 'true';
  };
  source.src = url;
};

// The error box: a modal dialog with the error mark, the title and the message. It
// gives the focus back to where it was when it closes.
Module.showErrorBox = (title, message) => {
  let box = document.getElementById('error-box');
  if (!box) {
    box = document.createElement('dialog');
    box.id = 'error-box';
    box.setAttribute('aria-labelledby', 'error-box-title');
    box.setAttribute('aria-describedby', 'error-box-message');
    box.innerHTML =
      '<h2 id="error-box-title"></h2>' +
      '<p><span class="error-mark" aria-hidden="true">&#x2716;</span>' +
      '<span id="error-box-message"></span></p>' +
      '<form method="dialog"><button type="submit">OK</button></form>';
    document.body.appendChild(box);
  }
  box.querySelector('#error-box-title').textContent = title;
  box.querySelector('#error-box-message').textContent = message;
  if (!box.open) {
    box.showModal();
  }
};

// False when the browser refuses to print the page.
Module.printPage = () => {
  try {
    window.print();
    return true;
  } catch (error) {
    return false;
  }
};
