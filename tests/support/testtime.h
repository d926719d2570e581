#pragma once

// How much slower this machine runs now than a quiet one: 1 when it is quiet,
// about 3 when three threads want every core. Measured once per test program
// (the share of the wall clock a busy thread gets, and the load average per
// core, doubled in a sanitizer build), or taken from VYN_TEST_TIME_FACTOR when
// that is set. Waits whose deadline is itself under test scale with it; waits
// on a condition use it for the bound past which they give up.
namespace TestTime {

double factor();
// A time in milliseconds stretched by the factor; a negative one stays.
int scaled(int ms);

} // namespace TestTime
