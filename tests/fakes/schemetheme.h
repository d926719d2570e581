#pragma once

// Lets the tests switch the platform's colour scheme, which the desktop-less
// test display never reports: wraps the platform theme and answers colour-scheme
// requests by announcing a theme change.
void installSwitchableColorScheme();
