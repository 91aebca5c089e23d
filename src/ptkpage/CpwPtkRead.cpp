#include "ptkpage/CpwPtk.h"

#include <cstring>
#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "Kernel/NamedFiles.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CImageItem.h"
#include "ptkpage/CUtil.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkPageState.h"

namespace {

const QString readerDefaultAnnotationColour = QStringLiteral("A8FFFF");

bool readerIsPictureExtension(const QString& extension)
{
    static const QStringList pictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                         QStringLiteral("bmp"), QStringLiteral("png")};
    return pictures.contains(extension);
}

// The text after the last "." of the file name, lower-cased; empty without.
QString readerExtensionOf(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// folder + "/" + name, without doubling a separator the folder ends with.
QString readerJoin(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The RTF block of an annotation element's content without the line ends
// the writer puts around it, which are the element's and not the text's:
// read and written again, the block stays as it was. Built in the content's
// own memory, which a long text of a large page could not spare twice.
QString readerInlineRtf(QString content)
{
    const QLatin1String openTag("<RTF>");
    const qsizetype open = content.indexOf(openTag, 0, Qt::CaseInsensitive);
    const qsizetype close = content.indexOf(QLatin1String("</RTF>"), 0, Qt::CaseInsensitive);
    if (open < 0 || close < open + openTag.size())
        return QString();
    // Each line of the text as a line of the file reads: without the
    // carriage returns that end it, and none left empty, so that the text
    // written back reads back as it was written. RTF takes no meaning from
    // line ends. Lines only move towards the start.
    QChar* data = content.data();
    qsizetype out = 0;
    for (qsizetype at = open + openTag.size(); at <= close;) {
        qsizetype lineEnd = at;
        while (lineEnd < close && data[lineEnd] != QLatin1Char('\n'))
            ++lineEnd;
        qsizetype last = lineEnd;
        while (last > at && data[last - 1] == QLatin1Char('\r'))
            --last;
        if (last > at) {
            if (out > 0)
                data[out++] = QLatin1Char('\n');
            std::memmove(data + out, data + at, size_t(last - at) * sizeof(QChar));
            out += last - at;
        }
        at = lineEnd + 1;
    }
    if (out == 0)
        return QString();
    content.truncate(out);
    return content;
}

bool readerContainsAbove0(const QString& text, QLatin1String name)
{
    return text.indexOf(name, 0, Qt::CaseInsensitive) > 0;
}

// Items read off the GUI thread belong to the GUI thread from then on, as
// the page they are part of does.
void readerHandToGuiThread(CItem* item)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && item->thread() != application->thread())
        item->moveToThread(application->thread());
}

} // namespace

PtkPageState::~PtkPageState()
{
    qDeleteAll(m_Items);
}

PtkPageState::PtkPageState(PtkPageState&& other) noexcept
    : PtkPageValues(std::move(other))
    , m_Items(std::move(other.m_Items))
    , m_ItemsRead(other.m_ItemsRead)
{
    other.m_Items.clear();
}

CPtkReader::CPtkReader(PtkPageState& state, QSize display, QWidget* editor, bool decodeOnDraw)
    : m_State(state)
    , m_Display(display)
    , m_Editor(editor)
    , m_DecodeOnDraw(decodeOnDraw)
{
}

QImage CPtkReader::LoadInvalidPicture()
{
    QImage picture(QStringLiteral("System/invpage.bmp"));
    if (picture.isNull())
        return picture;
    // The background is the colour of the corners, found as the toolkit's
    // heuristic mask finds it; pixels outside the mask become transparent.
    const QImage mask = picture.createHeuristicMask(true);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (mask.pixelIndex(x, y) == 0)
                line[x] = 0;
        }
    }
    return picture;
}

