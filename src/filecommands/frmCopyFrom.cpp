/*
 * Builds the extra panels that a file dialog shows for saving a picture, moving files and
 * previewing a selection, and keeps the choices made in them. Two constant tables tie extensions,
 * kind codes, filter texts and writable formats together; the filter text is the key by which a
 * chosen filter leads to its depths and quality setting. Signals from the controls end in small
 * slots that read the controls' state and store it in m_Depth, m_Quality and m_AfterMoving. The
 * previews are decoded afresh from m_PictureFile each time they are switched on, so that path must
 * be set before they can show anything.
 */
#include "filecommands/frmCopyFrom.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QCheckBox>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/CPreviewPicture.h"
#include "filecommands/FormWidgets.h"
#include "filecommands/frmPreview.h"
#include "ptkpage/CUtil.h"

namespace {

// The kind code that stands for any extension without a row of its own.
constexpr int cfOtherKind = 27;

// One known extension, in lower case with its dot. Several rows may share a kind, as .jpg and
// .jpeg do; the first of them supplies the filter when InitialSettings offers that kind.
struct CfExtension
{
    const char* extension;
    int kind;
    const char* filter;
};

// The lookups walk the rows from the top and stop at the first match. The BMP, JPEG, PNG and GIF
// filters must stay letter for letter the same as in cfPictureFormats, or a format chosen by its
// filter is no longer recognised.
const std::array<CfExtension, 20> cfExtensions = {{
    {".bmp", 1, "BMP {Windows Bitmap}(*.bmp)"},
    {".jpg", 2, "JPEG {Interchange Format}(*.jpg)"},
    {".jpeg", 2, "JPEG {Interchange Format}(*.jpg)"},
    {".gif", 3, "GIF {CompuServe GIF}(*.gif)"},
    {".png", 4, "PNG {Portable Network Graphics}(*.png)"},
    {".tif", 5, "TIFF {CCITT}(*.tif)"},
    {".wmf", 6, "WMF {Windows Meta File}(*.wmf)"},
    {".ico", 7, "ICO {Windows Icon}(*.ico)"},
    {".pcx", 8, "PCX {ZSoft PCX}(*.pcx)"},
    {".psd", 9, "PSD {Photoshop PSD}(*.psd)"},
    {".pcd", 10, "PCD {Kodak PhotoCD}(*.pcd)"},
    {".wav", 20, "WAV {Sound}(*.wav)"},
    {".mid", 21, "MID {Midi Music}(*.mid)"},
    {".avi", 22, "AVI {MOVIE}(*.avi)"},
    {".mp3", 23, "MP3 {MP3 Music}(*.mp3)"},
    {".mpg", 24, "MPEG {Movie File}(*.mpg*.mpeg)"},
    {".mpeg", 24, "MPEG {Movie File}(*.mpg*.mpeg)"},
    {".ptk", 25, "PTK (*.ptk)"},
    {".htm", 26, "HTML {Hypertext Makeup Language}(*.htm*.html)"},
    {".html", 26, "HTML {Hypertext Makeup Language}(*.htm*.html)"},
}};

// The writable picture formats, in the order a filter is matched against
// them, with the depths each can be saved in (0 fills the rest).
struct CfPictureFormat
{
    const char* filter;
    const char* name;
    const char* extension;
    std::array<int, 4> depths;
    // Whether the quality scroll bar applies to the format; FilterChanged enables it by this.
    bool quality;
};

const std::array<CfPictureFormat, 4> cfPictureFormats = {{
    {"BMP {Windows Bitmap}(*.bmp)", "BMP", "bmp", {1, 8, 16, 32}, false},
    {"JPEG {Interchange Format}(*.jpg)", "JPEG", "jpg", {8, 32, 0, 0}, true},
    {"PNG {Portable Network Graphics}(*.png)", "PNG", "png", {8, 32, 0, 0}, false},
    {"GIF {CompuServe GIF}(*.gif)", "GIF", "gif", {1, 8, 0, 0}, false},
}};

// Finds the format by an exact comparison of the whole filter text. The pointer leads into the
// constant table and is never to be deleted; null means the filter is not a writable picture
// format, and the callers then change nothing.
const CfPictureFormat* cfPictureFormatOf(const QString& filter)
{
    for (const CfPictureFormat& format : cfPictureFormats) {
        if (filter == QLatin1String(format.filter))
            return &format;
    }
    return nullptr;
}

bool cfAllows(const CfPictureFormat& format, int depth)
{
    // Zero is turned away first because it pads the shorter rows: a search for 0 in JPEG's {8, 32,
    // 0, 0} would otherwise succeed.
    return depth != 0 && std::find(format.depths.begin(), format.depths.end(), depth) != format.depths.end();
}

// The extension as the table holds it: lower case, with its leading ".".
QString cfNormalisedExtension(const QString& extension)
{
    // "JPG" and ".Jpg" both become ".jpg"; an empty extension becomes a lone ".", which matches no
    // row.
    const QString lower = extension.toLower();
    return lower.startsWith(QLatin1Char('.')) ? lower : QStringLiteral(".") + lower;
}

QString cfFilesFilter(const QString& extension)
{
    // For "xyz" this gives "XYZ Files (*.xyz)". The extension must come without its dot, since the
    // dot is added here.
    return extension.toUpper() + QStringLiteral(" Files (*.") + extension + QStringLiteral(")");
}

// The 15 x 15 picture of the preview buttons: a magnifying glass over a page.
QPixmap cfPreviewIcon()
{
    QPixmap icon(15, 15);
    // A new pixmap's contents are undefined until it is filled, so this has to come before any
    // drawing. The later shapes then cover the earlier ones: page, lens, glint, handle.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.fillRect(1, 1, 9, 11, QColor(255, 255, 255));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(1, 1, 9, 11);
    painter.setBrush(QColor(170, 214, 255));
    painter.setPen(QColor(0, 0, 0));
    painter.drawEllipse(4, 3, 6, 6);
    painter.setPen(QColor(255, 255, 255));
    painter.drawPoint(6, 5);
    painter.setPen(QPen(QColor(128, 64, 0), 2));
    painter.drawLine(10, 10, 13, 13);
    return icon;
}

// The panel's 12-point text, a point smaller at a time where a long text
// would not fit in room pixels.
void cfTwelvePoint(QWidget* widget, const QString& text, int room)
{
    QFont font = widget->font();
    font.setPointSize(12);
    // Shrinking ends at 7 points even if the text is still too wide. An empty text takes no room
    // and so keeps the full 12 points.
    while (font.pointSize() > 7 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSize(font.pointSize() - 1);
    widget->setFont(font);
}

QRadioButton* cfDepthButton(QWidget* parent, const QString& depth, const QRect& geometry)
{
    auto* button = new QRadioButton(depth, parent);
    button->setObjectName(QStringLiteral("rbBits") + depth);
    button->setGeometry(geometry);
    return button;
}

} // namespace

frmCopyFrom::frmCopyFrom(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("frmCopyFrom"));
    setModal(modal);
    resize(679, 512);

