#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The start's sweeps visit every instance folder: read them by name from
// the folder's handle, without a QFileInfo or a whole path per entry.
namespace FolderScan {

// The type of an entry, without following a link; read from the listing
// where the file system gives it.
inline mode_t typeOf(int folder, const dirent *entry)
{
    switch (entry->d_type) {
    case DT_DIR:
        return S_IFDIR;
    case DT_REG:
        return S_IFREG;
    case DT_LNK:
        return S_IFLNK;
    case DT_UNKNOWN:
        break;
    default:
        return S_IFIFO; // another kind of file: neither a folder nor a link
    }
    struct stat info;
    return ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 ? info.st_mode & S_IFMT : 0;
}

// Calls visit(handle, name) for each folder below `parent` that is not a
// link (hidden ones only with `hidden`), with the handle of `parent`.
template<typename Visit>
void eachFolder(const QString &parent, bool hidden, const Visit &visit)
{
    DIR *folder = ::opendir(QFile::encodeName(parent).constData());
    if (!folder)
        return;
    const int handle = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (!hidden || name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (typeOf(handle, entry) == S_IFDIR)
            visit(handle, name);
    }
    ::closedir(folder);
}

// Calls visit(handle, name, type) for each entry of the folder `name` below
// the handle `parent`, not followed if it is a link.
template<typename Visit>
void eachEntry(int parent, const char *name, const Visit &visit)
{
    const int opened = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0)
        return;
    DIR *folder = ::fdopendir(opened);
    if (!folder) {
        ::close(opened);
        return;
    }
    const int handle = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        const char *entryName = entry->d_name;
        if (entryName[0] == '.' && (entryName[1] == 0 || (entryName[1] == '.' && entryName[2] == 0)))
            continue;
        visit(handle, entryName, entry);
    }
    ::closedir(folder);
}

} // namespace FolderScan
