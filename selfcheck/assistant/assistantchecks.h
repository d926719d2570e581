#pragma once

struct SelfCheckContext;

// Checks of the assistant that run the core's real work in the isolated
// profile. Each wires its run on the event loop and returns at once.

// An authored log recommendation handed to the version dialog and a real
// version change through the core.
void checkLogVersion(const SelfCheckContext &context);
// The loader task of a Fabric instance through Generate, partial-copy
// consent and Save copy to a new NeoForge instance.
void checkMigrationLive(const SelfCheckContext &context);
