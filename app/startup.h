#pragma once

#include <QStringList>

// The whole run of the front end, from the command line to Shutdown; returns
// the process exit code.
int runLauncher(int &argc, char **argv);

// The theme-link rules of the command line: "--theme-url" only directly after
// the program path with at most a valid link after it, and a bare
// "vyn-launcher:" argument only as the sole, valid argument.
bool themeArgumentsValid(const QStringList &arguments);

// The first argument, program path included, that is a theme link; else empty.
QString firstThemeLink(const QStringList &arguments);
