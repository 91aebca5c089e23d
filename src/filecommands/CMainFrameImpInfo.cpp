#include "filecommands/CMainFrameImp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QSize>
#include <QStringList>

#include "Kernel/NamedFiles.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"
#include "filecommands/frmImageFileInfo.h"
#include "filecommands/frmPageInformation.h"

// The information boxes of the files behind the album's pages. A picture's
// size and depth come from its header: the box must open at once even for a
// photograph of many megapixels.

namespace {

using InfoCaptionedValue = QPair<QLabel*, QLabel*>;

// Kilobytes with one decimal, from a 64-bit count so that files of 4 GiB
// and more show their size.
QString infoSizeText(qint64 bytes)
{
    return QString::asprintf("%.1fk", double(bytes) / 1024.0);
}

// "M/d/yyyy h:m:s ap" in local time, with no leading zeros and English
// "am"/"pm" whatever the program's default locale.
QString infoDateText(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const int hour = local.time().hour();
    const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1/%2/%3 %4:%5:%6 %7")
        .arg(local.date().month())
        .arg(local.date().day())
        .arg(local.date().year())
        .arg(clockHour)
        .arg(local.time().minute())
        .arg(local.time().second())
        .arg(hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

// What a picture's header tells: its size, and the depth it decodes to as
// this box shows depths (1, 8 or 32; 0 for a file that is no picture).
struct InfoPictureHeader
{
    QSize size{0, 0};
    int depth = 0;
};

int infoShownDepth(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8:
        return 8;
    default:
        return 32;
    }
}

InfoPictureHeader infoReadHeader(const QString& path)
{
    CNamedPictureReader named(path);
    QImageReader& reader = named.reader();
    // The decoder is chosen by the contents, so a misnamed file shows what
    // it really holds.
    reader.setDecideFormatFromContent(true);
    InfoPictureHeader header;
    const QSize size = reader.size();
    if (!size.isValid())
        return header;
    header.size = size;
    // A reader that cannot name the decoded format from the header (GIF)
    // decodes to true colour.
    const QImage::Format format = reader.imageFormat();
    header.depth = format == QImage::Format_Invalid ? 32 : infoShownDepth(format);
    return header;
}

// The box told as text for a prompter that shows no forms: one
// "<caption> <value>" line for each value, in reading order.
QString infoBoxText(const QList<InfoCaptionedValue>& lines)
{
    QStringList text;
    for (const InfoCaptionedValue& line : lines)
        text << line.first->text() + QLatin1Char(' ') + WholeText(line.second);
    return text.join(QLatin1Char('\n'));
}

void runInfoBox(QDialog& box, QPushButton* ok, const QList<InfoCaptionedValue>& lines)
{
    box.setFixedSize(box.size());
    Prompter().askForm(box, IPrompter::Icon::Information, infoBoxText(lines), {ok->text()}, {1});
}

void showPageInformation(QWidget* parent, const QFileInfo& info)
{
    frmPageInformation box(parent, nullptr, true);
    SetFittedText(box.lblTextLocation, info.absolutePath());
    SetFittedText(box.lblFileName, info.fileName());
    box.lblFileSize->setText(infoSizeText(info.size()));
    box.lblFileDate->setText(infoDateText(info.lastModified()));
    runInfoBox(box, box.btnOk,
           {{box.TextLabel1, box.lblTextLocation}, {box.TextLabel4, box.lblFileName},
            {box.TextLabel5, box.lblFileSize}, {box.TextLabel6, box.lblFileDate}});
}

void showImageFileInfo(QWidget* parent, const QFileInfo& info, const QString& extension)
{
    frmImageFileInfo box(parent, nullptr, true);
    // A long folder or name shows shortened in the middle, whole in the
    // tooltip, as the forms show paths.
    SetFittedText(box.lblFileLocation, info.absolutePath());
    SetFittedText(box.lblFileName, info.fileName());
    box.lblFileSize->setText(infoSizeText(info.size()));
    box.lblFileDate->setText(infoDateText(info.lastModified()));
    const InfoPictureHeader header = infoReadHeader(info.filePath());
    box.lblBits->setText(QString::number(header.depth));
    box.lblImageSize->setText(QStringLiteral("%1x%2").arg(header.size.width()).arg(header.size.height()));
    box.lblImageFormat->setText(CMainFrameImp::GetImageFormatString(extension));
    runInfoBox(box, box.btnOk,
           {{box.TextLabel1, box.lblFileLocation}, {box.TextLabel9, box.lblFileName},
            {box.TextLabel10, box.lblFileSize}, {box.TextLabel11, box.lblFileDate},
            {box.TextLabel12, box.lblImageFormat}, {box.TextLabel13, box.lblImageSize},
            {box.TextLabel16, box.lblBits}, {box.lblmem, box.lblSizeInMem},
            {box.TextLabel17, box.lblCompression}, {box.TextLabel16_2, box.lblCamera},
            {box.TextLabel15_2, box.lblCaptureDate}, {box.TextLabel17_2, box.lblMode}});
}

} // namespace

QString CMainFrameImp::GetImageFormatString(QString extension)
{
    extension = extension.toLower();
    if (extension == QLatin1String("bmp"))
        return QStringLiteral("Windows Bitmap File Format");
    if (extension == QLatin1String("jpg"))
        return QStringLiteral("Jpeg File Interchange Format");
    if (extension == QLatin1String("jpeg"))
        return QStringLiteral("Jpeg Tag Image File Format");
    if (extension == QLatin1String("gif"))
        return QStringLiteral("CompuServe GIF File Format");
    if (extension == QLatin1String("png"))
        return QStringLiteral("Portable Network Graphics File Format");
    return QString();
}

void CMainFrameImp::impFileInformation(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    const QString extension = info.suffix().toLower();
    QWidget* parent = m_MainFrame != nullptr ? m_MainFrame->Window() : nullptr;
    if (extension == QLatin1String("ptk"))
        showPageInformation(parent, info);
    else if (!GetImageFormatString(extension).isEmpty())
        showImageFileInfo(parent, info, extension);
}
