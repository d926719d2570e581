#pragma once

#include <QString>
#include <QStringList>

class CoreState;

// Names that end up in paths and manifests: version ids, loader versions and
// source ids. Letters, digits and . _ + - and inner blanks (old official ids
// have them); no leading dot, no "..".
namespace Names {
bool plain(const QString &value);
} // namespace Names

// The user's version sources: the built-in ones and those registered in
// "version-sources.json".
namespace VersionSources {
// Whether a source with that address is one of them.
bool known(const CoreState &state, const QString &url);
} // namespace VersionSources

namespace GameVersions {
// An id of the built-in official version list.
bool known(const QString &id);
// The release ids of that list, newest first.
QStringList releases();
} // namespace GameVersions