void CPtkReader::HandleWrongPtk()
{
    m_State.m_InvalidPage = true;
    if (!m_State.m_InvalidPicture.isNull())
        return;
    m_State.m_InvalidPicture = LoadInvalidPicture();
    if (m_State.m_InvalidPicture.width() != 0) {
        m_State.m_PageWidth = m_State.m_InvalidPicture.width();
        m_State.m_PageHeight = m_State.m_InvalidPicture.height();
    }
}

void CPtkReader::OpenPtkFile(QString path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    m_State.m_ItemsRead = true;
    // Each read decides anew: a file that has come back is a page again.
    m_State.m_InvalidPage = false;

    const QString extension = readerExtensionOf(path);
    if (readerIsPictureExtension(extension)) {
        m_State.m_PicturePage = true;
    } else if (extension != QLatin1String("ptk")) {
        HandleWrongPtk();
        return;
    }
    if (!QFileInfo::exists(path)) {
        HandleWrongPtk();
        return;
    }
    if (m_State.m_PicturePage) {
        SetStandAloneImage(path);
        return;
    }

    // A page file that is no regular file within its cap (a FIFO, a link to
    // a device) reads as a missing one.
    QFile file;
    if (OpenNamedFile(file, path, NamedFileKind::PageFile) != NamedFileStatus::Ok) {
        HandleWrongPtk();
        return;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    m_State.m_PageFolder = slash < 0 ? QString() : path.left(slash);
    FillUpObjList(file);
}

void CPtkReader::FillUpObjList(const QStringList& lines)
{
    for (const PtkElement& element : ScanPtkElements(lines))
        AddElement(element.kind, element.text);
}

// A page file of the largest size holds about twice its size in text once
// read: its text is never held whole beside the items made from it. It is
// read line by line, once to find its elements and once more to build each
// element's text at its size, and the elements are read one by one.
void CPtkReader::FillUpObjList(QIODevice& file)
{
    bool latin1 = false;
    QList<PtkElement> elements;
    {
        PtkFileLines lines(file, false);
        elements = ScanPtkElementPlaces(lines);
        latin1 = lines.decodeError();
    }
    if (latin1) {
        PtkFileLines lines(file, true);
        elements = ScanPtkElementPlaces(lines);
    }
    PtkFileLines lines(file, latin1);
    for (const PtkElement& element : std::as_const(elements))
        AddElement(element.kind, PtkElementText(lines, element));
}

void CPtkReader::AddElement(PtkElementKind kind, QString text)
{
    if (text.isEmpty())
        return;
    switch (kind) {
    case PtkElementKind::Comment:
        m_State.m_FileVersion = text;
        break;
    case PtkElementKind::Head:
        SetPageProperties(text);
        break;
    case PtkElementKind::Link:
        SetLinkObjects(std::move(text));
        break;
    case PtkElementKind::Picture:
        SetImage(text, QString());
        break;
    case PtkElementKind::Annotation:
        SetAnnotation(std::move(text), QString());
        break;
    }
}

void CPtkReader::SetPageProperties(const QString& head)
{
    QRect bounds;
    CUtil::GetBounds(head, bounds, QRect());
    if (bounds.left() + bounds.width() > 0 && bounds.top() + bounds.height() > 0) {
        m_State.m_PageWidth = bounds.width();
        m_State.m_PageHeight = bounds.height();
    }
    // A page of no size maps nothing: it is taken as the size it is drawn at,
    // so that its items are fitted to that and not left at whatever size
    // their boxes say.
    if ((m_State.m_PageWidth < 1 || m_State.m_PageHeight < 1) && !m_Display.isEmpty()) {
        m_State.m_PageWidth = m_Display.width();
        m_State.m_PageHeight = m_Display.height();
    }
    m_State.m_Type = CUtil::GetTag(QStringLiteral("TYPE"), head);
    m_State.m_BackgroundColour.clear();
    m_State.m_BackgroundImage.clear();
    const QString background = CUtil::GetBackground(head);
    if (background.isEmpty())
        return;
    // A head naming both is read as its picture, as GetBackground reads it.
    if (readerContainsAbove0(head, QLatin1String("BACKGROUND-IMAGE")))
        m_State.m_BackgroundImage = background;
    else if (readerContainsAbove0(head, QLatin1String("BACKGROUND-COLOR")))
        m_State.m_BackgroundColour = background;
}

void CPtkReader::SetLinkObjects(QString text)
{
    QString link;
    const qsizetype tagEnd = text.indexOf(QLatin1Char('>'));
    if (tagEnd > 0) {
        link = CUtil::DecodeAttributeValue(CUtil::GetLink(text.left(tagEnd + 1)));
        text.remove(0, tagEnd + 1);
    }
    // A link's lines are joined with line breaks for the annotation it may
    // hold; its picture reads as a picture outside a link does, with its
    // lines joined as they are.
    if (text.contains(QLatin1String("<IMG"), Qt::CaseInsensitive))
        SetImage(text.remove(QLatin1Char('\n')), link);
    else if (text.contains(QLatin1String("<DIV"), Qt::CaseInsensitive))
        SetAnnotation(std::move(text), link);
}

QSize CPtkReader::FitSize() const
{
    if (m_Display.width() <= 0 && m_Display.height() <= 0)
        return QSize(m_State.m_PageWidth, m_State.m_PageHeight);
    return m_Display;
}

void CPtkReader::Insert(CItem* item)
{
    readerHandToGuiThread(item);
    m_State.m_Items.append(item);
}

void CPtkReader::SetImage(const QString& text, const QString& link)
{
    const QString style = CUtil::GetQuote(QStringLiteral("STYLE"), text);
    QRect bounds;
    CUtil::GetBounds(style, bounds, QRect());
    QColor transparentColour;
    const QString colourText = CUtil::GetTag(QStringLiteral("TRANSPARENT-COLOR"), style);
    const bool transparent = !colourText.isEmpty();
    if (transparent) {
        bool ok = false;
        const uint rgb = colourText.mid(colourText.indexOf(QLatin1Char('#')) + 1).toUInt(&ok, 16);
        transparentColour = QColor(QRgb(ok ? rgb : 0u));
    }

    // Attributes by name, so that a picture named "x-3d-width.jpg" gains no
    // bevel.
    const bool has3D = CUtil::HasAttribute(text, QStringLiteral("3D-WIDTH"));
    const int width3D = has3D ? CUtil::ReadPageValue(CUtil::GetTag(QStringLiteral("3D-WIDTH"), text)) : 0;
    const bool hasShadow = CUtil::HasAttribute(text, QStringLiteral("SHADOW-WIDTH"));
    const int shadowWidth =
        hasShadow ? CUtil::ReadPageValue(CUtil::GetTag(QStringLiteral("SHADOW-WIDTH"), text)) : 0;
    QString source = CUtil::DecodeAttributeValue(CUtil::GetURL(text, QStringLiteral("SRC")));
    const QString rotate = CUtil::GetTag(QStringLiteral("ROTATE"), text);
    const _EImgFrame frame = CUtil::GetFrame(text, QStringLiteral("FRAME"));
    if (source.isEmpty())
        return;
    if (!source.startsWith(QLatin1Char('/')))
        source = readerJoin(m_State.m_PageFolder, source);

    auto* item = new CImageItem(source, transparentColour, frame, has3D, hasShadow, bounds, transparent, link,
                                m_Editor);
    item->m_Rotate = rotate.isEmpty() ? 0 : rotate.toInt();
    const QSize fit = FitSize();
    item->HandleObjResize(fit.width(), fit.height(), m_State.m_PageWidth, m_State.m_PageHeight);
    if (!m_DecodeOnDraw)
        item->Load(false);
    item->m_3DWidth = width3D;
    item->m_File3DWidth = width3D;
    item->set3DEffectProperty(has3D);
    item->m_ShadowWidth = shadowWidth;
    item->m_FileShadowWidth = shadowWidth;
    item->setShadowProperty(hasShadow);
    Insert(item);

    // A page of many pictures read for the book leaves the processor to the
    // window between its pictures.
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread())
        QThread::msleep(2);
}

