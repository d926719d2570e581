#pragma once

#include <QString>

// Names that end up in paths and manifests: version ids, loader versions and
// source ids. Letters, digits and . _ + - and inner blanks (old official ids
// have them); no leading dot, no "..".
namespace Names {
bool plain(const QString &value);
} // namespace Names

namespace GameVersions {
// An id of the built-in official version list.
bool known(const QString &id);
} // namespace GameVersions
