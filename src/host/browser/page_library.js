// The web host's page side (an emscripten JavaScript library): the canvas, the key events,
// taps and clicks, the on-screen keys and the page's clock; the speaker is browser_audio.js.
// The program itself runs in C++ (web_host.cpp); what it waits for ends here, in the browser's
// own event loop.
//
// window.kavorimentas is what the page tells a test or a benchmark: whether it waits for the
// starting gesture, the runs begun, the frames shown, and in the test mode (address with "?test")
// the runs' trace and the tones as scheduled on the audio clock.

var LibraryKavorimentas = {
  $Kav__deps: ['$KavAudio'],
  $Kav: {
    testMode: false,
    // The run's clock in milliseconds. Its pace is performance.now() less runStart and less
    // `behind`, which each wake of the program sets (wakeAt), so that the clock reads the moment
    // the wake was for, not the moment the browser got round to it. While the program then runs
    // the clock stands at that moment (`woke`), as long as the step takes no longer than
    // `mostStanding`: the wasm code draws a screen in a few milliseconds where native code takes
    // a fraction of one, and a clock that ran on through the drawing would start a page's frames
    // and read the clock's ticks that much later than the window and headless do.
    runStart: 0,
    behind: 0,
    woke: 0,
    lastRead: 0,
    // How far the run's clock may fall behind performance.now() at a late wake, and run ahead
    // of it at a timer that fires a little early: far less than the sound's lead, so that a
    // tone started on the run's clock is still in the audio clock's future.
    mostBehind: 2,
    mostAhead: 1,
    // How long the clock may stand while the program runs: a step beyond it (a long search, a
    // loop that never waits) sees the clock go on, this far behind its pace. Well within the
    // sound's lead.
    mostStanding: 10,
    // Tasks run after the current one, through a message port: unlike setTimeout, no task
    // posted so counts as nested in the task before it, so a timer set in it is never held
    // back to the 4 ms that browsers give timers set in a chain of timers.
    port: null,
    later: [],
    // Browsers hold a timer set in a chain of nested timers to at least this many milliseconds.
    shortestNestedTimer: 4,
    timeOfDay: 0,
    startModifiers: 0,
    // Key events and clicks waiting for the program: {code, key, bits, at} or {click, x, y, at},
    // `at` being the event's own time on the run's clock.
    input: [],
    resized: false,
    // What was presented since the browser last painted: the screen's pixels and the part of
    // them that changed, {rgba, x, y, w, h}, and the view's, {view, vx, vy, vw, vh}.
    pending: null,
    frameAsked: false,
    wake: null,
    starting: null,
    canvas: null,
    context: null,
    view: null,
    viewContext: null,
    stage: null,
    prompt: null,
    hint: null,
    keys: null,
    live: null,
    page: null,
    // The modifier bits the C++ side names (browser_modifier in browser.h), given at the start.
    bit: {shift: 1, ctrl: 2, alt: 4, caps: 8, num: 16, scroll: 32},
    keyboardUsed: false,
    // The text grid as the game printed it (row -> characters), and the rows changed since the
    // live region last heard of them.
    textRows: {},
    textScreen: 0,  // the height of the screen the grid belongs to
    changedRows: {},
    // What was last read out of each row, and when: {text, at}.
    spokenRows: {},
    coarse: null,  // the media query of a touch screen
    promptRead: '',  // the prompt last read out
    liveTimer: 0,
    typedAt: 0,  // when the game last wrote text, on performance.now()'s time line
    typingPause: 400,  // how long the typing pauses before the rows are read out (ms)

    // The clock's pace: where it would be had it not stood since the last wake.
    paceMs: function() {
      return performance.now() - Kav.runStart - Kav.behind;
    },

    // The local time of day at `moment` on performance.now()'s time line, in seconds since
    // midnight. The wall clock (Date) counts whole milliseconds, which would put every clock tick
    // of the run up to a millisecond off the window's, where a key that comes within that
    // millisecond of a tick ends the pause after it a tick apart; so the time is taken from the
    // page's own time origin, to the fraction of a millisecond, as long as it agrees with the
    // wall clock (which a page open for long, or a clock set meanwhile, parts them from).
    secondsSinceMidnight: function(moment) {
      var wall = new Date().getTime() - (performance.now() - moment);
      var precise = performance.timeOrigin + moment;
      var at = Math.abs(precise - wall) < 2 ? precise : wall;
      var midnight = new Date(at);
      midnight.setHours(0, 0, 0, 0);
      return (at - midnight.getTime()) / 1000;
    },

    // The run's clock now, in milliseconds, never less than it last read.
    runMs: function() {
      return Math.max(Kav.woke, Kav.paceMs() - Kav.mostStanding, Kav.lastRead);
    },

    hostNow: function() {
      var now = Kav.runMs();
      Kav.lastRead = now;
      return now / 1000;
    },

    // Just before the program runs on: the run's clock reads `moment` (milliseconds on it) now,
    // as far as the limits let it, and never less than it has read already.
    wakeAt: function(moment) {
      var real = performance.now() - Kav.runStart;
      var at = Math.max(Math.min(Math.max(moment, real - Kav.mostBehind), real + Kav.mostAhead), Kav.lastRead);
      Kav.behind = real - at;
      // The program wakes at that moment: the clock counts as read there, and stands there
      // while the program runs.
      Kav.woke = at;
      Kav.lastRead = at;
    },

    // An event's own time since the run began: its time stamp on performance.now()'s time line
    // (sub-millisecond), when the browser gives one there; else the moment it is handled. The
    // wake it causes sets the run's clock to it, catching up on a late wake before.
    eventMs: function(event) {
      var real = performance.now();
      var stamp = event && event.timeStamp;
      if (!(stamp > 0 && stamp <= real)) stamp = real;
      return stamp - Kav.runStart;
    },

    // When the first input waiting was made, on the run's clock; now when none waits (a resize).
    inputMs: function() {
      return Kav.input.length ? Kav.input[0].at : Kav.runMs();
    },

    runLater: function(task) {
      Kav.later.push(task);
      Kav.port.postMessage(0);
    },

    onLater: function() {
      var task = Kav.later.shift();
      if (task) task();
    },

    modifiers: function(event) {
      var state = function(name) {
        return event.getModifierState ? event.getModifierState(name) : false;
      };
      var bit = Kav.bit;
      return (event.shiftKey ? bit.shift : 0) | (event.ctrlKey ? bit.ctrl : 0) | (event.altKey ? bit.alt : 0) |
             (state('CapsLock') ? bit.caps : 0) | (state('NumLock') ? bit.num : 0) |
             (state('ScrollLock') ? bit.scroll : 0);
    },

    // The program runs on in a task of its own, never inside the event that woke it: key
    // events dispatched together are all queued first, and the game reads them at its next
    // step, so that the keyboard buffer's limit of 15 acts as on the other hosts.
    wakeUp: function() {
      var wake = Kav.wake;
      Kav.wake = null;
      if (wake) Kav.runLater(wake);
    },

    // Keys the game has no use for stay the browser's: full screen (F11), reload (F5, Ctrl+R),
    // the developer tools (F12), every Ctrl or Command combination (zoom, find, new tab, ...) and
    // history (Alt+Left, Alt+Right). AltGr, which some systems report as Ctrl+Alt, types text.
    browserKey: function(event) {
      if (event.code === 'F11' || event.code === 'F5' || event.code === 'F12') return true;
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      if ((event.ctrlKey || event.metaKey) && !altGraph) return true;
      return event.altKey && (event.code === 'ArrowLeft' || event.code === 'ArrowRight');
    },

    // Keys that work the page's own controls: Tab and Shift+Tab move the focus between them,
    // Enter and the space bar press the one that has it, and an open dialog has every key.
    pageKey: function(event) {
      if (document.querySelector('dialog[open]')) return true;
      if (event.code === 'Tab' && !event.altKey) return true;
      var focused = document.activeElement;
      var control = !!focused && focused !== document.body && !!focused.matches && focused.matches('button, a, input');
      return control && (event.code === 'Enter' || event.code === 'NumpadEnter' || event.code === 'Space');
    },

    onKey: function(event) {
      if (Kav.browserKey(event) || Kav.pageKey(event)) return;
      // Every other key belongs to the game, so that Alt, Tab, the arrows or a letter never open
      // a menu, move the focus, scroll or find.
      event.preventDefault();
      if (event.type !== 'keydown' || event.isComposing) return;
      KavAudio.wake();
      if (!Kav.keyboardUsed) {
        // A player with a keyboard needs no keys on the screen.
        Kav.keyboardUsed = true;
        Kav.showKeys();
      }
      var bits = Kav.modifiers(event);
      if (Kav.starting) {
        // Only a fresh press starts a run: a key still held from the run before (Alt+E, the N
        // of the play-again question) repeats, and must not start the next.
        // Nor does a modifier alone, which may be the start of Shift+Tab.
        var modifier = /^(Shift|Control|Alt|Meta|OS)(Left|Right)$/.test(event.code) || event.key === 'AltGraph';
        if (!event.repeat && !modifier) Kav.starting(bits);
        return;
      }
      var lock = event.code === 'CapsLock' || event.code === 'NumLock' || event.code === 'ScrollLock';
      if (lock && event.repeat) return;
      Kav.input.push({code: event.code, key: event.key, bits: bits, at: Kav.eventMs(event)});
      Kav.wakeUp();
    },

    // A press anywhere starts a run; while one runs, a tap or click on the picture is given to
    // the program at the screen pixel under it.
    onPointer: function(event) {
      KavAudio.wake();
      // A touch after a keyboard was used (a tablet with a keyboard) brings the keys back.
      if (event.pointerType === 'touch' && Kav.keyboardUsed) {
        Kav.keyboardUsed = false;
        Kav.showKeys();
      }
      // The notice's link, the page's own buttons and its dialog do their own work.
      if (event.target.closest && event.target.closest('a, .tool, dialog')) return;
      // A press elsewhere gives the keys back to the game: Enter then is the game's again, not
      // that of the button last used.
      var focused = document.activeElement;
      if (focused && focused !== document.body && focused.blur) focused.blur();
      if (Kav.starting) {
        event.stopPropagation();
        event.preventDefault();
        Kav.starting(Kav.modifiers(event));
      }
    },

    onViewPointer: function(event) {
      if (Kav.starting || event.button !== 0) return;
      event.preventDefault();
      var box = Kav.view.getBoundingClientRect();
      if (!(box.width > 0 && box.height > 0)) return;
      var x = Math.floor((event.clientX - box.left) / box.width * Kav.canvas.width);
      var y = Math.floor((event.clientY - box.top) / box.height * Kav.canvas.height);
      if (x < 0 || y < 0 || x >= Kav.canvas.width || y >= Kav.canvas.height) return;
      Kav.input.push({click: true, x: x, y: y, at: Kav.eventMs(event)});
      Kav.wakeUp();
    },

    // An on-screen key: the key press a keyboard would send, Alt included for Ton and Ende.
    pressButton: function(button, event) {
      KavAudio.wake();
      var bits = button.dataset.alt ? Kav.bit.alt : 0;
      if (Kav.starting) {
        Kav.starting(bits);
        return;
      }
      Kav.input.push({code: button.dataset.code, key: button.dataset.key, bits: bits, at: Kav.eventMs(event)});
      Kav.wakeUp();
    },

    setUpKeys: function() {
      Array.prototype.forEach.call(Kav.keys.querySelectorAll('button.key'), function(button) {
        var pressedAt = -1e9;
        // At the touch, not at its end; a click without a pointer (a screen reader, the keyboard)
        // presses it too.
        button.addEventListener('pointerdown', function(event) {
          event.preventDefault();
          event.stopPropagation();
          pressedAt = performance.now();
          Kav.pressButton(button, event);
        });
        button.addEventListener('click', function(event) {
          event.preventDefault();
          if (performance.now() - pressedAt > 1000) Kav.pressButton(button, event);
        });
      });
      var coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
      Kav.coarse = coarse;
      if (coarse && coarse.addEventListener) coarse.addEventListener('change', Kav.showKeys);
      Kav.showKeys();
    },

    // The on-screen keys show on a touch screen until a keyboard is used.
    showKeys: function() {
      var wanted = !!(Kav.coarse && Kav.coarse.matches) && !Kav.keyboardUsed;
      if (Kav.keys.classList.contains('keys') === wanted) return;
      Kav.keys.classList.toggle('keys', wanted);
      Kav.onResize();
    },

    toggleFullscreen: function(event) {
      event.stopPropagation();
      var root = document.documentElement;
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (root.requestFullscreen) {
        root.requestFullscreen().catch(function() {});
      }
    },

    onResize: function() {
      Kav.resized = true;
      Kav.wakeUp();
    },

    // The screen as the program last presented it, onto the canvas and the view.
    paint: function() {
      Kav.frameAsked = false;
      var pending = Kav.pending;
      Kav.pending = null;
      if (!pending) return;
      var put = function(context, canvas, at, x, y, w, h) {
        if (!(w > 0 && h > 0)) return;
        var pixels = new Uint8ClampedArray(HEAPU8.buffer, at, canvas.width * canvas.height * 4);
        context.putImageData(new ImageData(pixels, canvas.width, canvas.height), 0, 0, x, y, w, h);
      };
      put(Kav.context, Kav.canvas, pending.rgba, pending.x, pending.y, pending.w, pending.h);
      put(Kav.viewContext, Kav.view, pending.view, pending.vx, pending.vy, pending.vw, pending.vh);
      Kav.view.style.visibility = 'visible';
      if (Kav.page.firstFrame === null) Kav.page.firstFrame = performance.now();
      Kav.page.frames += 1;
    },

    // The prompt is read out once, however often it is shown again (each change of the page's
    // size while it waits shows it anew).
    showPrompt: function(text) {
      Kav.prompt.textContent = text;
      Kav.prompt.style.display = text ? 'flex' : 'none';
      if (text && text !== Kav.promptRead) Kav.announce(text);
      Kav.promptRead = text || Kav.promptRead;
    },

    // What the game writes on its screen, read out by a screen reader: the rows a run of text
    // changed, once the typing has paused.
    screenText: function(screen, row, column, text) {
      // Another screen mode: another text grid.
      if (screen !== Kav.textScreen) {
        Kav.textScreen = screen;
        Kav.textRows = {};
      }
      var cells = Kav.textRows[row] || (Kav.textRows[row] = []);
      var characters = Array.from(text);
      for (var i = 0; i < characters.length && column - 1 + i < 80; ++i) cells[column - 1 + i] = characters[i];
      Kav.changedRows[row] = true;
      // One timer for a run of text, not one for each of its characters (the information page
      // prints its title a character at a time, twice a second): when it comes, it waits on for
      // what is left of the pause after the last one.
      Kav.typedAt = performance.now();
      if (!Kav.liveTimer) Kav.liveTimer = setTimeout(Kav.typingPaused, Kav.typingPause);
    },

    typingPaused: function() {
      var left = Kav.typedAt + Kav.typingPause - performance.now();
      if (left > 0) {
        Kav.liveTimer = setTimeout(Kav.typingPaused, left);
        return;
      }
      Kav.liveTimer = 0;
      Kav.flushLive();
    },

    // A row as it reads: without the lines and frames drawn in characters, blanks run together.
    rowText: function(row) {
      var cells = Kav.textRows[row] || [];
      var text = '';
      for (var i = 0; i < cells.length; ++i) text += cells[i] || ' ';
      return text.replace(/[\u2500-\u259f\u25c4\u25ba]/g, ' ').replace(/\s+/g, ' ').trim();
    },

    flushLive: function() {
      var rows = Object.keys(Kav.changedRows).map(Number).sort(function(a, b) { return a - b; });
      Kav.changedRows = {};
      // A row printed again as it was (the information page's title in new colours, twice a
      // second) is read out once, not at every reprint; the same row after a while without it
      // (the page opened again) is read out again.
      var now = performance.now();
      var lines = rows.filter(function(row) {
        var text = Kav.rowText(row);
        var last = Kav.spokenRows[row];
        Kav.spokenRows[row] = {text: text, at: now};
        return text && !(last && last.text === text && now - last.at < 2000);
      }).map(Kav.rowText);
      if (lines.length) Kav.announce(lines.join('\n'));
    },

    announce: function(text) {
      var line = document.createElement('p');
      line.textContent = text;
      Kav.live.appendChild(line);
      while (Kav.live.childNodes.length > 12) Kav.live.removeChild(Kav.live.firstChild);
    },
  },

  kav_page_start__deps: ['$Kav'],
  kav_page_start: function(address, shift, ctrl, alt, caps, num, scroll) {
    Kav.bit = {shift: shift, ctrl: ctrl, alt: alt, caps: caps, num: num, scroll: scroll};
    Kav.testMode = new URLSearchParams(location.search).has('test');
    Kav.canvas = document.getElementById('screen');
    Kav.context = Kav.canvas.getContext('2d', {alpha: false});
    Kav.view = document.getElementById('view');
    Kav.viewContext = Kav.view.getContext('2d', {alpha: false, desynchronized: true});
    Kav.stage = document.getElementById('stage');
    Kav.prompt = document.getElementById('prompt');
    Kav.hint = document.getElementById('hint');
    Kav.keys = document.getElementById('controls');
    Kav.live = document.getElementById('live');
    var link = document.getElementById('address');
    link.href = link.textContent = UTF8ToString(address);
    Kav.page = window.kavorimentas = {waiting: false, runs: 0, frames: 0, firstFrame: null, failed: null, trace: [], sound: []};
    // The sound reads the run's clock without counting as a reading of the program's.
    KavAudio.hostNow = function() { return Kav.runMs() / 1000; };
    if (Kav.testMode) {
      KavAudio.sound = Kav.page.sound;
      Kav.page.audio = function() { return KavAudio.audio && KavAudio.audio.context; };
    }
    var channel = new MessageChannel();
    channel.port1.onmessage = Kav.onLater;
    Kav.port = channel.port2;
    window.addEventListener('keydown', Kav.onKey, true);
    window.addEventListener('keyup', Kav.onKey, true);
    window.addEventListener('pointerdown', Kav.onPointer, true);
    Kav.view.addEventListener('pointerdown', Kav.onViewPointer);
    document.getElementById('fullscreen').addEventListener('click', Kav.toggleFullscreen);
    window.addEventListener('resize', Kav.onResize);
    Kav.setUpKeys();
    return Kav.testMode ? 1 : 0;
  },

  kav_wait_for_start__deps: ['$Kav'],
  kav_wait_for_start: function(first) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (first) {
        Kav.showPrompt('Bitte klicken, tippen oder eine Taste dr\u00fccken, um Kavorimentas zu starten.');
      } else {
        // Every closing notice says how to play again.
        Kav.hint.hidden = false;
      }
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
        Kav.input = [];
        KavAudio.start();
        Kav.showPrompt('');
        Kav.hint.hidden = true;
        Kav.page.waiting = false;
        Kav.page.runs += 1;
        wakeUp(1);
      };
    });
  },

  kav_run_begins__deps: ['$Kav'],
  kav_run_begins: function() {
    Kav.runStart = performance.now();
    Kav.behind = 0;
    Kav.woke = 0;
    Kav.lastRead = 0;
    Kav.timeOfDay = Kav.secondsSinceMidnight(Kav.runStart);
    KavAudio.runBegins();
    return Kav.startModifiers;
  },

  kav_now__deps: ['$Kav'],
  kav_now: function() {
    return Kav.hostNow();
  },

  kav_last_reading__deps: ['$Kav'],
  kav_last_reading: function() {
    return Kav.lastRead / 1000;
  },

  kav_time_of_day__deps: ['$Kav'],
  kav_time_of_day: function() {
    return Kav.timeOfDay;
  },

  kav_wait__deps: ['$Kav'],
  kav_wait: function(deadline) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (Kav.input.length || Kav.resized) {
        wakeUp();
        return;
      }
      var end = deadline * 1000;
      var timer = 0;
      var woken = false;
      var resume = function(moment) {
        if (woken) return;
        woken = true;
        clearTimeout(timer);
        Kav.wake = null;
        Kav.wakeAt(moment);
        wakeUp();
      };
      // The timer is set on performance.now()'s own time line, not the run's clock (which may
      // run up to mostAhead ahead of it): for the first whole millisecond at which the clock
      // may count the wake as `end`. The browser's timers come a fraction of a millisecond late,
      // and now and then that much early: such a timer is set again for the rest, without
      // waking the program, which would find the clock short of its moment and wait again.
      var due = function() {
        timer = 0;
        var left = end - Kav.mostAhead - (performance.now() - Kav.runStart);
        if (!(left > 0)) {
          resume(end);
          return;
        }
        var delay = Math.ceil(left);
        if (delay >= Kav.shortestNestedTimer) {
          // The program runs on in the timer's own task: a timer it sets there in turn is
          // nested, which holds back only timers shorter than this.
          timer = setTimeout(due, delay);
        } else {
          // A shorter one is set from a task of its own, outside any chain of timers.
          Kav.runLater(function() {
            if (!woken) timer = setTimeout(due, delay);
          });
        }
      };
      Kav.wake = function() { resume(Kav.inputMs()); };
      if (isFinite(end)) due();
    });
  },

  kav_take_input__deps: ['$Kav'],
  kav_take_input: function(code, codeSize, key, keySize, x, y) {
    var event = Kav.input.shift();
    if (!event) return -1;
    if (event.click) {
      stringToUTF8('', code, codeSize);
      HEAP32[x >> 2] = event.x;
      HEAP32[y >> 2] = event.y;
      return 0;
    }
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

  // The room for the picture: the stage, which the on-screen keys leave when they show.
  kav_viewport__deps: ['$Kav'],
  kav_viewport: function(width, height, pixelRatio) {
    var ratio = window.devicePixelRatio || 1;
    HEAP32[width >> 2] = Math.round(Kav.stage.clientWidth * ratio);
    HEAP32[height >> 2] = Math.round(Kav.stage.clientHeight * ratio);
    HEAPF64[pixelRatio >> 3] = ratio;
  },

  kav_place_screen__deps: ['$Kav'],
  kav_place_screen: function(x, y, width, height, pixelRatio) {
    var view = Kav.view;
    view.width = width;
    view.height = height;
    var style = view.style;
    style.left = (x / pixelRatio) + 'px';
    style.top = (y / pixelRatio) + 'px';
    style.width = (width / pixelRatio) + 'px';
    style.height = (height / pixelRatio) + 'px';
    // The view's old pixels went with its old size: the program presents it whole next.
    if (Kav.pending) Kav.pending.vw = 0;
  },

  // The pixels go onto the canvases once the program's step has ended (a microtask), not inside
  // it: the parts changed since the last paint are put at once, from the program's pictures as
  // they are by then (which keep every pixel, changed or not, in place). The view draws without
  // the browser's frame (desynchronized): a paint at the browser's next frame would make it lay
  // out, paint and composite the whole page for each small change, the most of what a blinking
  // frame costs. A hidden page paints when it is shown again.
  kav_present__deps: ['$Kav'],
  kav_present: function(rgba, width, height, x, y, w, h, view, vx, vy, vw, vh) {
    var canvas = Kav.canvas;
    var pending = Kav.pending;
    if (canvas.width !== width || canvas.height !== height) {
      // Sized now, so that its clicks are placed by its new size.
      canvas.width = width;
      canvas.height = height;
      if (pending) pending.w = 0;
    }
    var union = function(a, b) {
      if (!(a.w > 0 && a.h > 0)) return b;
      if (!(b.w > 0 && b.h > 0)) return a;
      var right = Math.max(a.x + a.w, b.x + b.w);
      var bottom = Math.max(a.y + a.h, b.y + b.h);
      var left = Math.min(a.x, b.x);
      var top = Math.min(a.y, b.y);
      return {x: left, y: top, w: right - left, h: bottom - top};
    };
    var screen = {x: x, y: y, w: w, h: h};
    var shown = {x: vx, y: vy, w: vw, h: vh};
    if (pending) {
      screen = union({x: pending.x, y: pending.y, w: pending.w, h: pending.h}, screen);
      shown = union({x: pending.vx, y: pending.vy, w: pending.vw, h: pending.vh}, shown);
    }
    Kav.pending = {rgba: rgba, x: screen.x, y: screen.y, w: screen.w, h: screen.h,
                   view: view, vx: shown.x, vy: shown.y, vw: shown.w, vh: shown.h};
    if (!Kav.frameAsked) {
      Kav.frameAsked = true;
      if (document.hidden) {
        requestAnimationFrame(Kav.paint);
      } else {
        queueMicrotask(Kav.paint);
      }
    }
  },

  kav_paint__deps: ['$Kav'],
  kav_paint: function() {
    Kav.paint();
  },

  kav_screen_text__deps: ['$Kav'],
  kav_screen_text: function(screen, row, column, text) {
    Kav.screenText(screen, row, column, UTF8ToString(text));
  },

  kav_trace__deps: ['$Kav'],
  kav_trace: function(line) {
    Kav.page.trace.push(UTF8ToString(line));
  },

  kav_console__deps: ['$Kav'],
  kav_console: function(text) {
    var line = UTF8ToString(text);
    console.log(line);
    if (line) Kav.announce(line);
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