void CPtkReader::SetAnnotation(QString text, const QString& link)
{
    QString colour = readerDefaultAnnotationColour;
    bool transparent = false;
    bool translucent = false;
    QRect bounds;
    QString startTag;
    const qsizetype tagEnd = text.indexOf(QLatin1Char('>'));
    if (tagEnd > 0) {
        startTag = text.left(tagEnd);
        // What follows the tag is the content, kept in the text's memory.
        text.remove(0, tagEnd + 1);
        CUtil::GetBounds(startTag, bounds, QRect(0, 0, m_State.m_PageWidth, m_State.m_PageHeight));
        QString value = CUtil::ReadColourText(CUtil::GetTag(QStringLiteral("BACKGROUND-COLOR"), startTag));
        const qsizetype hash = value.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            value.remove(hash, 1);
        // A colour text of nothing but "#" names no colour either.
        if (!value.isEmpty())
            colour = value;
        // Whole entries of the style, not the words anywhere in the tag.
        const QString style = CUtil::GetQuote(QStringLiteral("STYLE"), startTag);
        transparent = CUtil::HasStyleEntry(style, QStringLiteral("transparent"));
        translucent = CUtil::HasStyleEntry(style, QStringLiteral("translucent"));
    }

    bool inlineRtf = false;
    QString rtf;
    if (text.contains(QLatin1String("<RTF>"), Qt::CaseInsensitive)) {
        rtf = readerInlineRtf(std::move(text));
        inlineRtf = true;
    } else if (!startTag.isEmpty()) {
        rtf = CUtil::GetURL(startTag, QStringLiteral("RTFSRC"));
    }

    auto* item = new CAnnoItem(colour, inlineRtf, rtf, bounds, transparent, translucent, link, m_Editor);
    const QSize fit = FitSize();
    item->HandleObjResize(fit.width(), fit.height(), m_State.m_PageWidth, m_State.m_PageHeight);
    Insert(item);
}

