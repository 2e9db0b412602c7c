// Sessions in the page (an emscripten JavaScript library): the "Aufnahme" dialog, in which the
// player asks for the next runs to be recorded, saves a recording as a file, or opens one (a
// file dropped on the page opens it too) to replay it. The recorder and the replay are the
// program's own (page_session.cpp); here are the bytes of a recording on their way to a
// download, and of one on its way from a file.
//
// In the test mode window.kavorimentas.replays has how each replay ended, and
// window.kavorimentas.shots the screens of its shots.

var LibraryKavorimentasSession = {
  $KavSession__deps: ['$Kav'],
  $KavSession: {
    mode: {game: 0, recorded: 1, replay: 2},
    // A file larger than this is no recording of a session (an hour of one is about 12 MB).
    largest: 256 * 1024 * 1024,
    wanted: false,      // the player asked for the runs to be recorded
    // The latest recording: its bytes in blocks (the last one filled up to `used`), its size,
    // its file name, whether it is whole.
    recording: null,
    block: 64 * 1024,
    replay: null,       // the recording to replay at the start of the next run: {name, bytes}
    replaying: false,
    hurried: false,
    dialog: null,

    element: function(id) {
      return document.getElementById(id);
    },

    setUp: function() {
      var dialog = KavSession.dialog = KavSession.element('session-dialog');
      var file = KavSession.element('session-file');
      KavSession.element('session').addEventListener('click', function(event) {
        event.stopPropagation();
        KavSession.showState();
        dialog.showModal();
      });
      KavSession.element('session-close').addEventListener('click', function() { dialog.close(); });
      KavSession.element('record').addEventListener('change', function(event) {
        KavSession.wanted = event.target.checked;
        KavSession.showState();
      });
      KavSession.element('session-save').addEventListener('click', KavSession.save);
      KavSession.element('session-open').addEventListener('click', function() { file.click(); });
      file.addEventListener('change', function() {
        var chosen = file.files[0];
        file.value = '';
        KavSession.open(chosen);
      });
      window.addEventListener('dragover', function(event) {
        if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0) {
          event.preventDefault();
        }
      });
      window.addEventListener('drop', function(event) {
        if (!event.dataTransfer || !event.dataTransfer.files.length) return;
        event.preventDefault();
        KavSession.open(event.dataTransfer.files[0]);
      });
      // Esc during a replay: the rest without its pauses.
      window.addEventListener('keydown', function(event) {
        if (KavSession.replaying && event.code === 'Escape' && !dialog.open) KavSession.hurried = true;
      });
      if (Kav.testMode) {
        Kav.page.replays = [];
        Kav.page.shots = {};
      }
    },

    // A message about a file the player chose or dropped, in the dialog, which opens for it.
    say: function(text) {
      KavSession.showState();
      KavSession.element('session-state').textContent = text;
      if (!KavSession.dialog.open) KavSession.dialog.showModal();
    },

    size: function(bytes) {
      return bytes < 1024 ? bytes + ' Bytes' : Math.ceil(bytes / 1024) + ' KB';
    },

    showState: function() {
      var recording = KavSession.recording;
      var text = KavSession.wanted ? 'Die nächsten Spiele werden aufgenommen.' : 'Keine Aufnahme.';
      if (recording && !recording.done) text = 'Das Spiel wird aufgenommen (' + KavSession.size(recording.size) + ').';
      if (recording && recording.done) {
        text = 'Aufnahme fertig (' + KavSession.size(recording.size) + ').' +
               (KavSession.wanted ? ' Die nächsten Spiele werden aufgenommen.' : '');
      }
      KavSession.element('session-state').textContent = text;
      KavSession.element('session-save').disabled = !recording;
      KavSession.element('session').classList.toggle('on', !!recording && !recording.done);
    },

    // The recording so far (a run still recorded is good up to its last line), as a download.
    save: function() {
      var recording = KavSession.recording;
      if (!recording) return;
      var blocks = recording.blocks.slice(0, -1).concat([recording.last.subarray(0, recording.used)]);
      var url = URL.createObjectURL(new Blob(blocks, {type: 'text/plain'}));
      var link = document.createElement('a');
      link.href = url;
      link.download = recording.name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    },

    // A recording opened by the player replays at once, when no run goes on.
    open: function(file) {
      if (!file) return;
      if (!Kav.starting) {
        KavSession.say('Eine Aufnahme lässt sich erst abspielen, wenn das Spiel zu Ende ist.');
        return;
      }
      if (file.size > KavSession.largest) {
        KavSession.say('Die Datei ist zu groß für eine Aufnahme.');
        return;
      }
      file.arrayBuffer().then(function(buffer) {
        if (!Kav.starting) return;
        KavSession.replay = {name: file.name, bytes: new Uint8Array(buffer)};
        if (KavSession.dialog.open) KavSession.dialog.close();
        Kav.starting(0);
      }, function() {
        KavSession.say('Die Datei lässt sich nicht lesen.');
      });
    },

    // The file's name as the player's local time names it: kavorimentas-YYYYMMDD-HHMMSS.rec.
    fileName: function(date) {
      var two = function(n) { return (n < 10 ? '0' : '') + n; };
      return 'kavorimentas-' + date.getFullYear() + two(date.getMonth() + 1) + two(date.getDate()) + '-' +
             two(date.getHours()) + two(date.getMinutes()) + two(date.getSeconds()) + '.rec';
    },
  },

  kav_session_start__deps: ['$KavSession'],
  kav_session_start: function(game, recorded, replay) {
    KavSession.mode = {game: game, recorded: recorded, replay: replay};
    KavSession.setUp();
  },

  kav_run_mode__deps: ['$KavSession'],
  kav_run_mode: function() {
    var mode = KavSession.mode;
    KavSession.element('outcome').textContent = '';
    if (KavSession.replay) return mode.replay;
    return KavSession.wanted ? mode.recorded : mode.game;
  },

  kav_record_begin__deps: ['$KavSession'],
  kav_record_begin: function() {
    var last = new Uint8Array(KavSession.block);
    KavSession.recording = {blocks: [last], last: last, used: 0, size: 0, name: KavSession.fileName(new Date()), done: false};
    KavSession.showState();
  },

  kav_record_text__deps: ['$KavSession'],
  kav_record_text: function(data, size) {
    var recording = KavSession.recording;
    if (recording.used + size > recording.last.length) {
      recording.blocks[recording.blocks.length - 1] = recording.last.subarray(0, recording.used);
      recording.last = new Uint8Array(Math.max(KavSession.block, size));
      recording.blocks.push(recording.last);
      recording.used = 0;
    }
    recording.last.set(HEAPU8.subarray(data, data + size), recording.used);
    recording.used += size;
    recording.size += size;
  },

  kav_record_end__deps: ['$KavSession'],
  kav_record_end: function(status) {
    KavSession.recording.done = true;
    KavSession.recording.status = status;
    KavSession.showState();
  },

  kav_replay_size__deps: ['$KavSession'],
  kav_replay_size: function() {
    return KavSession.replay ? KavSession.replay.bytes.length : 0;
  },

  kav_replay_take__deps: ['$KavSession'],
  kav_replay_take: function(data, name, nameSize) {
    var replay = KavSession.replay;
    KavSession.replay = null;
    if (data) HEAPU8.set(replay.bytes, data);
    stringToUTF8(replay.name, name, nameSize);
    KavSession.replaying = true;
    KavSession.hurried = false;
    Kav.announce('Wiedergabe von ' + replay.name + '. Esc überspringt die Pausen.');
  },

  kav_replay_shot__deps: ['$KavSession'],
  kav_replay_shot: function(name, rgba, width, height) {
    if (!Kav.testMode) return;
    Kav.page.shots[UTF8ToString(name)] = {width: width, height: height,
                                          rgba: HEAPU8.slice(rgba, rgba + width * height * 4)};
  },

  kav_replay_hurried__deps: ['$KavSession'],
  kav_replay_hurried: function() {
    return KavSession.hurried ? 1 : 0;
  },

  // The replay's end is told on the page in a word; the program's own message (which line of the
  // recording the game parted from, or why the file is no recording) goes to the console.
  kav_replay_end__deps: ['$KavSession'],
  kav_replay_end: function(status, message) {
    var text = UTF8ToString(message);
    KavSession.replaying = false;
    KavSession.hurried = false;
    if (text) console.warn(text);
    if (Kav.testMode) Kav.page.replays.push({status: status, message: text});
    var said = status === 0 ? 'Die Wiedergabe ist zu Ende.'
             : /parted/.test(text) ? 'Die Wiedergabe ist von der Aufnahme abgewichen.'
             : 'Die Datei lässt sich nicht abspielen.';
    KavSession.element('outcome').textContent = said + ' ';
    Kav.announce(said);
  },
};

autoAddDeps(LibraryKavorimentasSession, '$KavSession');
mergeInto(LibraryManager.library, LibraryKavorimentasSession);