    // The frames come first because the connections and starting values below use the widgets they
    // create.
    BuildPageSaveAsFrame();
    BuildMoveToFrame();
    BuildReviewFrame();

    // These signals come from a user's click and not from setChecked, so ticking the boxes further
    // down neither decodes a picture nor touches the file dialog.
    connect(chkPreview, &QCheckBox::released, this, &frmCopyFrom::EnablePreview);
    connect(chkMultiSelect, &QCheckBox::released, this, &frmCopyFrom::EnableMultiSelection);
    connect(ToolButton1, &QToolButton::clicked, this, &frmCopyFrom::Preview);
    connect(ToolButton2, &QToolButton::clicked, this, &frmCopyFrom::Preview);
    connect(chkShowOrgPic, &QCheckBox::clicked, this, &frmCopyFrom::ShowOriginalPicture);
    connect(sclbarQuality, &QScrollBar::valueChanged, this, &frmCopyFrom::QualityChange);
    // A change of depth sends toggled twice, once from the button going off and once from the one
    // coming on. The slot therefore ignores its argument and looks for the checked button.
    for (QRadioButton* button : {rbBits1, rbBits4, rbBits8, rbBits16, rbBits24, rbBits32})
        connect(button, &QRadioButton::toggled, this, &frmCopyFrom::selectBits);
    connect(rbMoveFrom, &QRadioButton::toggled, this, &frmCopyFrom::selectMoving);
    connect(rbKeepPicture, &QRadioButton::toggled, this, &frmCopyFrom::selectMoving);

