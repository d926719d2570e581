#pragma once

#include <functional>

// Long work in preparation (launches, installs) enrolls how to stop it; the
// "cancel" command stops all of them.
namespace CancelRegistry {
int enroll(std::function<void()> stop);
void withdraw(int token);
// Stops everything enrolled; each stop is withdrawn before it runs.
void stopAll();
} // namespace CancelRegistry
