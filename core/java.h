#pragma once

#include <QString>

// The Java executable of an instance: empty leaves the choice to the core; an
// absolute path must be an executable file; a bare name is looked up on PATH.
namespace Java {
// The executable to run, or empty for the automatic choice; on failure empty
// with `error` set.
QString resolve(const QString &value, QString *error);
} // namespace Java
