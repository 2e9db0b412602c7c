// An AudioWorklet that tells the audio-clock time of every onset it hears: a sample that is not
// silent after at least 5 ms of exact silence.
class OnsetProbe extends AudioWorkletProcessor {
  constructor() {
    super();
    this.quiet = Infinity;
  }

  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (!channel) return true;
    for (let i = 0; i < channel.length; ++i) {
      if (channel[i] === 0) {
        ++this.quiet;
        continue;
      }
      if (this.quiet >= 0.005 * sampleRate) this.port.postMessage((currentFrame + i) / sampleRate);
      this.quiet = 0;
    }
    return true;
  }
}
registerProcessor('onset-probe', OnsetProbe);
