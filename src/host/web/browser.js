// The web host's page side (an emscripten JavaScript library): the canvas, the key events, the
// speaker in Web Audio and the page's clock. The program itself runs in C++ (web_host.cpp);
// what it waits for ends here, in the browser's own event loop.
//
// window.kavorimentas is what the page tells a test or a benchmark: whether it waits for the
// starting gesture, the runs begun, the frames shown, and in the test mode (address with "?test")
// the runs' trace and the tones as scheduled on the audio clock.

var LibraryKavorimentas = {
  $Kav: {
    testMode: false,
    runStart: 0,
    timeOfDay: 0,
    startModifiers: 0,
    keys: [],
    resized: false,
    wake: null,
    starting: null,
    canvas: null,
    context: null,
    prompt: null,
    audio: null,
    page: null,
    // A square wave at 0.15 of full scale, with raised-cosine ramps of 1.5 ms at its edges.
    volume: 0.15,
    rampSeconds: 0.0015,
    // The game's "now" lies this far ahead of what the sound card plays, so that a tone the game
    // starts now is still in the audio clock's future.
    leadSeconds: 0.025,

    hostNow: function() {
      return (performance.now() - Kav.runStart) / 1000;
    },

    modifiers: function(event) {
      var state = function(name) {
        return event.getModifierState ? event.getModifierState(name) : false;
      };
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
             (state('CapsLock') ? 8 : 0) | (state('NumLock') ? 16 : 0) | (state('ScrollLock') ? 32 : 0);
    },

    // The program runs on in a task of its own, never inside the event that woke it: key
    // events dispatched together are all queued first, and the game reads them at its next
    // step, so that the keyboard buffer's limit of 15 acts as on the other hosts.
    wakeUp: function() {
      var wake = Kav.wake;
      Kav.wake = null;
      if (wake) setTimeout(wake, 0);
    },

    onKey: function(event) {
      // F11 stays the browser's full screen; every other key belongs to the game, so that Alt,
      // Tab, the arrows or a letter never open a menu, move the focus, scroll or find.
      if (event.code === 'F11') return;
      event.preventDefault();
      if (event.type !== 'keydown' || event.isComposing) return;
      var bits = Kav.modifiers(event);
      if (Kav.starting) {
        Kav.starting(bits);
        return;
      }
      var lock = event.code === 'CapsLock' || event.code === 'NumLock' || event.code === 'ScrollLock';
      if (lock && event.repeat) return;
      Kav.keys.push({code: event.code, key: event.key, bits: bits});
      Kav.wakeUp();
    },

    onPointer: function(event) {
      if (Kav.starting) Kav.starting(Kav.modifiers(event));
    },

    onResize: function() {
      Kav.resized = true;
      Kav.wakeUp();
    },

    // The page shows the screen as the window does: each pixel repeated a whole number of times
    // (nearest neighbour) to a picture at least as large as its area, which the browser scales
    // down to the area smoothly, so edges are at most one pixel soft.
    drawView: function(x, y, w, h) {
      var context = Kav.viewContext;
      var canvas = Kav.canvas;
      context.imageSmoothingEnabled = false;
      if (x === undefined) {
        context.drawImage(canvas, 0, 0, Kav.view.width, Kav.view.height);
        return;
      }
      // The view is a whole multiple of the canvas: the part drawn covers whole view pixels.
      var sx = Kav.view.width / canvas.width;
      var sy = Kav.view.height / canvas.height;
      context.drawImage(canvas, x, y, w, h, x * sx, y * sy, w * sx, h * sy);
    },

    showPrompt: function(text) {
      Kav.prompt.textContent = text;
      Kav.prompt.style.display = text ? 'flex' : 'none';
    },

    // Browsers let a page sound only after a gesture: this runs inside one.
    startAudio: function() {
      if (Kav.audio) {
        if (Kav.audio.context.state !== 'running') Kav.audio.context.resume();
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
      Kav.audio = {context: context, chains: [], offset: null, lastEnd: 0};
      context.resume();
    },

    ramp: function(up) {
      var points = new Float32Array(32);
      for (var i = 0; i < points.length; ++i) {
        var x = i / (points.length - 1);
        var level = Kav.volume * (0.5 - 0.5 * Math.cos(Math.PI * x));
        points[up ? i : points.length - 1 - i] = level;
      }
      return points;
    },

    // Seconds on the run's clock as seconds on the audio clock. The two are tied afresh only
    // while nothing sounds or waits to sound, so that a melody keeps its rhythm exactly.
    audioTime: function(hostTime) {
      var audio = Kav.audio;
      var now = audio.context.currentTime;
      if (audio.offset === null || audio.lastEnd <= now) {
        audio.offset = now - Kav.hostNow() + Kav.leadSeconds;
      }
      return hostTime + audio.offset;
    },

    fade: function(param, up, at, seconds) {
      try {
        param.setValueCurveAtTime(Kav.ramp(up), at, seconds);
      } catch (error) {
        // Another automation event lies inside the ramp: a straight ramp instead, and if even
        // that cannot be placed, the level as it is; the sound must never stop the game.
        try {
          param.linearRampToValueAtTime(up ? Kav.volume : 0, at + seconds);
        } catch (ignored) {
          console.warn('kavorimentas: a ramp of the sound could not be placed');
        }
      }
    },

    playing: function() {
      return Kav.audio !== null && Kav.audio.context.state === 'running';
    },

    tone: function(hz, startHost, endHost) {
      if (!Kav.playing() || !(hz > 0)) return;
      var audio = Kav.audio;
      var context = audio.context;
      var now = context.currentTime;
      var wanted = Kav.audioTime(startHost);
      var end = Kav.audioTime(endHost);
      if (Kav.testMode) Kav.page.sound.push({hz: hz, start: wanted, end: end});
      // A tone the program was too late for sounds for what is left of it.
      var start = Math.max(wanted, now);
      if (!(end > start)) return;
      var last = audio.chains.length ? audio.chains[audio.chains.length - 1] : null;
      // A tone that follows the one before it directly (or after a gap shorter than a ramp: the
      // program woke a moment late to start it) goes on in the same wave, without a fade.
      if (last && !last.cut && start >= last.end - 1e-6 && start - last.end < Kav.rampSeconds &&
          last.fadeAt > now) {
        var ramp = Math.min(Kav.rampSeconds, end - start);
        last.gain.gain.cancelScheduledValues(last.fadeAt);
        last.osc.frequency.setValueAtTime(hz, start);
        Kav.fade(last.gain.gain, false, end - ramp, ramp);
        last.osc.stop(end);
        last.end = end;
        last.fadeAt = end - ramp;
        audio.lastEnd = Math.max(audio.lastEnd, end);
        return;
      }
      var osc = context.createOscillator();
      osc.type = 'square';
      osc.frequency.setValueAtTime(hz, start);
      var gain = context.createGain();
      gain.gain.setValueAtTime(0, 0);
      var edge = Math.min(Kav.rampSeconds, (end - start) / 2.5);
      Kav.fade(gain.gain, true, start, edge);
      Kav.fade(gain.gain, false, end - edge, edge);
      osc.connect(gain);
      gain.connect(context.destination);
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
    },

    // Silence from `atHost` on: tones still to come are dropped, a sounding one fades out.
    silence: function(atHost) {
      if (!Kav.playing()) return;
      var audio = Kav.audio;
      var now = audio.context.currentTime;
      var at = Math.max(Kav.audioTime(atHost), now);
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
          Kav.fade(chain.gain.gain, false, from, Kav.rampSeconds);
          chain.end = from + Kav.rampSeconds;
          chain.fadeAt = from;
          chain.osc.stop(chain.end);
        }
        chain.cut = true;
        lastEnd = Math.max(lastEnd, chain.end);
      });
      audio.lastEnd = lastEnd;
    },
  },

  kav_page_start__deps: ['$Kav'],
  kav_page_start: function() {
    Kav.testMode = new URLSearchParams(location.search).has('test');
    Kav.canvas = document.getElementById('screen');
    Kav.context = Kav.canvas.getContext('2d', {alpha: false});
    Kav.view = document.getElementById('view');
    Kav.viewContext = Kav.view.getContext('2d', {alpha: false});
    Kav.prompt = document.getElementById('prompt');
    Kav.page = window.kavorimentas = {waiting: false, runs: 0, frames: 0, firstFrame: null, failed: null, trace: [], sound: []};
    window.addEventListener('keydown', Kav.onKey, true);
    window.addEventListener('keyup', Kav.onKey, true);
    window.addEventListener('pointerdown', Kav.onPointer, true);
    window.addEventListener('resize', Kav.onResize);
    return Kav.testMode ? 1 : 0;
  },

  kav_wait_for_start__deps: ['$Kav'],
  kav_wait_for_start: function(first) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (first) Kav.showPrompt('Bitte klicken oder eine Taste dr\u00fccken, um Kavorimentas zu starten.');
      if (Kav.resized) {
        Kav.resized = false;
        wakeUp(0);
        return;
      }
      Kav.page.waiting = true;
      var settled = false;
      Kav.wake = function() {
        if (settled) return;
        settled = true;
        Kav.starting = null;
        Kav.resized = false;
        wakeUp(0);
      };
      Kav.starting = function(bits) {
        if (settled) return;
        settled = true;
        Kav.starting = null;
        Kav.wake = null;
        Kav.startModifiers = bits;
        Kav.keys = [];
        Kav.startAudio();
        Kav.showPrompt('');
        Kav.page.waiting = false;
        Kav.page.runs += 1;
        wakeUp(1);
      };
    });
  },

  kav_run_begins__deps: ['$Kav'],
  kav_run_begins: function() {
    Kav.runStart = performance.now();
    var date = new Date();
    Kav.timeOfDay = date.getHours() * 3600 + date.getMinutes() * 60 + date.getSeconds() +
                    date.getMilliseconds() / 1000;
    if (Kav.audio) Kav.audio.offset = null;
    return Kav.startModifiers;
  },

  kav_now__deps: ['$Kav'],
  kav_now: function() {
    return Kav.hostNow();
  },

  kav_time_of_day__deps: ['$Kav'],
  kav_time_of_day: function() {
    return Kav.timeOfDay;
  },

  kav_wait__deps: ['$Kav'],
  kav_wait: function(seconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (Kav.keys.length || Kav.resized) {
        wakeUp();
        return;
      }
      var timer = 0;
      var woken = false;
      var done = function() {
        if (woken) return;
        woken = true;
        clearTimeout(timer);
        Kav.wake = null;
        wakeUp();
      };
      // Whole milliseconds, rounded up: a timer that fires before the moment costs another wait.
      timer = setTimeout(done, Math.max(0, Math.ceil(seconds * 1000)));
      Kav.wake = done;
    });
  },

  kav_take_key__deps: ['$Kav'],
  kav_take_key: function(code, codeSize, key, keySize) {
    var event = Kav.keys.shift();
    if (!event) return -1;
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    return event.bits;
  },

  kav_take_resize__deps: ['$Kav'],
  kav_take_resize: function() {
    var resized = Kav.resized;
    Kav.resized = false;
    return resized ? 1 : 0;
  },

  kav_viewport: function(width, height, pixelRatio) {
    var ratio = window.devicePixelRatio || 1;
    HEAP32[width >> 2] = Math.round(window.innerWidth * ratio);
    HEAP32[height >> 2] = Math.round(window.innerHeight * ratio);
    HEAPF64[pixelRatio >> 3] = ratio;
  },

  kav_place_screen__deps: ['$Kav'],
  kav_place_screen: function(x, y, width, height, pixelRatio, repeatX, repeatY) {
    var view = Kav.view;
    view.width = Kav.canvas.width * repeatX;
    view.height = Kav.canvas.height * repeatY;
    var style = view.style;
    style.left = (x / pixelRatio) + 'px';
    style.top = (y / pixelRatio) + 'px';
    style.width = (width / pixelRatio) + 'px';
    style.height = (height / pixelRatio) + 'px';
    Kav.drawView();
  },

  kav_present__deps: ['$Kav'],
  kav_present: function(rgba, width, height, x, y, w, h) {
    var canvas = Kav.canvas;
    var whole = canvas.width !== width || canvas.height !== height;
    if (whole) {
      canvas.width = width;
      canvas.height = height;
      x = 0;
      y = 0;
      w = width;
      h = height;
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Kav.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    if (whole) {
      Kav.drawView();
    } else {
      Kav.drawView(x, y, w, h);
    }
    Kav.view.style.visibility = 'visible';
    if (Kav.page.firstFrame === null) Kav.page.firstFrame = performance.now();
    Kav.page.frames += 1;
  },

  kav_tone__deps: ['$Kav'],
  kav_tone: function(hz, start, end) {
    Kav.tone(hz, start, end);
  },

  kav_silence__deps: ['$Kav'],
  kav_silence: function(at) {
    Kav.silence(at);
  },

  kav_trace__deps: ['$Kav'],
  kav_trace: function(line) {
    Kav.page.trace.push(UTF8ToString(line));
  },

  kav_console: function(text) {
    console.log(UTF8ToString(text));
  },

  kav_fail__deps: ['$Kav'],
  kav_fail: function(message) {
    var text = UTF8ToString(message);
    console.error(text);
    Kav.page.failed = text;
    Kav.view.style.visibility = 'hidden';
    Kav.showPrompt(text);
  },
};

mergeInto(LibraryManager.library, LibraryKavorimentas);