    chkPreview->setChecked(true);
    chkShowOrgPic->setChecked(true);
    ToolButton1->setEnabled(false);
    ToolButton2->setEnabled(false);
    rbMoveFrom->setChecked(true);
    // No depth button is checked yet, so this value holds until SetDepth or the user picks one.
    m_Depth = 32;
    m_Quality = 90;
    // The bar stands at its minimum of 10 until now, so this is a change and runs QualityChange,
    // which puts the 90 into the group's title.
    sclbarQuality->setValue(90);
    m_FileDialog = nullptr;
    m_AfterMoving = 0;
}

void frmCopyFrom::BuildPageSaveAsFrame()
{
    framePageSaveAs = new QFrame(this);
    framePageSaveAs->setObjectName(QStringLiteral("framePageSaveAs"));
    // Places inside the frame are relative to the frame, so moving it carries the whole panel
    // along.
    framePageSaveAs->setGeometry(10, 10, 420, 200);
    framePageSaveAs->setFrameStyle(QFrame::NoFrame);

    Line2 = new QFrame(framePageSaveAs);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setGeometry(0, 0, 420, 3);
    Line2->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    lblPicture2 = new QLabel(QStringLiteral("Picture"), framePageSaveAs);
    lblPicture2->setObjectName(QStringLiteral("lblPicture2"));
    lblPicture2->setGeometry(5, 8, 125, 20);
    cfTwelvePoint(lblPicture2, lblPicture2->text(), lblPicture2->width());

    ToolButton2 = new QToolButton(framePageSaveAs);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setGeometry(134, 6, 22, 22);
    ToolButton2->setIcon(cfPreviewIcon());

    GroupBox2_2 = new QGroupBox(framePageSaveAs);
    GroupBox2_2->setObjectName(QStringLiteral("GroupBox2_2"));
    GroupBox2_2->setGeometry(5, 31, 151, 120);

    picReview2 = new QLabel(GroupBox2_2);
    picReview2->setObjectName(QStringLiteral("picReview2"));
    // Two pixels inside the 151 x 120 group on each side. The label's size is also the box
    // DrawPixmap fits the picture into, so changing it changes the size at which pictures are
    // decoded.
    picReview2->setGeometry(2, 2, 147, 116);
    picReview2->setAlignment(Qt::AlignCenter);

    chkShowOrgPic = new QCheckBox(QStringLiteral("Show original picture"), framePageSaveAs);
    chkShowOrgPic->setObjectName(QStringLiteral("chkShowOrgPic"));
    chkShowOrgPic->setGeometry(5, 156, 180, 22);

    // The depth buttons share this box, which keeps them exclusive.
    groupBits = new QGroupBox(QStringLiteral("Bits per pixel = "), framePageSaveAs);
    groupBits->setObjectName(QStringLiteral("groupBits"));
    groupBits->setGeometry(170, 6, 245, 88);
    rbBits1 = cfDepthButton(groupBits, QStringLiteral("1"), QRect(15, 26, 60, 22));
    rbBits4 = cfDepthButton(groupBits, QStringLiteral("4"), QRect(90, 26, 60, 22));
    rbBits8 = cfDepthButton(groupBits, QStringLiteral("8"), QRect(165, 26, 60, 22));
    rbBits16 = cfDepthButton(groupBits, QStringLiteral("16"), QRect(15, 56, 60, 22));
    rbBits24 = cfDepthButton(groupBits, QStringLiteral("24"), QRect(90, 56, 60, 22));
    rbBits32 = cfDepthButton(groupBits, QStringLiteral("32"), QRect(165, 56, 60, 22));
    // No row of cfPictureFormats lists 4 or 24 bits, and FilterChanged leaves these two buttons
    // alone, so they stay disabled for every filter.
    rbBits4->setEnabled(false);
    rbBits24->setEnabled(false);

    groupQuality = new QGroupBox(QStringLiteral("Quality factor = "), framePageSaveAs);
    groupQuality->setObjectName(QStringLiteral("groupQuality"));
    groupQuality->setGeometry(170, 100, 245, 88);

    TextLabel1 = new QLabel(QStringLiteral("High compression --> High quality"), groupQuality);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    TextLabel1->setGeometry(8, 24, 229, 22);
    TextLabel1->setAlignment(Qt::AlignCenter);
    cfTwelvePoint(TextLabel1, TextLabel1->text(), TextLabel1->width());

    sclbarQuality = new QScrollBar(Qt::Horizontal, groupQuality);
    sclbarQuality->setObjectName(QStringLiteral("sclbarQuality"));
    sclbarQuality->setGeometry(8, 54, 229, 18);
    // The range also bounds m_Quality, which QualityChange copies from the bar.
    sclbarQuality->setRange(10, 100);
}

