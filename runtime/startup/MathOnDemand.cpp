// The maths library's functions the executable calls (its own code and the C++ library's): the
// library is opened on the first call, which a command-line answer never makes. The build wraps
// each function named here (cmake/CarriedCppLibrary.cmake).
#include "runtime/startup/OnDemandLibrary.h"

#include <fenv.h>
#include <math.h>

namespace {
constinit const OnDemandLibrary gMath("libm.so.6");
} // namespace

ONDEMAND_FORWARDER(gMath, double, atan2, (double y, double x), y, x)
ONDEMAND_FORWARDER(gMath, int, fegetround, ())
ONDEMAND_FORWARDER(gMath, int, fesetround, (int mode), mode)
ONDEMAND_FORWARDER(gMath, double, floor, (double x), x)
ONDEMAND_FORWARDER(gMath, double, fmax, (double x, double y), x, y)
ONDEMAND_FORWARDER(gMath, double, fmin, (double x, double y), x, y)
ONDEMAND_FORWARDER(gMath, long double, frexpl, (long double x, int* exponent), x, exponent)
ONDEMAND_FORWARDER(gMath, long, lround, (double x), x)
ONDEMAND_FORWARDER(gMath, double, round, (double x), x)
ONDEMAND_FORWARDER(gMath, float, roundf, (float x), x)
ONDEMAND_FORWARDER(gMath, double, sin, (double x), x)
ONDEMAND_FORWARDER(gMath, void, sincos, (double x, double* s, double* c), x, s, c)
ONDEMAND_FORWARDER(gMath, double, sqrt, (double x), x)
ONDEMAND_FORWARDER(gMath, float, sqrtf, (float x), x)
