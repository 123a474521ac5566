// A tiny library for the search-order tests of LoadToolkitLibrary: the
// copies are built with different values, so the value tells which copy was
// loaded.
extern "C" __declspec(dllexport) int QvProbeValue() { return QV_PROBE_VALUE; }
