// The one file's WebAssembly is base64 text inside this script. Emscripten would fetch
// that text as a data: URL, which the browser decodes on the page's own thread and
// only then hands over; decoded here, it goes to the compiler at once.
Module.instantiateWasm = (imports, receiveInstance) => {
  const base64 = wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1);
  const bytes = Uint8Array.fromBase64
    ? Uint8Array.fromBase64(base64)
    : Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
  WebAssembly.instantiate(bytes, imports)
    .then(({ instance, module }) => receiveInstance(instance, module), abort);
  return {};
};
