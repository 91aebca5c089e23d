#ifndef BREVADO_PTKPAGE_CUTIL_H
#define BREVADO_PTKPAGE_CUTIL_H

#include <QRect>
#include <QString>
#include <QStringList>

class QTextStream;
class QWidget;

// The frame settings of a picture item: style and corner numbers, width and
// corner radius, and four colour texts of at most 14 characters each.
struct _EImgFrame
{
    int style = 0;
    int corner = 0;
    int width = 0;
    int radius = 0;
    QString frameColor;
    QString shadowColor;
    QString topShadeColor;
    QString bottomShadeColor;
};

// Small stateless operations the free-form pages share with other parts of
// the program: the attribute lookups of the page file, text files as lists of
// lines, free file names, file-name checks and a few text operations.
class CUtil
{
public:
    // --- Page file attribute lookups (names found in any case) ---

    // The value of name where it stands as a name of its own (not inside a
    // longer name): after "=" the quoted value (or a bare word), after ":"
    // the text up to ";", "}" or a double quote; trimmed; empty when the
    // name does not stand so.
    static QString GetTag(const QString& name, const QString& text);
    // Whether name stands in text as an attribute (followed by "=").
    static bool HasAttribute(const QString& text, const QString& name);
    // Whether a style value (quoted or not) holds word as an entry of its
    // own between its ";" separators (any case).
    static bool HasStyleEntry(const QString& style, const QString& word);
    // The quoted value of name (name above position 0, "=" and a double quote
    // after it), the quotes included; empty otherwise.
    static QString GetQuote(const QString& name, const QString& text);
    // The trimmed quoted value of the attribute key (any case); empty when
    // there is none.
    static QString GetURL(const QString& text, const QString& key);
    // The text between the first two double quotes.
    static QString GetLink(const QString& text);
    // A number: empty 0, "n%" that share of reference, else a decimal (0 when
    // it is not one). name is not used.
    static int CheckExcept(const QString& value, const QString& name, int reference);
    // LEFT, TOP, WIDTH and HEIGHT of text (percentages of reference's width
    // and height), each held to the page's range; rect spans exactly width x
    // height pixels.
    static void GetBounds(const QString& text, QRect& rect, const QRect& reference);
    // The largest size or distance, either way, that a page keeps of any
    // number its file gives (page size, box position and size, frame, bevel
    // and shadow widths). Page files come from anyone: a number beyond it is
    // held to it as it is read, so that the sums and scalings of drawing
    // stay far inside the range of int.
    static constexpr int PageValueLimit = 32767;
    // value held to -PageValueLimit..PageValueLimit.
    static int ClampPageValue(qint64 value);
    // A decimal of the page file held to the page's range; 0 when the text
    // is not a number.
    static int ReadPageValue(const QString& text);
    // A colour text as read from a page: "#", letters and digits only. A
    // colour is written with nothing else (a colour name reads the same
    // without its spaces), and anything else left in could end the element
    // or the value, or read as another name.
    static QString ReadColourText(QString text);
    // The head's background image (between "<" and ">") or, without one, its
    // background colour; empty when neither is named.
    static QString GetBackground(const QString& head);
    // The text between the first "<RTF>" and the first "</RTF>".
    static QString GetAnnoContent(const QString& text);
    // The frame record of a picture element, read from its key attribute's
    // value; all zero unless the attribute stands in element above position
    // 0. Width and radius are held to the page's range.
    static _EImgFrame GetFrame(const QString& element, const QString& key);
    // The characters an RTF text shows; empty when it shows only white
    // space. An escape the reader cannot decode counts as a character. keepRtf
    // answers the RTF itself instead of the reduced text when it is not empty.
    static QString CheckEmptyAnno(QString& rtf, bool keepRtf);
    // In lines first..last, replaces the first occurrence of oldText in the
    // first line that holds it.
    static void ReplaceFileName(QStringList& lines, int first, int last, const QString& oldText,
                                const QString& newText);

    // --- Values the page file cannot carry as they are ---

