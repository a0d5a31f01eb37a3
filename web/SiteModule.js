// The site's WebAssembly is the file beside its page. Fetched here rather than by
// Emscripten, whose fetch that the browser refuses (the page opened from the disk)
// ends in nothing the page hears of: here it ends the program, and the page says so.
Module.instantiateWasm = (imports, receiveInstance) => {
  fetch(wasmBinaryFile)
    .then((response) => {
      if (!response.ok) {
        throw new Error(`${wasmBinaryFile}: ${response.status} ${response.statusText}`);
      }
      return response.arrayBuffer();
    })
    .then((bytes) => WebAssembly.instantiate(bytes, imports))
    .then(({ instance, module }) => receiveInstance(instance, module), abort);
  return {};
};
