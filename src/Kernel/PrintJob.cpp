#include "Kernel/PrintJob.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>

#include "Kernel/CMacCursor.h"

namespace {

PrintProgressFactory& printProgressFactory()
{
    static PrintProgressFactory factory;
    return factory;
}

// A moment: a job that ends sooner shows no progress window.
int& printProgressDelay()
{
    static int milliseconds = 500;
    return milliseconds;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes a new empty file beside target, named after it and hidden, with the
// permissions a new file gets; its path, or "" with error set.
QString makeTemporaryBeside(const QString& target, int& error)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = stem + QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            error = errno;
            return QString();
        }
    }
    error = EEXIST;
    return QString();
}

// Writes what is written to disk; the error that comes up, else 0. A file
// system that puts off its allocation (a full disk over the network, or a
// quota) tells of a failed write only here.
int syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Why a file that came out cut short could not be written: the writer kept
// its error to itself, so the same file is written to once more, where the
// same write fails for the same reason (a full disk, a file size limit, a
// file system gone read-only). 0 when it does not fail again.
int writeProblem(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return errno;
    static const char zeros[65536] = {};
    int error = 0;
    for (int chunk = 0; chunk < 16 && error == 0;) {
        if (::write(fd, zeros, sizeof zeros) >= 0)
            ++chunk;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error;
}

// The non-negative number written at text[at], else -1.
qint64 numberAt(const QByteArray& text, qsizetype at, qsizetype* end = nullptr)
{
    qint64 value = -1;
    qsizetype i = at;
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9' && i - at < 18; ++i)
        value = (value < 0 ? 0 : value * 10) + (text.at(i) - '0');
    if (end != nullptr)
        *end = i;
    return value;
}

} // namespace

QString PrintTargetName(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    return file.isEmpty() ? printer.printerName() : QDir::toNativeSeparators(file);
}

CPrintJob::CPrintJob(QPrinter& printer, int pages) : m_Printer(printer), m_Pages(pages) {}

CPrintJob::~CPrintJob()
{
    Discard();
}

void CPrintJob::SetProgressFactory(PrintProgressFactory factory)
{
    printProgressFactory() = std::move(factory);
}

void CPrintJob::SetProgressDelay(int milliseconds)
{
    printProgressDelay() = milliseconds;
}

bool CPrintJob::Begin(QPainter& painter)
{
    m_Error.clear();
    m_Chosen = m_Printer.outputFormat() == QPrinter::PdfFormat ? m_Printer.outputFileName() : QString();
    m_Target = m_Chosen;
    if (!m_Target.isEmpty()) {
        // A link stays a link: what it leads to is replaced.
        const QFileInfo target(m_Target);
        if (target.isSymLink())
            m_Target = target.symLinkTarget();
        int error = 0;
        m_Temporary = makeTemporaryBeside(m_Target, error);
        if (m_Temporary.isEmpty()) {
            m_Error = systemReason(error);
            return false;
        }
        m_Printer.setOutputFileName(m_Temporary);
    }
    m_Clock.start();
    if (!painter.begin(&m_Printer)) {
        Discard();
        return false;
    }
    if (!m_Busy && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        // The program's own cursors wait until the job is over.
        if (CMacCursor::m_Cursor != nullptr)
            ++CMacCursor::m_Cursor->m_Hold;
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        m_Busy = true;
    }
    return true;
}

void CPrintJob::PageDone()
{
    ++m_Done;
    if (!m_Progress && m_Done < m_Pages && m_Clock.isValid() && m_Clock.elapsed() >= printProgressDelay()
        && printProgressFactory())
        m_Progress = printProgressFactory()();
    if (m_Progress)
        m_Progress->ShowPages(m_Done, m_Pages);
}

