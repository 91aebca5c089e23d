#include "Kernel/NamedFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include "Kernel/JpegMarkers.h"
#include "Kernel/PictureMemory.h"

namespace {

// Bytes read at a time from a file whose size may grow while it is read.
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

// The rest of an open file appended to bytes, in steps rather than by its
// size, since a file that grows while it is read must not pass its cap
// (already bytes of it read before). bytes is cleared on failure.
NamedFileStatus readRest(QFile& file, qint64 already, qint64 cap, QByteArray* bytes)
{
    for (;;) {
        const qint64 before = bytes->size();
        const qint64 step = qMin(kReadStep, cap - already - before + 1);
        bytes->resize(qsizetype(before + step));
        const qint64 got = file.read(bytes->data() + before, step);
        if (got < 0) {
            bytes->clear();
            return NamedFileStatus::Unreadable;
        }
        bytes->resize(qsizetype(before + got));
        if (already + bytes->size() > cap) {
            // Grown past its cap while it was read.
            bytes->clear();
            return NamedFileStatus::TooLarge;
        }
        if (got == 0)
            return NamedFileStatus::Ok;
    }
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

QString NamedFileProblem(const QString& path, NamedFileKind kind)
{
    if (path.isEmpty())
        return qt_error_string(ENOENT);
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return qt_error_string(errno);
    if (S_ISDIR(info.st_mode))
        return qt_error_string(EISDIR);
    if (!S_ISREG(info.st_mode))
        return QString::fromLatin1(NamedFileStatusText(NamedFileStatus::NotRegular));
    if (info.st_size > NamedFileCap(kind))
        return qt_error_string(EFBIG);
    return ::access(name.constData(), R_OK) == 0 ? QString() : qt_error_string(errno);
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
    bytes->reserve(qsizetype(qMin(file.size(), NamedFileCap(kind))));
    const NamedFileStatus read = readRest(file, 0, NamedFileCap(kind), bytes);
    bytes->squeeze();
    return read;
}

NamedFileStatus ReadNamedFile(const QString& path, NamedFileKind kind, CLargeBytes* bytes)
{
    *bytes = CLargeBytes();
    QFile file;
    const NamedFileStatus status = OpenNamedFile(file, path, kind);
    if (status != NamedFileStatus::Ok)
        return status;
    // A byte of room over the size found at opening shows a file that grew
    // while it was read.
    const qint64 expected = file.size();
    CLargeBytes read(qsizetype(expected + 1));
    if (read.isNull())
        return NamedFileStatus::Unreadable;
    qint64 total = 0;
    while (total < read.capacity()) {
        const qint64 got = file.read(read.data() + total, read.capacity() - total);
        if (got < 0)
            return NamedFileStatus::Unreadable;
        if (got == 0)
            break;
        total += got;
    }
    read.setSize(qsizetype(total));
    if (total <= expected) {
        *bytes = std::move(read);
        return NamedFileStatus::Ok;
    }
    // It grew: the rest is read as any growing file is, within the cap.
    QByteArray rest;
    const NamedFileStatus grown = readRest(file, total, NamedFileCap(kind), &rest);
    if (grown != NamedFileStatus::Ok)
        return grown;
    CLargeBytes whole(qsizetype(total + rest.size()));
    if (whole.isNull())
        return NamedFileStatus::Unreadable;
    std::memcpy(whole.data(), read.data(), size_t(total));
    std::memcpy(whole.data() + total, rest.constData(), size_t(rest.size()));
    whole.setSize(whole.capacity());
    *bytes = std::move(whole);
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

namespace {

// The marker segments looked at before a JPEG's first scan at most: files
// with more are treated as decoded row by row.
constexpr int kMostJpegSegments = 4096;

// A block of 64 coefficients of two bytes each, as the decoder keeps it.
constexpr qint64 kJpegBlockBytes = 128;

bool readBytes(QIODevice* device, uchar* data, qint64 count)
{
    return device->read(reinterpret_cast<char*>(data), count) == count;
}

// The whole-picture coefficient buffer of a frame header's body (the
// segment after its length), rounded as the decoder rounds each component
// to whole sampling units; 0 when it does not add up.
qint64 frameCoefficientBytes(const uchar* body, qint64 size, int* components)
{
    if (size < 6)
        return 0;
    const qint64 height = (body[1] << 8) | body[2];
    const qint64 width = (body[3] << 8) | body[4];
    const int count = body[5];
    if (height == 0 || width == 0 || count == 0 || size < 6 + 3 * qint64(count))
        return 0;
    int mostH = 1;
    int mostV = 1;
    for (int i = 0; i < count; ++i) {
        const int h = body[7 + 3 * i] >> 4;
        const int v = body[7 + 3 * i] & 15;
        if (h < 1 || h > 4 || v < 1 || v > 4)
            return 0;
        mostH = std::max(mostH, h);
        mostV = std::max(mostV, v);
    }
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const int h = body[7 + 3 * i] >> 4;
        const int v = body[7 + 3 * i] & 15;
        qint64 across = (width * h + 8 * mostH - 1) / (8 * mostH);
        qint64 down = (height * v + 8 * mostV - 1) / (8 * mostV);
        across = (across + h - 1) / h * h;
        down = (down + v - 1) / v * v;
        bytes += across * down * kJpegBlockBytes;
    }
    *components = count;
    return bytes;
}

// JpegWholePictureBytes from the device's present position, its start.
qint64 wholePictureBytesAhead(QIODevice* device)
{
    qint64 frameBytes = 0;
    int components = 0;
    int segments = 0;
    qint64 bytes = 0;
    WalkJpegMarkers(device, [&](uchar code, qint64 size) {
        if (++segments > kMostJpegSegments || code == 0x00 || code == 0xD8)
            return JpegWalkStep::Stop;
        // The frame headers: C0 to CF but for C4 (Huffman tables), C8
        // (reserved) and CC (arithmetic conditioning).
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            uchar body[6 + 3 * 255];
            if (components != 0 || size > qint64(sizeof(body)) || !readBytes(device, body, size))
                return JpegWalkStep::Stop;
            frameBytes = frameCoefficientBytes(body, size, &components);
            if (frameBytes == 0)
                return JpegWalkStep::Stop;
            // Progressive, with Huffman or arithmetic coding.
            if (code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE) {
                bytes = frameBytes;
                return JpegWalkStep::Stop;
            }
            return JpegWalkStep::Go;
        }
        // The first scan: one that leaves components for later scans needs
        // the whole picture.
        if (code == 0xDA) {
            uchar inScan = 0;
            if (components != 0 && readBytes(device, &inScan, 1) && inScan < components)
                bytes = frameBytes;
            return JpegWalkStep::Stop;
        }
        return JpegWalkStep::Go;
    });
    return bytes;
}

// The whole-picture bytes the decodes of ReadPictureInTurn hold, under
// wholePictureMutex.
qint64 g_WholePictureBytesHeld = 0;

QMutex& wholePictureMutex()
{
    static QMutex mutex;
    return mutex;
}

QWaitCondition& wholePictureFreed()
{
    static QWaitCondition freed;
    return freed;
}

// A decode's share of kWholePictureBudget, held while it lives.
class CWholePictureShare
{
public:
    explicit CWholePictureShare(qint64 bytes)
        : m_Bytes(bytes)
    {
        if (m_Bytes <= 0)
            return;
        QMutexLocker lock(&wholePictureMutex());
        while (g_WholePictureBytesHeld > 0 && g_WholePictureBytesHeld + m_Bytes > kWholePictureBudget)
            wholePictureFreed().wait(&wholePictureMutex());
        g_WholePictureBytesHeld += m_Bytes;
    }
    ~CWholePictureShare()
    {
        if (m_Bytes <= 0)
            return;
        QMutexLocker lock(&wholePictureMutex());
        g_WholePictureBytesHeld -= m_Bytes;
        wholePictureFreed().wakeAll();
    }
    CWholePictureShare(const CWholePictureShare&) = delete;
    CWholePictureShare& operator=(const CWholePictureShare&) = delete;

private:
    qint64 m_Bytes;
};

} // namespace

qint64 JpegWholePictureBytes(QIODevice* device)
{
    if (device == nullptr || !device->isReadable() || device->isSequential())
        return 0;
    const qint64 at = device->pos();
    if (!device->seek(0))
        return 0;
    const qint64 bytes = wholePictureBytesAhead(device);
    return device->seek(at) ? bytes : 0;
}

bool ReadPictureInTurn(QImageReader& reader, QImage* picture)
{
    const CWholePictureShare share(JpegWholePictureBytes(reader.device()));
    return ReadLargePicture(reader, picture);
}

QImage ReadNamedPicture(const QString& path, NamedFileKind kind)
{
    CNamedPictureReader named(path, kind);
    return ReadLargePicture(named.reader());
}

QImage ReadChosenNamedPicture(const QString& path, QSize* tooLarge)
{
    if (tooLarge != nullptr)
        *tooLarge = QSize();
    CNamedPictureReader named(path);
    QImage picture;
    switch (ReadChosenPicture(named.reader(), &picture)) {
    case ChosenPictureRead::Read:
        return picture;
    case ChosenPictureRead::TooLarge:
        if (tooLarge != nullptr)
            *tooLarge = named.reader().size();
        break;
    case ChosenPictureRead::Failed:
        break;
    }
    return QImage();
}

QSize NamedPictureSize(const QString& path, NamedFileKind kind)
{
    CNamedPictureReader named(path, kind);
    return named.reader().size();
}
