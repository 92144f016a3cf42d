// The web target's replacements for functions of emscripten's own runtime.
mergeInto(LibraryManager.library, {
  // SDL's audio context starts suspended, and a browser lets it run only when it is asked from an
  // event that counts as the player's activation of the page: the end of a touch, a click, a key.
  // The start of a touch does not count, and a refused request is not retried by the browser, so
  // each of those events asks again until the context runs.
  $autoResumeAudioContext: function (ctx) {
    var events = ['touchend', 'pointerup', 'click', 'keydown'];
    function stop() {
      events.forEach(function (name) { document.removeEventListener(name, resume, true); });
    }
    function resume() {
      if (ctx.state === 'running' || ctx.state === 'closed') {
        stop();
        return;
      }
      ctx.resume().then(function () {
        if (ctx.state === 'running') stop();
      }, function () {});
    }
    events.forEach(function (name) { document.addEventListener(name, resume, true); });
  },
});