    // A path or link as written between the double quotes of SRC or HREF.
    // A value holding a double quote, "<" or ">" (which end a value, start
    // an element or end one) is written with those and "%" as %22, %3C, %3E
    // and %25; so is a value that already holds one of those four sequences,
    // so that it reads back as it was. Any other value is written as it is.
    static QString EncodeAttributeValue(const QString& value);
    // The value as it was before EncodeAttributeValue.
    static QString DecodeAttributeValue(const QString& written);
    // RTF as written between "<RTF>" and "</RTF>": each "<", which could end
    // the element early or start another one, becomes the writer's escape
    // \u60\'3c, which shows the same "<" (a "\<" control symbol, which shows
    // nothing, becomes "\|"); a line that ends in LF alone ends in CR LF, as
    // the file's lines do, so that the text reads back and is written again
    // the same. Anything else is written as it is.
    static QString EncodeRtfForElement(const QString& rtf);

    // --- Annotation drag text ---

    // Reads the text an annotation box is dragged as (CAnnoItem::DragText):
    // a head of "key=value" fields joined by ";" ("width", "height",
    // "color", "transparent"; keys in any case, in any order, others
    // ignored), a TAB and a CR, then the RTF. True with rect W x H at the
    // origin, the colour text as written and transparent false only for
    // "false" (any case). False, and rect, colour and transparent left as
    // they were, when the text is empty, has no TAB before a CR directly
    // after it, has nothing after them, or lacks the width or the height;
    // rtf receives what follows the TAB and CR whenever they are found.
    static bool GetDragAnnoText(const QString& text, QRect& rect, QString& colour, bool& transparent,
                                QString& rtf);

    // --- Fitting ---

    // Fits w x h into tw x th keeping the proportions (never beyond w x h
    // unless enlarge); the result replaces tw and th.
    static void GeneralFitImageSize(int w, int h, int& tw, int& th, bool enlarge);
    // rect kept inside maxW x maxH with its proportions, margin pixels left
    // free on the right and at the bottom.
    static QRect AdjustBounds(const QRect& rect, int maxW, int maxH, int margin);
    // Where a pictureWidth x pictureHeight picture lies when fitted into a
    // width x height box, scaled up or down until it touches two opposite
    // sides and centred across the other way (each value rounded half up).
    // The null rectangle when the sizes are equal, so that the caller shows
    // the picture as it is, or when the picture has no size.
    static QRect HandleObjResize(int width, int height, int pictureWidth, int pictureHeight);

    // --- Files ---

    // Byte-for-byte copy in 16384-byte blocks; 0, or -1 on any failure.
    static int copyfile(const char* source, const char* target);
    // folder + "/" + prefix + ".ptk", or with 1, 2, 3 ... after the prefix:
    // the first path at which nothing exists. Creates nothing.
    static QString GetNonExistingFile(const QString& folder, const QString& prefix);
    // The non-empty lines of the stream, line ends removed, white space kept.
    static void LoadFromStream(QTextStream& stream, QStringList& lines);
    // The same, empty lines included.
    static void LoadFromStreamWithBlankLine(QTextStream& stream, QStringList& lines);
    // LoadFromStream over the file at path; lines stay as they were when it
    // cannot be opened or is no regular file within the file-list cap.
    static void LoadFromFile(const QString& path, QStringList& lines);
    // Writes every line followed by CR LF, replacing the file whole; false
    // (and the old file kept) when it cannot be written.
    static bool SaveToFile(const QStringList& lines, const QString& path);

    // --- User-facing checks (GUI thread) ---

    // False, after telling the user, when name holds a character a file name
    // cannot hold.
    static bool CheckLegalFilename(QWidget* parent, const QString& name);
    // Tells the user when text names a page file version above 1.0.
    static void CheckVersion(QWidget* parent, const QString& text);
    // Centres form over over, keeping its size.
    static void CenterForm(QWidget* form, QWidget* over);

    // --- Text ---

    static QString GetFirstWordOfString(const QString& text);
    static QString RemoveFirstWordOfString(const QString& text);
    static QString GetLastWordOfString(const QString& text);
    static QString RemoveLastWordOfString(const QString& text);
    static QString GetBasePath(const QString& path);
};

#endif
