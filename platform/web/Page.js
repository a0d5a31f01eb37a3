// The browser backend's side in the page: event routing, the error box, the window's
// scale and the pictures. Runs before the program (Emscripten's pre-js).

Module.listenForControl = (element, type, control) => {
  element.addEventListener(type, (event) => {
    if (Module.dispatchControlEvent(control, type, event)) {
      event.preventDefault();
    }
  });
};

// The window at its own size, scaled down as a whole where the page is narrower.
Module.fitWindow = (windowElement) => {
  const fit = () => {
    const width = windowElement.offsetWidth;
    const room = document.documentElement.clientWidth;
    const scale = width > 0 && room < width ? room / width : 1;
    windowElement.style.transform = scale < 1 ? `scale(${scale})` : '';
    windowElement.style.marginBottom =
      scale < 1 ? `${-(1 - scale) * windowElement.offsetHeight}px` : '';
  };
  if (!windowElement.tessarelFits) {
    windowElement.tessarelFits = true;
    window.addEventListener('resize', fit);
  }
  fit();
};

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
