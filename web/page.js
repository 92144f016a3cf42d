// The page around the game. It loads the code and the data (the shared files and the one picture
// folder this screen needs) with a progress bar, fetches the music and the later backgrounds once
// the game has drawn its first frame, registers the service worker that keeps the game playable
// offline, and maps the browser's events onto the game's: the back gesture (history) to
// the back key, a hidden tab to the background, and the end of the run to a page that restarts.
// Resizes and rotations reach the game through SDL, which follows the canvas.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var ended = document.getElementById('ended');
  var failed = document.getElementById('failed');
  var running = false;
  var query = new URLSearchParams(location.search);
  // What the packages fetched after the first frame bring (written by the build): files from the
  // resource root, and the pictures of each folder's later package.
  var kLater = @LATER@;

  // ---- the language: the game's (Korean or English), for the page's own few words.
  var language = /^[a-z]{2}$/.test(query.get('lang') || '') ? query.get('lang') : (navigator.language || 'en');
  var lang = /^ko\b/i.test(language) ? 'ko' : 'en';
  document.documentElement.lang = lang;
  var words = {
    en: {
      playAgain: 'Play again',
      tryAgain: 'Try again',
      noWebGL: 'This browser cannot draw the game: it needs WebGL, which is turned off or missing here. ' +
               'Turn on hardware acceleration in the browser\'s settings, or open the game in another browser.',
      notLoaded: 'The game could not be loaded. Check the connection and try again.',
      notStarted: 'The game could not start. Try again, or open it in another browser.',
      stopped: 'The game stopped: ',
    },
    ko: {
      playAgain: '다시 하기',
      tryAgain: '다시 시도',
      noWebGL: '이 브라우저에서는 게임을 그릴 수 없습니다. 게임에 필요한 WebGL이 꺼져 있거나 없습니다. ' +
               '브라우저 설정에서 하드웨어 가속을 켜거나 다른 브라우저에서 게임을 여세요.',
      notLoaded: '게임을 불러오지 못했습니다. 연결을 확인하고 다시 시도하세요.',
      notStarted: '게임을 시작하지 못했습니다. 다시 시도하거나 다른 브라우저에서 여세요.',
      stopped: '게임이 멈췄습니다: ',
    },
  }[lang];
  document.getElementById('restart').textContent = words.playAgain;
  document.getElementById('retry').textContent = words.tryAgain;

  // ---- the picture folder: the smallest whose pictures look as sharp as they can. The game covers
  // the frame with its 320 x 480 design area; each folder's pictures are made for some pixels per
  // design point. A picture enlarged by a tenth looks the same, and so does one enlarged further
  // while each of its pixels still covers less than 0.7 of a CSS pixel (on a screen of two or
  // three device pixels to one, the eye cannot tell).
  var kDesignWidth = 320;
  var kDesignHeight = 480;
  var kUnseenEnlargement = 1.1;
  var kUnseenPixel = 0.7;
  var kFolders = [{ name: 'SD', density: 1 }, { name: 'HD', density: 2 }, { name: 'HDR', density: 4.8 }];

  // The frame is the canvas at full device pixels, rounded down as SDL rounds it.
  function looksSharp(folder) {
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var needed = Math.max(Math.floor(box.width * ratio) / kDesignWidth, Math.floor(box.height * ratio) / kDesignHeight);
    var enlargement = needed / folder.density;
    return enlargement <= kUnseenEnlargement || enlargement <= kUnseenPixel * ratio;
  }

  // The folders in the order they are tried: the sharp one first, then the others nearest to it
  // (a folder that was never cached is missing offline).
  function foldersByPreference() {
    var first = kFolders.findIndex(looksSharp);
    if (first < 0) first = kFolders.length - 1;
    return kFolders.map(function (folder, index) { return { folder: folder, distance: Math.abs(index - first) }; })
      .sort(function (a, b) { return a.distance - b.distance || b.folder.density - a.folder.density; })
      .map(function (entry) { return entry.folder; });
  }

  function showProgress(fraction) {
    var percent = Math.round(100 * Math.min(1, Math.max(0, fraction)));
    progress.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  // A failure before the game runs; once it runs, the game itself is the page.
  function fail(message) {
    if (running) {
      console.error('Isopath: ' + message);
      return;
    }
    document.getElementById('failure').textContent = message;
    loading.hidden = true;
    failed.hidden = false;
  }

  // "?seed=N&lang=xx" reach the game as its --seed and --lang flags (tests compare runs).
  function gameArguments() {
    var args = [];
    if (/^\d+$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
    if (/^[a-z]{2}$/.test(query.get('lang') || '')) args.push('--lang', query.get('lang'));
    return args;
  }

  function hasWebGL() {
    try {
      var probe = document.createElement('canvas');
      return Boolean(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (error) {
      return false;
    }
  }

  var picturesLoaded = false;
  var whenPicturesLoaded = null;
  var Module = window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    // The game's log is its own account of what it does, not a warning to the page.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    // The data loaders report "Downloading data... (done/total)" over all packages; those that
    // come after the first frame are no part of the loading.
    setStatus: function (text) {
      if (running) return;
      var m = /\(([\d.]+)\/([\d.]+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) showProgress(Number(m[1]) / Number(m[2]));
    },
    // The run waits for a picture folder, which may be the second one tried.
    preRun: [function () {
      if (picturesLoaded) return;
      Module.addRunDependency('isopath-pictures');
      whenPicturesLoaded = function () { Module.removeRunDependency('isopath-pictures'); };
    }],
    onAbort: function (what) { fail(words.stopped + what); },
    // The game could not start (no view, say): it has logged why.
    isopathCannotStart: function () { fail(hasWebGL() ? words.notStarted : words.noWebGL); },
    isopathFirstFrame: 0,
    // The game has drawn its first frame.
    isopathFrameDrawn: function () {
      running = true;
      showProgress(1);
      loading.hidden = true;
      Module.isopathFirstFrame = performance.now();
      loadLater();
    },
    isopathEnded: function () {
      running = false;
      ended.hidden = false;
    },
  };

  document.getElementById('restart').addEventListener('click', function () { location.reload(); });
  document.getElementById('retry').addEventListener('click', function () { location.reload(); });

  // ---- the back gesture. The game stands on a few history entries numbered by depth; going back
  // to a lower one is that many presses of the game's back key, and the entries are put back at
  // once. Backs that come faster than the page can put an entry back (two in one frame) still land
  // on the game's own entries instead of the page before it.
  var kBackEntries = 4;
  var depth = 0;
  function restoreBackEntries() {
    while (depth < kBackEntries) history.pushState({ isopath: ++depth }, '');
  }
  history.replaceState({ isopath: 0 }, '');
  restoreBackEntries();
  window.addEventListener('popstate', function (event) {
    var reached = event.state && typeof event.state.isopath === 'number' ? event.state.isopath : 0;
    var backs = depth - reached;
    depth = reached;
    if (!running) return;
    for (var i = 0; i < backs; ++i) Module._isopath_back();
    restoreBackEntries();
  });

  // ---- a hidden tab gets no frames: the game hears it at once and pauses its music.
  document.addEventListener('visibilitychange', function () {
    if (running) Module._isopath_set_hidden(document.hidden ? 1 : 0);
  });

  // ---- code and data. The shared data and the code load at once; the pictures come from the
  // first folder in order that loads.
  function addScript(src, onload, onerror) {
    var script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onload = onload || null;
    script.onerror = onerror || function () { fail(words.notLoaded); };
    document.body.appendChild(script);
  }

  var folderLoaded = null;
  function loadPictures(folders) {
    var folder = folders[0];
    Module.isopathPictureFolder = 'res/' + folder.name;
    Module.isopathPictureDensity = folder.density;
    Module.isopathLater = kLater.files.concat(kLater.pictures.map(function (name) {
      return 'res/' + folder.name + '/' + name;
    }));
    addScript('isopath-' + folder.name + '.js', function () {
      folderLoaded = folder.name;
      picturesLoaded = true;
      if (whenPicturesLoaded) whenPicturesLoaded();
    }, function () {
      if (folders.length > 1) {
        console.log('Isopath: the ' + folder.name + ' pictures could not be loaded; trying the ' + folders[1].name + ' ones');
        loadPictures(folders.slice(1));
      } else {
        fail(words.notLoaded);
      }
    });
  }

  // ---- after the first frame: the rest of the data, then the worker that keeps it all (its own
  // downloads would hold the rest back).
  var kLaterPollMs = 250;
  var kLaterWaitMs = 30000;
  function loadLater() {
    ['common', folderLoaded].forEach(function (part) {
      addScript('isopath-' + part + '-later.js', null, function () {
        console.log('Isopath: isopath-' + part + '-later.js could not be loaded; the game plays without it');
      });
    });
    var until = performance.now() + kLaterWaitMs;
    (function waitForLater() {
      var arrived = Module.isopathLater.every(function (file) { return Module.FS.analyzePath('/' + file).exists; });
      if (arrived || performance.now() > until) keepOffline();
      else setTimeout(waitForLater, kLaterPollMs);
    })();
  }

  // ---- offline play: once the game runs, the service worker keeps every file of this build.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.log('Isopath: no offline play (' + error + ')');
    });
  }

  if (!hasWebGL()) {
    fail(words.noWebGL);
    return;
  }
  addScript('isopath-common.js');
  loadPictures(foldersByPreference());
  addScript('isopath.js');
})();
