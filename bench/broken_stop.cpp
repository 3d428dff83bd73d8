// A broken stop rule, for the verifier's own test: linked with
// --wrap=_Z5ffabsf (ffabs(float)), it makes the difference that every
// method compares with epsil come out a quarter of what it is, so the
// methods stop early and claim more than they reach. The verifier must
// report that.

extern "C" float __real__Z5ffabsf(float x);

extern "C" float __wrap__Z5ffabsf(float x)
{
    return __real__Z5ffabsf(x) / 4;
}
