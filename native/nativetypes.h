#pragma once

// Registers the native item types under "Vyn.Native" 1.0.
void registerNativeTypes();
