// The functions whose last arguments may be left out, over their bound
// forms (Embind wants every argument).
Module['run'] = function (form, options) { return Module['run_'](form, options === undefined ? {} : options); };
Module['runBatch'] = function (form, options) { return Module['runBatch_'](form, options === undefined ? {} : options); };
Module['numberText'] = function (value, general, precision, digits) {
  return Module['numberText_'](value, general, precision, digits === undefined ? 0 : digits);
};
