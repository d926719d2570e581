#pragma once

#include <QString>

// The "--check-ui" audit of the shipped package: every script source of the
// interface module ships compiled only (empty source files), and a WebP
// picture of the assets decodes. Logs each fault at critical level.
bool runPackagingAudit(const QString &moduleRoot, const QString &webpPath);
