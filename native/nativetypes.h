#pragma once

// Registers the native item types of the module "Vyn.Native" 1.0.
void registerNativeTypes();
