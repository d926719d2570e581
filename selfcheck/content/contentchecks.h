#pragma once

struct SelfCheckContext;

// Checks of the content, import and editor surfaces. Each wires its run on
// the event loop and returns at once; the run ends the loop with its code.

// The mod-version dialog against an authored fixture store ("fixture.json").
void captureModVersion(const SelfCheckContext &context);
// The import dialog over two authored instance folders, one failing for a while.
void checkInstanceImport(const SelfCheckContext &context);
// An own game-version picker: preselection, empty search, Escape and focus.
void checkVersionPicker(const SelfCheckContext &context);
// An own instance editor through the game-version sources to a transferable preview.
void checkVersionSources(const SelfCheckContext &context);
// The installed-content list's bulk disable, enable and two-file deletion.
void checkInstalledContent(const SelfCheckContext &context);
// The server options panel: lazy body, columns, keyboard choice, kept draft.
void checkServerOptions(const SelfCheckContext &context);
// 500 authored file records in the instance page: lazy rows, selection as keys.
void checkLargeContent(const SelfCheckContext &context);
