#pragma once

// On a fatal signal (a bad address, a bus or arithmetic fault, an illegal
// instruction, an abort), writes one line naming the signal and the stack of
// the thread that met it to standard error and to the VYN_QT_LOG file, then
// lets the signal end the process as it would have. In test runs
// (VYN_LAUNCHER_TEST) a debugger on the path prints every thread's stack too,
// for at most 40 s (stretched by VYN_TEST_TIME_FACTOR).
// Not installed under AddressSanitizer, whose own report is better.
void installCrashReport();
