#include "ptkpage/CUtil.h"

#include <algorithm>
#include <limits>

#include <QFile>
#include <QFileInfo>
#include <QLatin1String>
#include <QTextStream>
#include <QWidget>

#include "Kernel/AtomicFile.h"
#include "Kernel/CApplication.h"
#include "Kernel/FileImageServices.h"
#include "Kernel/NamedFiles.h"
#include "Kernel/Numbers.h"
#include "Kernel/platform/IPrompter.h"
#include "ptkpage/CFrameImage.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/RtfShownText.h"

namespace {

// The frame record keeps colour texts of this many characters at most.
constexpr int utilFrameColorLength = 14;

// A decimal integer, 0 when the text is not one; one beyond the range of
// int is held to it.
int utilDecimal(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return 0;
    return int(std::clamp<qlonglong>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// --- Page file attribute lookups ---

QString CUtil::GetTag(const QString& name, const QString& text)
{
    QChar follower;
    const qsizetype at = PtkFindName(text, name, QLatin1String("=:"), &follower);
    if (at < 0)
        return QString();
    QString value = text.mid(text.indexOf(follower, at + name.size()) + 1);
    if (follower == QLatin1Char('=')) {
        // An attribute: its quoted value, or a bare word.
        value = value.trimmed();
        if (value.startsWith(QLatin1Char('"'))) {
            const qsizetype close = value.indexOf(QLatin1Char('"'), 1);
            return (close < 0 ? value.mid(1) : value.mid(1, close - 1)).trimmed();
        }
        qsizetype end = 0;
        while (end < value.size() && !value.at(end).isSpace() && value.at(end) != QLatin1Char('>'))
            ++end;
        return value.left(end);
    }
    // A style entry or head value: up to the entry's end.
    qsizetype end = value.size();
    for (const QChar stop : {QLatin1Char(';'), QLatin1Char('}'), QLatin1Char('"')}) {
        const qsizetype found = value.indexOf(stop);
        if (found >= 0 && found < end)
            end = found;
    }
    return value.left(end).trimmed();
}

bool CUtil::HasAttribute(const QString& text, const QString& name)
{
    QChar follower;
    return PtkFindName(text, name, QLatin1String("="), &follower) >= 0;
}

bool CUtil::HasStyleEntry(const QString& style, const QString& word)
{
    QString entries = style.trimmed();
    if (entries.startsWith(QLatin1Char('"')))
        entries.remove(0, 1);
    if (entries.endsWith(QLatin1Char('"')))
        entries.chop(1);
    const QStringList parts = entries.split(QLatin1Char(';'));
    for (const QString& entry : parts) {
        if (entry.trimmed().compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString CUtil::GetQuote(const QString& name, const QString& text)
{
    QString rest = text;
    QChar follower;
    qsizetype at = PtkFindName(rest, name, QLatin1String("="), &follower);
    // A name at the very start of the text (or of what follows an earlier
    // occurrence) is not taken as a name.
    while (at > 0) {
        rest = rest.mid(at + name.size());
        const QString after = rest.trimmed();
        if (after.startsWith(QLatin1Char('='))) {
            const QString quoted = after.mid(1).trimmed();
            if (quoted.startsWith(QLatin1Char('"'))) {
                const qsizetype close = quoted.indexOf(QLatin1Char('"'), 1);
                if (close <= 1)
                    return QString();
                return quoted.left(close + 1);
            }
        }
        at = PtkFindName(rest, name, QLatin1String("="), &follower);
    }
    return QString();
}

QString CUtil::GetURL(const QString& text, const QString& key)
{
    qsizetype start = 0;
    qsizetype length = 0;
    if (!PtkFindAttributeValue(text, key, 0, &start, &length))
        return QString();
    return text.mid(start, length);
}

QString CUtil::GetLink(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('"'));
    if (open <= 0)
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

int CUtil::CheckExcept(const QString& value, const QString& name, int reference)
{
    Q_UNUSED(name)
    if (value.isEmpty())
        return 0;
    if (value.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        const float percent = value.left(value.size() - 1).toFloat(&ok);
        if (!ok)
            return 0;
        const float share = percent * float(reference) / 100.0f;
        return SaturatedInt(double(share));
    }
    return utilDecimal(value);
}

QString CUtil::ReadColourText(QString text)
{
    text.removeIf([](QChar c) {
        return c.unicode() >= 0x80 || (c != QLatin1Char('#') && !c.isLetterOrNumber());
    });
    return text;
}

int CUtil::ClampPageValue(qint64 value)
{
    return int(std::clamp<qint64>(value, -PageValueLimit, PageValueLimit));
}

int CUtil::ReadPageValue(const QString& text)
{
    return ClampPageValue(utilDecimal(text));
}

void CUtil::GetBounds(const QString& text, QRect& rect, const QRect& reference)
{
    const auto value = [&text](const QString& name, int whole) {
        return ClampPageValue(CheckExcept(GetTag(name, text), name, whole));
    };
    rect = QRect(value(QStringLiteral("LEFT"), reference.width()), value(QStringLiteral("TOP"), reference.height()),
                 value(QStringLiteral("WIDTH"), reference.width()),
                 value(QStringLiteral("HEIGHT"), reference.height()));
}

QString CUtil::GetBackground(const QString& head)
{
    const QLatin1String imageName("BACKGROUND-IMAGE");
    const QLatin1String colorName("BACKGROUND-COLOR");
    bool image = true;
    qsizetype at = head.indexOf(imageName, 0, Qt::CaseInsensitive);
    qsizetype nameLength = imageName.size();
    if (at < 0) {
        image = false;
        at = head.indexOf(colorName, 0, Qt::CaseInsensitive);
        nameLength = colorName.size();
    }
    if (at < 0)
        return QString();

    // The value ends with its entry or with the head, whichever comes first.
    QString value = head.mid(at + nameLength);
    const auto end = std::find_if(value.cbegin(), value.cend(),
                                  [](QChar c) { return c == QLatin1Char(';') || c == QLatin1Char('}'); });
    value.truncate(end - value.cbegin());
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        value.remove(colon, 1);
    if (image) {
        // The name between "url<" and ">", up to the value's end when the
        // bracket is not closed. The name is written back inside brackets, so
        // it never holds a ">".
        const qsizetype open = value.indexOf(QLatin1Char('<'));
        if (open >= 0)
            value.remove(0, open + 1);
        const qsizetype close = value.indexOf(QLatin1Char('>'));
        if (close >= 0)
            value.truncate(close);
        // Nor a "<", which could read as the start of an element.
        value.remove(0, value.lastIndexOf(QLatin1Char('<')) + 1);
        return value.trimmed();
    }
    return ReadColourText(value);
}

QString CUtil::GetAnnoContent(const QString& text)
{
    const QLatin1String openTag("<RTF>");
    const qsizetype open = text.indexOf(openTag, 0, Qt::CaseInsensitive);
    const qsizetype close = text.indexOf(QLatin1String("</RTF>"), 0, Qt::CaseInsensitive);
    if (open < 0 || close < open + openTag.size())
        return QString();
    return text.mid(open + openTag.size(), close - open - openTag.size());
}

_EImgFrame CUtil::GetFrame(const QString& element, const QString& key)
{
    _EImgFrame frame;
    QChar follower;
    const qsizetype at = PtkFindName(element, key, QLatin1String("="), &follower);
    if (at <= 0)
        return frame;

    // The parts are looked up in the FRAME value, in any order; a picture's
    // path or another attribute may hold a text that reads like a part.
    const QString text = GetTag(key, element);
    const QString style = GetTag(QStringLiteral("FRMSTYLE"), text);
    frame.style = style.isEmpty() ? 0 : CFrameImage::StyleStrToInt(style);
    const QString corner = GetTag(QStringLiteral("FRMCORNER"), text);
    frame.corner = corner.isEmpty() ? 0 : CFrameImage::CornerStrToInt(corner);
    const QString width = GetTag(QStringLiteral("FRMWIDTH"), text);
    if (!width.isEmpty())
        frame.width = ReadPageValue(width);
    const QString radius = GetTag(QStringLiteral("FRMRADIUS"), text);
    if (!radius.isEmpty())
        frame.radius = ReadPageValue(radius);

    // The record holds 14 characters of each colour text; a longer text is
    // cut rather than refused so the rest of the frame still reads.
    const auto colour = [&text](const QString& name) {
        return ReadColourText(GetTag(name, text)).left(utilFrameColorLength);
    };
    frame.frameColor = colour(QStringLiteral("FRMCOLOR"));
    frame.shadowColor = colour(QStringLiteral("SHWCOLOR"));
    frame.topShadeColor = colour(QStringLiteral("TOPSCOLOR"));
    frame.bottomShadeColor = colour(QStringLiteral("BOTTOMSCOLOR"));
    return frame;
}

QString CUtil::CheckEmptyAnno(QString& rtf, bool keepRtf)
{
    // An escaped backslash is shown text; such an RTF is kept as it stands.
    if (rtf.contains(QLatin1String("\\\\")))
        return rtf;
    // An escape the reader cannot decode still stands for a character: it
    // comes back as U+FFFD, which is no white space, so such a box is kept.
    QString shown = RtfShownText(rtf);
    shown.removeIf([](QChar c) { return c.isSpace(); });
    if (shown.isEmpty())
        return QString();
    return keepRtf ? rtf : shown;
}

void CUtil::ReplaceFileName(QStringList& lines, int first, int last, const QString& oldText,
                            const QString& newText)
{
    // Every line "holds" the empty text; replacing it would only prepend.
    if (oldText.isEmpty() || first < 0 || first > last || last >= lines.size())
        return;
    for (int i = first; i <= last; ++i) {
        const qsizetype at = lines[i].indexOf(oldText);
        if (at >= 0) {
            lines[i].replace(at, oldText.size(), newText);
            return;
        }
    }
}

// --- Values the page file cannot carry as they are ---

namespace {

struct UtilEscape
{
    QChar character;
    QLatin1String sequence;
};

// "%" first, so that encoding never meets a "%" it wrote itself.
const UtilEscape utilEscapes[] = {
    {QLatin1Char('%'), QLatin1String("%25")},
    {QLatin1Char('"'), QLatin1String("%22")},
    {QLatin1Char('<'), QLatin1String("%3C")},
    {QLatin1Char('>'), QLatin1String("%3E")},
};

bool utilNeedsEncoding(const QString& value)
{
    for (const UtilEscape& escape : utilEscapes) {
        if (escape.character != QLatin1Char('%') && value.contains(escape.character))
            return true;
        if (value.contains(escape.sequence, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether a line of text ends in LF without a CR before it.
bool utilHasLoneLineFeed(const QString& text)
{
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0; at = text.indexOf(QLatin1Char('\n'), at + 1)) {
        if (at == 0 || text.at(at - 1) != QLatin1Char('\r'))
            return true;
    }
    return false;
}

} // namespace

QString CUtil::EncodeAttributeValue(const QString& value)
{
    if (!utilNeedsEncoding(value))
        return value;
    QString written;
    written.reserve(value.size() + 8);
    for (const QChar c : value) {
        bool escaped = false;
        for (const UtilEscape& escape : utilEscapes) {
            if (c == escape.character) {
                written += escape.sequence;
                escaped = true;
                break;
            }
        }
        if (!escaped)
            written += c;
    }
    return written;
}

QString CUtil::DecodeAttributeValue(const QString& written)
{
    if (!written.contains(QLatin1Char('%')))
        return written;
    QString value;
    value.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        bool decoded = false;
        if (written.at(i) == QLatin1Char('%')) {
            for (const UtilEscape& escape : utilEscapes) {
                if (QStringView(written).mid(i, 3).compare(escape.sequence, Qt::CaseInsensitive) == 0) {
                    value += escape.character;
                    i += 2;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            value += written.at(i);
    }
    return value;
}

QString CUtil::EncodeRtfForElement(const QString& rtf)
{
    if (!rtf.contains(QLatin1Char('<')) && !utilHasLoneLineFeed(rtf))
        return rtf;
    // RTF the writer did not make (a dropped file, an older page) may hold
    // "<", which could end the element or start another one. It becomes the
    // writer's own escape, which every reader decodes under any font.
    QString written;
    written.reserve(rtf.size() + 16);
    qsizetype backslashes = 0;
    // A reader takes no control word before the first group opens (and
    // keeps the outermost state once it has), so there the escape gets a
    // group of its own.
    bool grouped = false;
    QChar previous;
    for (const QChar c : rtf) {
        if (c == QLatin1Char('\n') && previous != QLatin1Char('\r'))
            written += QLatin1Char('\r');
        previous = c;
        if (c != QLatin1Char('<')) {
            grouped = grouped || (backslashes % 2 == 0 && c == QLatin1Char('{'));
            backslashes = c == QLatin1Char('\\') ? backslashes + 1 : 0;
            written += c;
            continue;
        }
        if (backslashes % 2 == 1) {
            // "\<" is a control symbol that shows nothing; "\|" shows
            // nothing either and keeps the backslash's meaning.
            written += QLatin1Char('|');
        } else if (!grouped) {
            written += QStringLiteral("{\\u60\\'3c}");
        } else {
            written += QStringLiteral("\\u60\\'3c");
        }
        backslashes = 0;
    }
    return written;
}

// --- Annotation drag text ---

bool CUtil::GetDragAnnoText(const QString& text, QRect& rect, QString& colour, bool& transparent, QString& rtf)
{
    QString head = text;
    if (!head.isEmpty()) {
        const qsizetype tab = head.indexOf(QLatin1Char('\t'));
        const qsizetype cr = head.indexOf(QLatin1Char('\r'));
        if (tab > 0 && cr == tab + 1) {
            rtf = head.mid(tab + 2);
            // The last field then ends in ";" like the others.
            head = head.left(tab) + QLatin1Char(';');
        }
    }
    if (head.isEmpty() || rtf.isEmpty() || !head.contains(QLatin1Char(';')))
        return false;

    QStringList fields = head.split(QLatin1Char(';'));
    // Whatever follows the last ";" is not a field.
    fields.removeLast();
    int width = 0;
    int height = 0;
    bool hasWidth = false;
    bool hasHeight = false;
    QString readColour = colour;
    bool readTransparent = transparent;
    for (const QString& field : std::as_const(fields)) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = field.left(equals).toLower();
        const QString value = field.mid(equals + 1);
        if (key == QLatin1String("width")) {
            width = ReadPageValue(value);
            hasWidth = true;
        } else if (key == QLatin1String("height")) {
            height = ReadPageValue(value);
            hasHeight = true;
        } else if (key == QLatin1String("color")) {
            readColour = value;
        } else if (key == QLatin1String("transparent")) {
            readTransparent = value.toLower() != QLatin1String("false");
        }
    }
    // The writer always gives both; a box of unknown size is no box.
    if (!hasWidth || !hasHeight)
        return false;
    rect = QRect(0, 0, width, height);
    colour = readColour;
    transparent = readTransparent;
    return true;
}

// --- Fitting ---

void CUtil::GeneralFitImageSize(int w, int h, int& tw, int& th, bool enlarge)
{
    if (w == 0 || h == 0) {
        tw = 0;
        th = 0;
        return;
    }
    double r = std::min(double(tw) / double(w), double(th) / double(h));
    if (r < 0.001)
        r = 0.001;
    else if (!enlarge && r > 1.0)
        r = 1.0;
    int nw = std::max(SaturatedInt(double(w) * r), 2);
    int nh = std::max(SaturatedInt(double(h) * r), 2);
    if (!enlarge) {
        nw = std::min(nw, tw);
        nh = std::min(nh, th);
    }
    tw = nw;
    th = nh;
}

QRect CUtil::AdjustBounds(const QRect& rect, int maxW, int maxH, int margin)
{
    int left = std::max(rect.left(), 0);
    int top = std::max(rect.top(), 0);
    const int w = rect.width();
    const int h = rect.height();
    int tw = std::min(w, maxW) - margin;
    int th = std::min(h, maxH) - margin;
    GeneralFitImageSize(w, h, tw, th, true);
    if (left + tw + margin > maxW)
        left = maxW - tw - margin;
    if (top + th + margin > maxH)
        top = maxH - th - margin;
    return QRect(left, top, tw, th);
}

QRect CUtil::HandleObjResize(int width, int height, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QRect();
    const double sx = double(width) / double(pictureWidth);
    const double sy = double(height) / double(pictureHeight);
    if (sx == 1.0 && sy == 1.0)
        return QRect();
    double left = 0.0;
    double top = 0.0;
    double fittedWidth = width;
    double fittedHeight = height;
    if (sx < sy) {
        fittedHeight = double(pictureHeight) * sx;
        top = (double(height) - fittedHeight) / 2.0;
    } else {
        fittedWidth = double(pictureWidth) * sy;
        left = (double(width) - fittedWidth) / 2.0;
    }
    const auto rounded = [](double value) { return SaturatedInt(value + 0.5); };
    return QRect(rounded(left), rounded(top), rounded(fittedWidth), rounded(fittedHeight));
}

// --- Files ---

int CUtil::copyfile(const char* source, const char* target)
{
    return ::copyfile(source, target);
}

QString CUtil::GetNonExistingFile(const QString& folder, const QString& prefix)
{
    // A dangling link counts as taken too: writing to it would create its target.
    const auto taken = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    const QString start = folder + QLatin1Char('/') + prefix;
    QString candidate = start + QLatin1String(".ptk");
    for (int n = 1; taken(candidate); ++n)
        candidate = start + QString::number(n) + QLatin1String(".ptk");
    return candidate;
}

void CUtil::LoadFromStream(QTextStream& stream, QStringList& lines)
{
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.isEmpty())
            lines.append(line);
    }
}

void CUtil::LoadFromStreamWithBlankLine(QTextStream& stream, QStringList& lines)
{
    while (!stream.atEnd())
        lines.append(stream.readLine());
}

void CUtil::LoadFromFile(const QString& path, QStringList& lines)
{
    QByteArray text;
    if (ReadNamedFile(path, NamedFileKind::FileList, &text) != NamedFileStatus::Ok)
        return;
    QTextStream stream(text);
    LoadFromStream(stream, lines);
}

bool CUtil::SaveToFile(const QStringList& lines, const QString& path)
{
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    return WriteFileAtomically(path, data);
}

// --- User-facing checks ---

bool CUtil::CheckLegalFilename(QWidget* parent, const QString& name)
{
    static const QString illegal = QStringLiteral("\\/:*?\"<>|");
    if (std::none_of(illegal.cbegin(), illegal.cend(), [&name](QChar c) { return name.contains(c); }))
        return true;
    QStringList listed;
    for (const QChar c : illegal)
        listed.append(QString(c));
    const QString text = QStringLiteral("A filename cannot contain any of the following characters:")
        + QLatin1Char('\n') + QString(19, QLatin1Char(' ')) + listed.join(QLatin1Char(' '));
    Prompter().message(parent, IPrompter::Icon::Information, g_sCaption, text, {QStringLiteral("OK")}, 0, 0);
    return false;
}

void CUtil::CheckVersion(QWidget* parent, const QString& text)
{
    // The notice stands on its own, not over the window that asked.
    Q_UNUSED(parent)
    if (text.isEmpty())
        return;
    const QLatin1String versionName("VERSION");
    const qsizetype at = text.indexOf(versionName, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    QString version = text.mid(at + versionName.size());
    const qsizetype end = version.indexOf(QLatin1String("-->"));
    if (end >= 0)
        version.truncate(end);
    bool ok = false;
    const double number = version.trimmed().toDouble(&ok);
    if (!ok || !(number > 1.0))
        return;
    Prompter().message(nullptr, IPrompter::Icon::Information, QStringLiteral("Version Information"),
                       QStringLiteral("Your ptk viewer is not the latest version\n"
                                      "which may cause ptk files rendered improperly.\n"
                                      "Please update."),
                       {QStringLiteral("OK")}, 0, 0);
}

void CUtil::CenterForm(QWidget* form, QWidget* over)
{
    if (!form || !over)
        return;
    const QRect target = over->geometry();
    const QRect own = form->geometry();
    const int left = target.left() + (target.width() - own.width()) / 2;
    const int top = target.top() + (target.height() - own.height()) / 2;
    // move() places a window's frame while geometry() is its inside; keep the
    // frame's offset so that the inside lands where it was computed.
    const QPoint frameOffset = own.topLeft() - form->pos();
    form->move(QPoint(left, top) - frameOffset);
}

// --- Text ---

QString CUtil::GetFirstWordOfString(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return blank < 0 ? trimmed : trimmed.left(blank);
}

QString CUtil::RemoveFirstWordOfString(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : trimmed.mid(blank);
}

QString CUtil::GetLastWordOfString(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : trimmed.mid(blank + 1);
}

QString CUtil::RemoveLastWordOfString(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : trimmed.left(blank);
}

QString CUtil::GetBasePath(const QString& path)
{
    qsizetype end = path.lastIndexOf(QLatin1Char('\\'));
    if (end <= 0)
        end = path.lastIndexOf(QLatin1Char('/'));
    if (end <= 0)
        return QString();
    return path.left(end + 1).trimmed();
}