void CPtkReader::SetStandAloneImage(const QString& path)
{
    // The picture's size comes from its header; it is decoded no larger than
    // the page is shown. A picture that cannot be decoded makes the page
    // unreadable: a page size of 0 could map nothing.
    const QSize size = CImageItem::FileSize(path);
    if (!size.isValid() || size.isEmpty()) {
        HandleWrongPtk();
        return;
    }
    const QRect widgetRect(0, 0, m_Display.width(), m_Display.height());
    auto* item = new CImageItem(path, QColor(), CUtil::GetFrame(QString(), QStringLiteral("FRAME")), false, false,
                                widgetRect, false, QString(), m_Editor);
    m_State.m_PageWidth = size.width();
    m_State.m_PageHeight = size.height();
    item->m_PageBound = QRect(QPoint(0, 0), size);
    item->m_CurrentBound = item->m_PageBound;
    CpwPtk::PlaceStandAlonePicture(item, FitSize(), size);
    if (!m_DecodeOnDraw) {
        item->Load(false);
        if (item->m_Picture.isNull()) {
            delete item;
            HandleWrongPtk();
            return;
        }
    }
    Insert(item);
}

// The page widget places its picture so too; defined here, beside the
// reader, so that the reader stands without the widget.
void CpwPtk::PlaceStandAlonePicture(CItem* item, QSize display, QSize stored)
{
    if (item == nullptr)
        return;
    if (display.width() > stored.width() && display.height() > stored.height()) {
        item->m_CurrentBound = QRect((display.width() - stored.width()) / 2, (display.height() - stored.height()) / 2,
                                     stored.width(), stored.height());
        return;
    }
    item->FitToDisplay(display.width(), display.height(), stored.width(), stored.height());
}
