#ifndef BREVADO_TESTS_TOOLS_FOLDERFIXTURE_H
#define BREVADO_TESTS_TOOLS_FOLDERFIXTURE_H

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

#include "testsupport/Files.h"

// Small folder trees for the folder browser's tests: folders, files and
// links made under a sandbox, and folders locked against reading or writing.
namespace FolderFixture {

// Makes each entry under root: a name ending in "/" is a folder, "name->target"
// a symbolic link to target, anything else a small file.
inline bool make(const QString& root, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const QString path = root + QLatin1Char('/') + entry;
        bool ok = false;
        if (entry.contains(QLatin1String("->"))) {
            const QStringList parts = entry.split(QLatin1String("->"));
            QDir().mkpath(QFileInfo(root + QLatin1Char('/') + parts[0]).absolutePath());
            ok = QFile::link(parts[1], root + QLatin1Char('/') + parts[0]);
        } else if (entry.endsWith(QLatin1Char('/'))) {
            ok = QDir().mkpath(path);
        } else {
            ok = TestSupport::writeFile(path, QByteArray("x"));
        }
        if (!ok)
            return false;
    }
    return true;
}

// Takes the given access away from a folder for the object's life. Root
// keeps reading and writing every folder unless the suite runs without its
// override capabilities (its CTest entry does); active() says whether the
// lock holds, and a test that needs it skips otherwise.
class Lock
{
public:
    enum Kind { Unreadable, Unwritable };

    Lock(const QString& folder, Kind kind)
        : m_folder(QFile::encodeName(folder))
        , m_kind(kind)
    {
        chmod(m_folder.constData(), kind == Unreadable ? 0 : 0555);
    }
    ~Lock() { chmod(m_folder.constData(), 0755); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool active() const { return access(m_folder.constData(), m_kind == Unreadable ? R_OK : W_OK) != 0; }

private:
    QByteArray m_folder;
    Kind m_kind;
};

// The child of parent whose first column reads text, or null.
inline QTreeWidgetItem* child(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// The texts of parent's children in that column, in their order.
inline QStringList childTexts(QTreeWidgetItem* parent, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(column);
    return texts;
}

} // namespace FolderFixture

#define FOLDER_LOCK_OR_SKIP(lock)                                                                 \
    if (!(lock).active())                                                                         \
    QSKIP("root reads and writes every folder here: run the suite from its CTest entry (without " \
          "the override capabilities) or as a plain user")

#endif