void frmCopyFrom::BuildMoveToFrame()
{
    frameMoveTo = new QFrame(this);
    frameMoveTo->setObjectName(QStringLiteral("frameMoveTo"));
    frameMoveTo->setGeometry(10, 220, 360, 220);
    frameMoveTo->setFrameStyle(QFrame::NoFrame);

    lblSelected = new QLabel(QStringLiteral("File selected:"), frameMoveTo);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    lblSelected->setGeometry(10, 5, 200, 20);
    cfTwelvePoint(lblSelected, lblSelected->text(), lblSelected->width());

    lblFileSelected = new QLabel(frameMoveTo);
    lblFileSelected->setObjectName(QStringLiteral("lblFileSelected"));
    lblFileSelected->setGeometry(10, 28, 330, 110);
    // The empty text leaves the font at 12 points; long paths are shortened by ShowFilesSelected
    // instead of being set smaller.
    cfTwelvePoint(lblFileSelected, QString(), lblFileSelected->width());
    lblFileSelected->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblFileSelected->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblFileSelected->setWordWrap(true);

    groupAfterMoving = new QGroupBox(QStringLiteral("After moving files"), frameMoveTo);
    groupAfterMoving->setObjectName(QStringLiteral("groupAfterMoving"));
    groupAfterMoving->setGeometry(10, 143, 330, 70);

    rbMoveFrom = new QRadioButton(QStringLiteral("Move the picture from book"), groupAfterMoving);
    rbMoveFrom->setObjectName(QStringLiteral("rbMoveFrom"));
    rbMoveFrom->setGeometry(10, 20, 310, 22);

    rbKeepPicture = new QRadioButton(QStringLiteral("Keep the pictures and link to new location of files"),
                                     groupAfterMoving);
    rbKeepPicture->setObjectName(QStringLiteral("rbKeepPicture"));
    rbKeepPicture->setGeometry(10, 43, 315, 22);

    Line3 = new QFrame(frameMoveTo);
    Line3->setObjectName(QStringLiteral("Line3"));
    Line3->setGeometry(355, 0, 3, 220);
    Line3->setFrameStyle(QFrame::VLine | QFrame::Sunken);

    // Both choices in 12 points. Where the longer one needs more room than
    // its place in the desktop's font, the frame widens for it, and the file
    // list and the group with it.
    int wider = 0;
    // Takes the larger shortfall of the two: a hint of 340 pixels for the second button's 315
    // makes wider 25, while a button with room to spare gives a negative number and leaves it as
    // it was.
    for (QRadioButton* button : {rbMoveFrom, rbKeepPicture}) {
        QFont font = button->font();
        font.setPointSize(12);
        button->setFont(font);
        wider = qMax(wider, button->sizeHint().width() - button->width());
    }
    // The group and the frame must grow with the buttons, as a child is cut off at its parent's
    // edge. With wider at 25 the dividing line moves from 355 to 380 and so stays at the frame's
    // right side.
    if (wider > 0) {
        for (QWidget* widget : {static_cast<QWidget*>(rbMoveFrom), static_cast<QWidget*>(rbKeepPicture),
                                static_cast<QWidget*>(groupAfterMoving), static_cast<QWidget*>(lblFileSelected),
                                static_cast<QWidget*>(frameMoveTo)})
            widget->resize(widget->width() + wider, widget->height());
        Line3->move(Line3->x() + wider, Line3->y());
    }
}

