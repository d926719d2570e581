#pragma once

struct SelfCheckContext;

// Checks of what the assistant's answers lead to. Each wires its run on the
// event loop and returns at once; the run ends the loop with its code.

// Disables, then removes, the current instance's first enabled mod through the
// store's log-change confirmation; the file really moves on disk.
void checkLogActions(const SelfCheckContext &context);
// Hands the organizer an authored proposal for the two instances, deselects
// the second, and applies group and colour (icons too when asked) to the first.
void checkOrganizerApply(const SelfCheckContext &context);
// Inspects an invalid address, then the loopback fixture server, and creates
// an instance from its report with real window keyboard and mouse events.
void checkServerImport(const SelfCheckContext &context);
