#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The server reports "server_inspect" answered in this run, by address.
namespace ServerReports {
std::optional<QJsonObject> find(const QString &address);
} // namespace ServerReports