void frmCopyFrom::ShowFilesSelected(const QStringList& files)
{
    // Each path on a line of its own, shortened in the middle where it is
    // longer than the list is wide, never broken over two lines. The lines
    // that do not fit the list's height give way to a last line "…". The
    // tooltip then lists every path whole.
    const QString whole = files.join(QLatin1Char('\n'));
    const QFontMetrics metrics(lblFileSelected->font());
    // Measured with the label's present font and width, which may have grown in BuildMoveToFrame,
    // so the font must be set before files are shown.
    const int room = LabelTextRoom(lblFileSelected).width();
    QStringList lines;
    for (const QString& file : files)
        lines << metrics.elidedText(file, Qt::ElideMiddle, room);
    lblFileSelected->setText(lines.join(QLatin1Char('\n')));
    // Each round drops the last line and turns the new last one into the mark. With a, b, c, d, e
    // and room for three lines, the list becomes a, b, c, … and then a, b, …. The first path is
    // never replaced: once it stands alone the loop ends, even if it does not fit.
    while (lines.size() > 1 && MissingHeight(lblFileSelected) > 0) {
        lines.removeLast();
        if (lines.size() > 1)
            lines.last() = QStringLiteral("\u2026");
        lblFileSelected->setText(lines.join(QLatin1Char('\n')));
    }
    lblFileSelected->setToolTip(lblFileSelected->text() != whole ? whole : QString());
}

void frmCopyFrom::BuildReviewFrame()
{
    frameReview = new QFrame(this);
    frameReview->setObjectName(QStringLiteral("frameReview"));
    // This frame has its own picture label and preview button, apart from those of the save-as
    // frame, so the two panels can be shown independently.
    frameReview->setGeometry(440, 10, 170, 230);
    frameReview->setFrameStyle(QFrame::NoFrame);

    lblPicture = new QLabel(QStringLiteral("Picture"), frameReview);
    lblPicture->setObjectName(QStringLiteral("lblPicture"));
    lblPicture->setGeometry(5, 5, 125, 20);
    cfTwelvePoint(lblPicture, lblPicture->text(), lblPicture->width());

    ToolButton1 = new QToolButton(frameReview);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setGeometry(134, 3, 22, 22);
    ToolButton1->setIcon(cfPreviewIcon());

    GroupBox2 = new QGroupBox(frameReview);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(5, 28, 151, 150);

    picReview = new QLabel(GroupBox2);
    picReview->setObjectName(QStringLiteral("picReview"));
    // Higher than the save-as preview, at 147 x 146, so the same picture may be fitted to a
    // different size here.
    picReview->setGeometry(2, 2, 147, 146);
    picReview->setAlignment(Qt::AlignCenter);

    chkPreview = new QCheckBox(QStringLiteral("Enable preview"), frameReview);
    chkPreview->setObjectName(QStringLiteral("chkPreview"));
    chkPreview->setGeometry(5, 182, 160, 20);

    chkMultiSelect = new QCheckBox(QStringLiteral("Multifile Selection"), frameReview);
    chkMultiSelect->setObjectName(QStringLiteral("chkMultiSelect"));
    chkMultiSelect->setGeometry(5, 205, 160, 20);
}

// --- Formats ---

int frmCopyFrom::GetFileFormat(const QString& extension) const
{
    // The dot and the case of the argument do not matter: "JPEG" becomes ".jpeg" and gives 2,
    // while "xyz" has no row and gives 27.
    const QString normalised = cfNormalisedExtension(extension);
    for (const CfExtension& row : cfExtensions) {
        if (normalised == QLatin1String(row.extension))
            return row.kind;
    }
    return cfOtherKind;
}

QString frmCopyFrom::GetFileFilter(const QString& extension) const
{
    const QString normalised = cfNormalisedExtension(extension);
    for (const CfExtension& row : cfExtensions) {
        if (normalised == QLatin1String(row.extension))
            return QString::fromLatin1(row.filter);
    }
    // The normalised form starts with its dot, which mid(1) takes off again: ".XYZ" ends as "XYZ
    // Files (*.xyz)".
    return cfFilesFilter(normalised.mid(1));
}

