#ifndef BREVADO_KERNEL_NAMEDFILES_H
#define BREVADO_KERNEL_NAMEDFILES_H

#include <limits>

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QtGlobal>

class CLargeBytes;

// Reading the files an album or a folder names. Such a name comes from
// anyone and may lead to a FIFO (whose open waits for a writer for good), a
// device (/dev/zero never ends), a folder, or a file far larger than its kind
// ever is. A named file is read only when it is, after links, a regular file
// within its kind's cap; anything else answers a status that the caller
// treats as a missing file of that kind. A file is opened without waiting and
// checked again on the open handle, so one swapped for a FIFO after the check
// cannot hold the thread either. No state; any thread.

// What a file is read as; each kind has its cap.
enum class NamedFileKind {
    PageFile, // a ".ptk" page file, read whole as text
    RtfFile,  // an RTF file, read whole as text
    Package,  // an album package (".opf"), read whole as text
    Picture,  // a picture on a page or a picture page, decoded
    Texture,  // a page background's picture, decoded
    Music,    // a music entry, streamed by the player
    FileList, // a list of file names, read whole as text lines
    Copied,   // any file copied or compared byte for byte, streamed
};

// The largest file of each kind that is read. Text files are read whole into
// memory, pictures decoded (the decoder keeps its own limit on the picture),
// music and copies streamed.
constexpr qint64 kPageFileCap = qint64(64) << 20;
constexpr qint64 kRtfFileCap = qint64(64) << 20;
constexpr qint64 kPackageCap = qint64(64) << 20;
constexpr qint64 kPictureCap = qint64(1) << 30;
constexpr qint64 kTextureCap = qint64(256) << 20;
constexpr qint64 kMusicCap = qint64(2) << 30;
constexpr qint64 kFileListCap = qint64(64) << 20;
constexpr qint64 kCopiedCap = std::numeric_limits<qint64>::max();

qint64 NamedFileCap(NamedFileKind kind);

enum class NamedFileStatus {
    Ok,
    Missing,    // nothing there, a dangling link or an empty path
    NotRegular, // a folder, FIFO, socket or device
    TooLarge,   // larger than the kind's cap
    Unreadable, // there, but the system refuses to open it
};

// The status in words, for the debug output.
const char* NamedFileStatusText(NamedFileStatus status);

// Whether the file at path may be read as kind, from what it is now (after
// links); opens nothing. For readers that open the file themselves.
NamedFileStatus CheckNamedFile(const QString& path, NamedFileKind kind);

// Why the file at path may not be read as kind, in the system's words: the
// reason the system gives for not finding it ("No such file or directory",
// "Too many levels of symbolic links"), "Is a directory", "not a regular
// file" (a FIFO, a socket, a device), "File too large", or the reason it
// refuses to let it be read; empty when it may be read. Opens nothing. For
// messages: what is read is still checked as it is opened.
QString NamedFileProblem(const QString& path, NamedFileKind kind);

// Opens the file at path for reading into file (closed first) when it may be
// read as kind; opened from its handle, file has no name (see CNamedFile).
// On any other status file stays closed.
NamedFileStatus OpenNamedFile(QFile& file, const QString& path, NamedFileKind kind);

// The whole file at path into bytes when it may be read as kind; bytes is
// cleared on any other status, or when the read fails (Unreadable).
NamedFileStatus ReadNamedFile(const QString& path, NamedFileKind kind, QByteArray* bytes);
// The same into memory of its own (see CLargeBytes), for a large file read
// once and let go, such as a photograph turned on its data: its bytes are
// not faulted in page by page as they are written.
NamedFileStatus ReadNamedFile(const QString& path, NamedFileKind kind, CLargeBytes* bytes);

// A file that answers the path it was opened by as its name: a picture
// reader chooses its decoder by the name's suffix, as it does for a path.
class CNamedFile : public QFile
{
public:
    QString fileName() const override { return m_Name; }
    QString m_Name;
};

// A picture reader over the named file, for code that would otherwise make
// a QImageReader on the path: when the file may not be read, the reader has
// no device and reads nothing (a null picture, an invalid size), as for a
// missing file. Lives on the stack of the decoding thread.
class CNamedPictureReader
{
public:
    explicit CNamedPictureReader(const QString& path, NamedFileKind kind = NamedFileKind::Picture);
    CNamedPictureReader(const CNamedPictureReader&) = delete;
    CNamedPictureReader& operator=(const CNamedPictureReader&) = delete;

    NamedFileStatus status() const { return m_Status; }
    bool isOpen() const { return m_Status == NamedFileStatus::Ok; }
    QImageReader& reader() { return m_Reader; }

private:
    CNamedFile m_File;
    NamedFileStatus m_Status = NamedFileStatus::Missing;
    QImageReader m_Reader;
};

// The bytes a JPEG's decoder holds for the whole picture while it decodes:
// a progressive JPEG, or one whose first scan holds only some of its colour
// components, is decoded from a buffer of every block's 64 coefficients
// (36 MB for 12 megapixels of 4:2:0 colour), a one-scan baseline JPEG row by
// row (0). Read from the device's start, which is left where it was; 0 for
// any other file, a sequential device or a header that does not add up.
qint64 JpegWholePictureBytes(QIODevice* device);

// The most bytes of whole-picture buffers the decodes of ReadPictureInTurn
// hold at once, unless a single decode needs more.
constexpr qint64 kWholePictureBudget = qint64(48) << 20;

// reader.read(picture), in turn with the other decodes that hold their
// whole picture: a decode whose buffer (JpegWholePictureBytes) would take
// the buffers under way past kWholePictureBudget waits until they end, so
// that progressive photos decoded on several threads at once never hold
// several such buffers; each buffer goes back when its decode ends. Other
// decodes never wait. Any thread.
bool ReadPictureInTurn(QImageReader& reader, QImage* picture);

// The whole picture of the named file; null when it may not be read.
QImage ReadNamedPicture(const QString& path, NamedFileKind kind = NamedFileKind::Picture);

// The whole picture of a named file the user chose to change, save or print,
// read by ReadChosenPicture (PictureMemory.h): null when it may not be read
// or cannot be decoded; tooLarge (when given) receives the picture's size
// when it was not decoded for being past ChosenPictureLimit, and an invalid
// size otherwise.
QImage ReadChosenNamedPicture(const QString& path, QSize* tooLarge = nullptr);

// The picture file's size from its header, invalid when it may not be read.
QSize NamedPictureSize(const QString& path, NamedFileKind kind = NamedFileKind::Picture);

#endif
