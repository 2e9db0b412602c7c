// The AudioWorklet that plays the C++ tone renderer's samples: tones arrive as messages
// [hz, start, end] (a silence as [0, at]) in seconds on the audio clock.
class ToneProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.wasm);
    this.renderer = new WebAssembly.Instance(module, {wasi_snapshot_preview1: {proc_exit() {}}}).exports;
    this.renderer._initialize();
    this.renderer.start(sampleRate);
    this.firstFrame = null;
    this.waiting = [];
    this.port.onmessage = (event) => this.waiting.push(event.data);
  }

  process(inputs, outputs) {
    if (this.firstFrame === null) this.firstFrame = currentFrame;
    const base = this.firstFrame / sampleRate;
    for (const [hz, start, end] of this.waiting) {
      if (hz > 0) this.renderer.tone(hz, start - base, end - base);
      else this.renderer.silence(start - base);
    }
    this.waiting.length = 0;
    // Quanta the browser did not ask for (it skips a few after the node is made) are rendered
    // and dropped, so that the renderer's samples stay on the audio clock's frames.
    for (let gap = currentFrame - this.firstFrame - this.renderer.position(); gap > 0; gap -= 128) {
      this.renderer.render(Math.min(128, gap));
    }
    const channel = outputs[0][0];
    channel.set(new Float32Array(this.renderer.memory.buffer, this.renderer.render(channel.length), channel.length));
    return true;
  }
}
registerProcessor('tone-processor', ToneProcessor);