// Appends to ids and filters in step, so an index into one fits the other. Neither list is cleared
// first: a caller that wants only these entries must pass empty lists.
void frmCopyFrom::InitialSettings(int kind, const QString& extension, QStringList& ids, QStringList& filters) const
{
    // Kinds by the order their filters are offered in; a picture that is a
    // GIF may stay one, the others cannot become one.
    QList<int> offered;
    switch (kind) {
    case 1:
    case 2:
    case 4:
        offered = {1, 2, 4};
        break;
    case 3:
        offered = {1, 2, 3, 4};
        break;
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        offered = {kind};
        break;
    // Kinds without a case of their own, such as 5 for .tif, are offered only their own extension,
    // under the code 27. For ".tif" the entry is "TIF Files (*.tif)|*.tif"; the extension's case
    // is kept in the pattern.
    default: {
        const QString bare = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
        filters << cfFilesFilter(bare) + QStringLiteral("|*.") + bare;
        ids << QString::number(cfOtherKind);
        return;
    }
    }
    for (const int each : offered) {
        for (const CfExtension& row : cfExtensions) {
            if (row.kind == each) {
                filters << QString::fromLatin1(row.filter);
                ids << QString::number(each);
                // Stops at the kind's first row; without this JPEG would be offered twice, once
                // for .jpg and once for .jpeg.
                break;
            }
        }
    }
}

QString frmCopyFrom::GetImageFileFormat(const QString& filter, QString& extension) const
{
    // For an unknown filter the result is a null string and extension keeps what the caller had in
    // it.
    const CfPictureFormat* format = cfPictureFormatOf(filter);
    if (!format)
        return QString();
    extension = QString::fromLatin1(format->extension);
    return QString::fromLatin1(format->name);
}

void frmCopyFrom::SetDepth(int depth, const QString& filter)
{
    const CfPictureFormat* format = cfPictureFormatOf(filter);
    if (!format)
        return;
    // A depth the format cannot take becomes the richest one it can.
    const int chosen = cfAllows(*format, depth) ? depth : *std::max_element(format->depths.begin(), format->depths.end());
    switch (chosen) {
    case 1:
        rbBits1->setChecked(true);
        break;
    case 8:
        rbBits8->setChecked(true);
        break;
    case 16:
        rbBits16->setChecked(true);
        break;
    default:
        rbBits32->setChecked(true);
        break;
    }
    // Set directly as well, because checking a button that is already checked sends no toggled
    // signal and selectBits would not run.
    m_Depth = chosen;
}

void frmCopyFrom::FilterChanged(const QString& filter)
{
    const CfPictureFormat* format = cfPictureFormatOf(filter);
    if (!format)
        return;
    // This changes which depths can be picked, not which one is picked; moving the choice to a
    // depth the format allows is the work of SetDepth.
    rbBits1->setEnabled(cfAllows(*format, 1));
    rbBits8->setEnabled(cfAllows(*format, 8));
    rbBits16->setEnabled(cfAllows(*format, 16));
    rbBits32->setEnabled(cfAllows(*format, 32));
    groupQuality->setEnabled(format->quality);
    sclbarQuality->setEnabled(format->quality);
}

void frmCopyFrom::QualityChange(int /*value*/)
{
    // The bar itself is read, so the title and m_Quality agree with what it shows.
    const int value = sclbarQuality->value();
    groupQuality->setTitle(QStringLiteral(" Quality factor = ") + QString::number(value));
    m_Quality = value;
}

void frmCopyFrom::selectBits(bool /*on*/)
{
    // The buttons are paired with their depths here, so a new depth needs an entry in this list as
    // well as its button.
    const std::array<std::pair<QRadioButton*, int>, 6> buttons = {
        {{rbBits1, 1}, {rbBits4, 4}, {rbBits8, 8}, {rbBits16, 16}, {rbBits24, 24}, {rbBits32, 32}}};
    for (const auto& [button, depth] : buttons) {
        if (button->isChecked()) {
            m_Depth = depth;
            groupBits->setTitle(QStringLiteral(" Bits per pixel = ") + QString::number(depth));
            return;
        }
    }
    // Reached when no button is checked: the title loses its number, while m_Depth keeps its last
    // value.
    groupBits->setTitle(QStringLiteral(" Bits per pixel = "));
}

void frmCopyFrom::selectMoving(bool /*on*/)
{
    // Code 0 moves the pictures and 1 keeps them and links to the new place. With neither button
    // checked the earlier code stays.
    if (rbMoveFrom->isChecked())
        m_AfterMoving = 0;
    else if (rbKeepPicture->isChecked())
        m_AfterMoving = 1;
}

// --- Pictures ---