bool CPrintJob::Finish(QPainter& painter)
{
    const bool ended = !painter.isActive() || painter.end();
    if (m_Printer.printerState() == QPrinter::Aborted) {
        Discard();
        return true;
    }
    if (m_Temporary.isEmpty()) {
        Discard();
        return ended && m_Printer.printerState() != QPrinter::Error;
    }
    if (const int error = syncFile(m_Temporary); error != 0) {
        Fail(systemReason(error));
        return false;
    }
    if (!ended || m_Printer.printerState() == QPrinter::Error || !IsWholePdf(m_Temporary)) {
        const int error = writeProblem(m_Temporary);
        Fail(error != 0 ? systemReason(error) : QStringLiteral("The file was not written whole"));
        return false;
    }
    if (!MoveIntoPlace())
        return false;
    Discard();
    return true;
}

bool CPrintJob::MoveIntoPlace()
{
    const QByteArray temporary = QFile::encodeName(m_Temporary);
    const QByteArray target = QFile::encodeName(m_Target);
    // A file replaced keeps its permissions.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(temporary.constData(), old.st_mode & 07777);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        Fail(systemReason(errno));
        return false;
    }
    m_Temporary.clear();
    // The new name is kept on disk along with the file.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_Target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void CPrintJob::Fail(const QString& reason)
{
    m_Error = reason;
    Discard();
}

void CPrintJob::Discard()
{
    m_Progress.reset();
    if (!m_Temporary.isEmpty()) {
        QFile::remove(m_Temporary);
        m_Temporary.clear();
    }
    // The printer names the file the user chose again, for the next job and
    // for the messages.
    if (!m_Chosen.isEmpty() && m_Printer.printerState() != QPrinter::Active) {
        m_Printer.setOutputFileName(m_Chosen);
        m_Chosen.clear();
    }
    if (m_Busy) {
        m_Busy = false;
        QGuiApplication::restoreOverrideCursor();
        if (CMacCursor::m_Cursor != nullptr && CMacCursor::m_Cursor->m_Hold > 0)
            --CMacCursor::m_Cursor->m_Hold;
    }
}

bool CPrintJob::IsWholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32)
        return false;
    const qint64 size = file.size();
    uchar* mapped = file.map(0, size);
    if (mapped == nullptr)
        return false;
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
    bool whole = false;
    [&] {
        if (!text.startsWith("%PDF-"))
            return;
        // The end: "startxref", the table's place, "%%EOF" and its line end.
        const qsizetype tail = text.lastIndexOf("startxref");
        if (tail < 0 || tail < text.size() - 64 || !(text.endsWith("%%EOF\n") || text.endsWith("%%EOF\r\n")))
            return;
        qsizetype at = tail + 9;
        while (at < text.size() && (text.at(at) == '\r' || text.at(at) == '\n' || text.at(at) == ' '))
            ++at;
        const qint64 table = numberAt(text, at);
        if (table < 0 || table >= tail || !text.mid(table, 5).startsWith("xref"))
            return;
        // "xref", then sections of "first count" and count lines of
        // "offset generation n|f", each 20 bytes long.
        at = table + 4;
        while (at < tail && (text.at(at) == '\r' || text.at(at) == '\n' || text.at(at) == ' '))
            ++at;
        while (at < tail && text.at(at) >= '0' && text.at(at) <= '9') {
            qsizetype end = 0;
            const qint64 first = numberAt(text, at, &end);
            const qint64 count = numberAt(text, end + 1, &end);
            if (first < 0 || count < 0)
                return;
            at = end;
            while (at < tail && (text.at(at) == '\r' || text.at(at) == '\n' || text.at(at) == ' '))
                ++at;
            for (qint64 entry = 0; entry < count; ++entry, at += 20) {
                if (at + 20 > tail)
                    return;
                const qint64 offset = numberAt(text, at);
                if (offset < 0 || offset >= table)
                    return;
                if (text.at(at + 17) != 'n')
                    continue;
                const QByteArray head = QByteArray::number(first + entry) + " 0 obj";
                if (text.mid(offset, head.size()) != head)
                    return;
            }
        }
        // Past the table: the trailer.
        whole = text.mid(at, 7) == "trailer";
    }();
    file.unmap(mapped);
    return whole;
}
