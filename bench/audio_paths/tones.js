// The tones both pages play. Without "now" in the address: every 100 ms a 30 ms click and every
// 500 ms two 50 ms tones back to back, handed over 60 ms ahead as the game's speaker does. With
// "now": a 30 ms tone every 100 ms that starts at the page's "now" (as a key's tone does), heard
// back by an onset probe. "lead=MS" sets how far the sound is scheduled ahead of the page's clock
// (the game's: 25 ms); "silent" plays nothing, the sound running.
var bench = {
  params: new URLSearchParams(location.search),
  requested: [],
  onsets: [],
  context: null,
};
bench.now = bench.params.has('now');
bench.lead = bench.params.has('lead') ? Number(bench.params.get('lead')) / 1000 : 0.025;

bench.play = function(tone, clock) {
  if (bench.params.has('silent')) return;
  if (bench.now) {
    setInterval(function() {
      var t = clock();
      tone(300, t, t + 0.03);
    }, 100);
    return;
  }
  var next = clock() + 0.1;
  var n = 0;
  setInterval(function() {
    for (var now = clock(); next < now + 0.06; next += 0.1, n += 1) {
      if (n % 5 === 0) {
        tone(1000, next, next + 0.05);
        tone(2000, next + 0.05, next + 0.1);
      } else {
        tone(37 + (n * 53) % 200, next, next + 0.03);
      }
    }
  }, 20);
};

bench.listen = async function(context, source) {
  await context.audioWorklet.addModule('onset_probe.js');
  var probe = new AudioWorkletNode(context, 'onset-probe', {numberOfInputs: 1, numberOfOutputs: 0});
  probe.port.onmessage = function(event) { bench.onsets.push(event.data); };
  source.connect(probe);
};
