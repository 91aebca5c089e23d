#include "Kernel/NamedFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes read at a time from a text file: it is read in steps rather than by
// its size, since a file that grows while it is read must not pass its cap.
constexpr qint64 kReadStep = qint64(256) << 10;

NamedFileStatus statusOf(const struct stat& info, qint64 cap)
{
    if (!S_ISREG(info.st_mode))
        return NamedFileStatus::NotRegular;
    if (info.st_size > cap)
        return NamedFileStatus::TooLarge;
    return NamedFileStatus::Ok;
}

NamedFileStatus statusOfErrno(int error)
{
    return error == EACCES || error == EPERM ? NamedFileStatus::Unreadable : NamedFileStatus::Missing;
}

} // namespace

qint64 NamedFileCap(NamedFileKind kind)
{
    switch (kind) {
    case NamedFileKind::PageFile:
        return kPageFileCap;
    case NamedFileKind::RtfFile:
        return kRtfFileCap;
    case NamedFileKind::Package:
        return kPackageCap;
    case NamedFileKind::Picture:
        return kPictureCap;
    case NamedFileKind::Texture:
        return kTextureCap;
    case NamedFileKind::Music:
        return kMusicCap;
    case NamedFileKind::FileList:
        return kFileListCap;
    case NamedFileKind::Copied:
        return kCopiedCap;
    }
    return 0;
}

const char* NamedFileStatusText(NamedFileStatus status)
{
    switch (status) {
    case NamedFileStatus::Ok:
        return "readable";
    case NamedFileStatus::Missing:
        return "missing";
    case NamedFileStatus::NotRegular:
        return "not a regular file";
    case NamedFileStatus::TooLarge:
        return "larger than its kind's cap";
    case NamedFileStatus::Unreadable:
        return "unreadable";
    }
    return "";
}

NamedFileStatus CheckNamedFile(const QString& path, NamedFileKind kind)
{
    if (path.isEmpty())
        return NamedFileStatus::Missing;
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return statusOfErrno(errno);
    return statusOf(info, NamedFileCap(kind));
}

NamedFileStatus OpenNamedFile(QFile& file, const QString& path, NamedFileKind kind)
{
    file.close();
    // A device is not even opened: opening some has effects of its own.
    const NamedFileStatus checked = CheckNamedFile(path, kind);
    if (checked != NamedFileStatus::Ok)
        return checked;
    // Without O_NONBLOCK, opening a FIFO put there since the check would wait
    // for a writer; the handle is checked again below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return statusOfErrno(errno);
    struct stat info = {};
    NamedFileStatus status = ::fstat(fd, &info) == 0 ? statusOf(info, NamedFileCap(kind)) : NamedFileStatus::Unreadable;
    if (status == NamedFileStatus::Ok) {
        // Reads of a regular file never wait; the flag is dropped all the
        // same, so that the handle reads like any other.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
            status = NamedFileStatus::Unreadable;
    }
    if (status == NamedFileStatus::Ok) {
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            status = NamedFileStatus::Unreadable;
        else
            return status;
    }
    ::close(fd);
    return status;
}

NamedFileStatus ReadNamedFile(const QString& path, NamedFileKind kind, QByteArray* bytes)
{
    bytes->clear();
    QFile file;
    const NamedFileStatus status = OpenNamedFile(file, path, kind);
    if (status != NamedFileStatus::Ok)
        return status;
    const qint64 cap = NamedFileCap(kind);
    bytes->reserve(qsizetype(qMin(file.size(), cap)));
    for (;;) {
        const qint64 before = bytes->size();
        const qint64 step = qMin(kReadStep, cap - before + 1);
        bytes->resize(qsizetype(before + step));
        const qint64 got = file.read(bytes->data() + before, step);
        if (got < 0) {
            bytes->clear();
            return NamedFileStatus::Unreadable;
        }
        bytes->resize(qsizetype(before + got));
        if (bytes->size() > cap) {
            // Grown past its cap while it was read.
            bytes->clear();
            return NamedFileStatus::TooLarge;
        }
        if (got == 0)
            break;
    }
    bytes->squeeze();
    return NamedFileStatus::Ok;
}

CNamedPictureReader::CNamedPictureReader(const QString& path, NamedFileKind kind)
    : m_Status(OpenNamedFile(m_File, path, kind))
{
    if (m_Status == NamedFileStatus::Ok) {
        m_File.m_Name = path;
        m_Reader.setDevice(&m_File);
    }
}

QImage ReadNamedPicture(const QString& path, NamedFileKind kind)
{
    CNamedPictureReader named(path, kind);
    return named.reader().read();
}

QSize NamedPictureSize(const QString& path, NamedFileKind kind)
{
    CNamedPictureReader named(path, kind);
    return named.reader().size();
}
