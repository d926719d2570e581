#pragma once

struct SelfCheckContext;

// Checks of the shared-pack surfaces. Each wires its run on the event loop
// and returns at once; the run ends the loop with its code.

// The pack-code dialog: content search, kind tabs, config picker, long error.
void checkDnaWorkspace(const SelfCheckContext &context);
// The workshop's review of a 400-file manifest: laziness, search, preparation.
void checkWorkshopWorkspace(const SelfCheckContext &context);
