// tavrel-sim.js: the C library's environment is node's, as a native
// program's is its process's (TAVREL_LINE_CAP and the like).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in ENV) delete ENV[name];
  Object.assign(ENV, process.env);
});
