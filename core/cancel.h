#pragma once

#include <QJsonValue>

#include <functional>

// Long work in preparation (launches, installs, imports) enrolls how to stop
// it; "cancel" stops all of them, or with {requestId} only the work that
// request started.
namespace CancelRegistry {
// requestId: the request whose work this is; null when none is named.
int enroll(std::function<void()> stop, const QJsonValue &requestId = QJsonValue());
void withdraw(int token);
// Stops everything enrolled; each stop is withdrawn before it runs.
void stopAll();
// Stops what the request with that id enrolled.
void stopRequest(const QJsonValue &requestId);
} // namespace CancelRegistry