void frmCopyFrom::DisplayPixmap(const CPreviewPicture& picture, bool force)
{
    // A forced call fills the save-as preview even while its panel is hidden, which lets it be
    // prepared before the dialog appears. The other branches need a visible label, and a label
    // counts as visible only when all its parents are shown too.
    if (force) {
        lblPicture2->setText(picture.sizeText());
        DrawPixmap(picReview2, picture);
        ToolButton2->setEnabled(true);
    }
    if (picReview->isVisible() && picReview->isEnabled()) {
        lblPicture->setText(picture.sizeText());
        DrawPixmap(picReview, picture);
    }
    if (picReview2->isVisible() && picReview->isEnabled()) {
        lblPicture2->setText(picture.sizeText());
        DrawPixmap(picReview2, picture);
    }
}

void frmCopyFrom::CleanPixmap()
{
    // Clears only the labels on screen; a hidden preview keeps its picture, and the size texts and
    // buttons stay as they are.
    for (QLabel* label : {picReview, picReview2}) {
        if (label->isVisible())
            label->setPixmap(QPixmap());
    }
}

void frmCopyFrom::DrawPixmap(QLabel* label, const CPreviewPicture& picture)
{
    // A file that cannot be decoded gives a null image, and from it a null pixmap, so the label is
    // emptied and no earlier picture remains.
    const QImage fitted = picture.fittedTo(label->size());
    label->setPixmap(QPixmap::fromImage(fitted));
}

void frmCopyFrom::EnablePreview()
{
    if (chkPreview->isChecked()) {
        // Reads the file's header again on each call. An empty or unreadable path makes a null
        // picture, and the preview is then enabled but blank.
        const CPreviewPicture picture(m_PictureFile);
        picReview->setEnabled(true);
        if (!ToolButton1->isEnabled())
            ToolButton1->setEnabled(true);
        DrawPixmap(picReview, picture);
    } else {
        picReview->setPixmap(QPixmap());
        // The disabled state is also what keeps DisplayPixmap from drawing into this label until
        // the preview is switched on again.
        picReview->setEnabled(false);
        if (ToolButton1->isEnabled())
            ToolButton1->setEnabled(false);
    }
}

void frmCopyFrom::EnableMultiSelection()
{
    // Without a file dialog there is no selection mode to switch, so the preview is left alone
    // too.
    if (!m_FileDialog)
        return;
    const bool several = chkMultiSelect->isChecked();
    // Selecting several files turns the preview off, and going back to one turns it on. setChecked
    // does not send released, so EnablePreview has to be called by hand to bring the label and the
    // button into line with the box.
    chkPreview->setChecked(!several);
    EnablePreview();
    m_FileDialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

void frmCopyFrom::ShowOriginalPicture()
{
    // Checked shows the picture the panel previews; unchecked hides it.
    if (chkShowOrgPic->isChecked()) {
        // Uses m_PictureFile and not the picture last passed to DisplayPixmap, so the path must
        // already name the file the panel is about.
        DrawPixmap(picReview2, CPreviewPicture(m_PictureFile));
        picReview2->setEnabled(true);
        if (!ToolButton2->isEnabled())
            ToolButton2->setEnabled(true);
    } else {
        picReview2->setPixmap(QPixmap());
        picReview2->setEnabled(false);
        if (ToolButton2->isEnabled())
            ToolButton2->setEnabled(false);
    }
}

void frmCopyFrom::Preview()
{
    frmPreview preview(m_FileDialog, nullptr, true);
    const QImage picture = CPreviewPicture(m_PictureFile).full();
    // An unreadable file ends here, before anything is shown; the form is a local and goes with
    // the return.
    if (picture.isNull())
        return;
    // The two extra pixels leave one on each side of the label: an 800 x 600 picture gets an 802 x
    // 602 window with the label at 1, 1.
    preview.resize(picture.width() + 2, picture.height() + 2);
    // The label's sunken frame would cover the picture's edges: the window's
    // 1-pixel margin frames it instead.
    preview.lblPreview->setFrameStyle(QFrame::NoFrame);
    preview.lblPreview->setGeometry(1, 1, picture.width(), picture.height());
    preview.lblPreview->setPixmap(QPixmap::fromImage(picture));
    // A double click closes it; it has no buttons of its own.
    Prompter().askForm(preview, IPrompter::Icon::NoIcon, m_PictureFile, {QStringLiteral("OK")}, {0});
}
