#pragma once

#include <QStringList>

struct SelfCheckContext;

// Clicks through navigation, the instance menu and settings with in-process
// pointer events and proves the interface sounds, the menu artwork, the
// Discord page's polling around a hidden window and the saved language and
// bridge preferences; writes "feedback-check.json" and leaves the launcher
// running. The profile's "feedback-fixture.json" {"bridgeOnly": true} picks
// the short list.
void checkLauncherFeedback(const SelfCheckContext &context);

// The same run over an action list of the caller's choosing.
void runLauncherFeedback(const SelfCheckContext &context, const QStringList &actions);

QStringList feedbackActions(bool bridgeOnly);
