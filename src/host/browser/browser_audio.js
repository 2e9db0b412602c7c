// The web host's speaker (an emscripten JavaScript library beside page_library.js): square waves in
// Web Audio, scheduled on the audio clock, through the page's life. The sound is started by the
// run's starting gesture; a context the browser suspends (a call, a locked phone) is resumed
// on the next key, tap or return to the page; a hidden page is muted, its clock going on; and
// after the same silence the window's sound device rests after, the context is suspended too,
// resumed by the next tone. No tone is ever left waiting in a context that does not play: what
// was scheduled when the sound stopped is dropped.

var LibraryKavorimentasAudio = {
  $KavAudio: {
    // Set by kav_audio_setup from the C++ side (the tone renderer's and the window's values).
    volume: 0.15,
    rampSeconds: 0.0015,
    restAfter: 5,
    // The game's "now" lies this far ahead of what the sound card plays, so that a tone the game
    // starts now is still in the audio clock's future.
    leadSeconds: 0.025,
    audio: null,  // {context, master, chains, offset, lastEnd}
    hidden: false,
    resting: false,   // suspended by us after a silence, not by the browser
    resuming: false,  // asked to play again, not yet playing
    restTimer: 0,
    hostNow: null,  // the run's clock, from page_library.js
    sound: null,    // in the test mode: the tones as scheduled, for the test to read

    // Browsers let a page sound only after a gesture: this runs inside one.
    start: function() {
      if (KavAudio.audio) {
        KavAudio.wake();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      var context = null;
      try {
        context = Context ? new Context({latencyHint: 'interactive'}) : null;
      } catch (error) {
        context = null;
      }
      if (!context) {
        console.warn('kavorimentas: no Web Audio in this browser; the game plays silently');
        return;
      }
      var master = context.createGain();
      master.gain.value = KavAudio.hidden ? 0 : 1;
      master.connect(context.destination);
      KavAudio.audio = {context: context, master: master, chains: [], offset: null, lastEnd: 0};
      context.onstatechange = KavAudio.onStateChange;
      context.resume();
      document.addEventListener('visibilitychange', KavAudio.onVisibility);
      KavAudio.planRest();  // a run that begins in silence rests as well
    },

    // A key, a tap or the page shown again: sound that the browser stopped plays again.
    wake: function() {
      var audio = KavAudio.audio;
      if (!audio || KavAudio.hidden || audio.context.state === 'running' || audio.context.state === 'closed') return;
      KavAudio.resume();
    },

    // Tones scheduled while the context comes back sound once it does; if it cannot, they go.
    resume: function() {
      var audio = KavAudio.audio;
      if (KavAudio.resuming) return;
      KavAudio.resuming = true;
      audio.context.resume().then(function() {
        KavAudio.resuming = false;
      }, function() {
        KavAudio.resuming = false;
        KavAudio.dropAll();
      });
    },

    onStateChange: function() {
      var audio = KavAudio.audio;
      if (audio.context.state === 'running') {
        KavAudio.resting = false;
        return;
      }
      if (KavAudio.resuming) return;
      // Stopped, by the browser or by our rest: what was scheduled would sound late, at the
      // resumption, and must not.
      KavAudio.dropAll();
    },

    onVisibility: function() {
      KavAudio.hidden = document.visibilityState === 'hidden';
      var audio = KavAudio.audio;
      audio.master.gain.setValueAtTime(KavAudio.hidden ? 0 : 1, audio.context.currentTime);
      if (KavAudio.hidden) {
        KavAudio.dropAll();
      } else {
        KavAudio.wake();
      }
    },

    dropAll: function() {
      var audio = KavAudio.audio;
      audio.chains.forEach(function(chain) {
        chain.cut = true;
        try {
          chain.osc.stop();
        } catch (ignored) {
          // not started yet in a suspended context: it never will be
        }
        chain.gain.disconnect();
      });
      audio.chains = [];
      audio.lastEnd = 0;
      audio.offset = null;
    },

    // After `restAfter` seconds without sound the context is suspended, as the window's sound
    // device rests; the next tone resumes it.
    planRest: function() {
      clearTimeout(KavAudio.restTimer);
      var audio = KavAudio.audio;
      var quietIn = audio.lastEnd - audio.context.currentTime + KavAudio.restAfter;
      KavAudio.restTimer = setTimeout(function() {
        if (audio.context.state !== 'running' || audio.lastEnd + KavAudio.restAfter > audio.context.currentTime) {
          if (audio.context.state === 'running') KavAudio.planRest();
          return;
        }
        if (KavAudio.resuming) return;
        KavAudio.resting = true;
        audio.context.suspend();
      }, Math.max(0, quietIn * 1000) + 50);
    },

    // Whether a tone can be scheduled now: a context that sounds, or one resting after a
    // silence (the tone wakes it). Nothing while the page is hidden or the browser holds the sound.
    ready: function() {
      var audio = KavAudio.audio;
      if (!audio || KavAudio.hidden) return false;
      var state = audio.context.state;
      if (state === 'running') return true;
      if (state === 'suspended' && (KavAudio.resting || KavAudio.resuming)) {
        KavAudio.resume();
        return true;
      }
      return false;
    },

    ramp: function(up) {
      var points = new Float32Array(32);
      for (var i = 0; i < points.length; ++i) {
        var x = i / (points.length - 1);
        var level = KavAudio.volume * (0.5 - 0.5 * Math.cos(Math.PI * x));
        points[up ? i : points.length - 1 - i] = level;
      }
      return points;
    },

    // Seconds on the run's clock as seconds on the audio clock. The two are tied afresh only
    // while nothing sounds or waits to sound, so that a melody keeps its rhythm exactly.
    audioTime: function(hostTime) {
      var audio = KavAudio.audio;
      var now = audio.context.currentTime;
      if (audio.offset === null || audio.lastEnd <= now) {
        audio.offset = now - KavAudio.hostNow() + KavAudio.leadSeconds;
      }
      return hostTime + audio.offset;
    },

    fade: function(param, up, at, seconds) {
      try {
        param.setValueCurveAtTime(KavAudio.ramp(up), at, seconds);
      } catch (error) {
        // Another automation event lies inside the ramp: a straight ramp instead, and if even
        // that cannot be placed, the level as it is; the sound must never stop the game.
        try {
          param.linearRampToValueAtTime(up ? KavAudio.volume : 0, at + seconds);
        } catch (ignored) {
          console.warn('kavorimentas: a ramp of the sound could not be placed');
        }
      }
    },

    tone: function(hz, startHost, endHost) {
      if (!(hz > 0) || !KavAudio.ready()) return;
      var audio = KavAudio.audio;
      var context = audio.context;
      var now = context.currentTime;
      var wanted = KavAudio.audioTime(startHost);
      var end = KavAudio.audioTime(endHost);
      if (KavAudio.sound) KavAudio.sound.push({hz: hz, start: wanted, end: end});
      // A tone the program was too late for sounds for what is left of it.
      var start = Math.max(wanted, now);
      if (!(end > start)) return;
      var last = audio.chains.length ? audio.chains[audio.chains.length - 1] : null;
      // A tone that follows the one before it directly (or after a gap shorter than a ramp: the
      // program woke a moment late to start it) goes on in the same wave, without a fade.
      if (last && !last.cut && start >= last.end - 1e-6 && start - last.end < KavAudio.rampSeconds &&
          last.fadeAt > now) {
        var ramp = Math.min(KavAudio.rampSeconds, end - start);
        last.gain.gain.cancelScheduledValues(last.fadeAt);
        last.osc.frequency.setValueAtTime(hz, start);
        KavAudio.fade(last.gain.gain, false, end - ramp, ramp);
        last.osc.stop(end);
        last.end = end;
        last.fadeAt = end - ramp;
        audio.lastEnd = Math.max(audio.lastEnd, end);
        KavAudio.planRest();
        return;
      }
      var osc = context.createOscillator();
      osc.type = 'square';
      osc.frequency.setValueAtTime(hz, start);
      var gain = context.createGain();
      gain.gain.setValueAtTime(0, 0);
      var edge = Math.min(KavAudio.rampSeconds, (end - start) / 2.5);
      KavAudio.fade(gain.gain, true, start, edge);
      KavAudio.fade(gain.gain, false, end - edge, edge);
      osc.connect(gain);
      gain.connect(audio.master);
      var chain = {osc: osc, gain: gain, start: start, end: end, fadeAt: end - edge, upEnd: start + edge, cut: false};
      osc.onended = function() {
        gain.disconnect();
        var at = audio.chains.indexOf(chain);
        if (at >= 0) audio.chains.splice(at, 1);
      };
      osc.start(start);
      osc.stop(end);
      audio.chains.push(chain);
      audio.lastEnd = Math.max(audio.lastEnd, end);
      KavAudio.planRest();
    },

    // Silence from `atHost` on: tones still to come are dropped, a sounding one fades out.
    silence: function(atHost) {
      var audio = KavAudio.audio;
      if (!audio || audio.context.state !== 'running') return;
      var now = audio.context.currentTime;
      var at = Math.max(KavAudio.audioTime(atHost), now);
      var lastEnd = now;
      audio.chains.slice().forEach(function(chain) {
        if (chain.start >= at) {
          chain.cut = true;
          chain.osc.stop(now);
          return;
        }
        if (chain.end > at && chain.fadeAt > at) {
          var from = Math.max(at, chain.upEnd);
          chain.gain.gain.cancelScheduledValues(from);
          KavAudio.fade(chain.gain.gain, false, from, KavAudio.rampSeconds);
          chain.end = from + KavAudio.rampSeconds;
          chain.fadeAt = from;
          chain.osc.stop(chain.end);
        }
        chain.cut = true;
        lastEnd = Math.max(lastEnd, chain.end);
      });
      audio.lastEnd = lastEnd;
    },

    // Sound work in the order the program asked for it, run when it next waits.
    queue: [],
    later: function(work) {
      KavAudio.queue.push(work);
      if (KavAudio.queue.length === 1) Promise.resolve().then(KavAudio.flush);
    },
    flush: function() {
      var queue = KavAudio.queue;
      KavAudio.queue = [];
      queue.forEach(function(work) { work(); });
    },

    // A new run ties the clocks afresh.
    runBegins: function() {
      if (KavAudio.audio) KavAudio.audio.offset = null;
    },
  },

  kav_audio_setup__deps: ['$KavAudio'],
  kav_audio_setup: function(volume, rampSeconds, restAfter) {
    KavAudio.volume = volume;
    KavAudio.rampSeconds = rampSeconds;
    KavAudio.restAfter = restAfter;
  },

  // The sound's nodes are made once the program has gone to wait (a microtask), not while it
  // is about to go on: a tone is due on the audio clock well after that, by the lead.
  kav_tone__deps: ['$KavAudio'],
  kav_tone: function(hz, start, end) {
    KavAudio.later(function() { KavAudio.tone(hz, start, end); });
  },

  kav_silence__deps: ['$KavAudio'],
  kav_silence: function(at) {
    KavAudio.later(function() { KavAudio.silence(at); });
  },
};

mergeInto(LibraryManager.library, LibraryKavorimentasAudio);
