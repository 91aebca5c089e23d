#include "tools/CPhotoPrint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QRegularExpression>
#include <QSet>


#include "Kernel/PrintJob.h"
#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"
#include "flipview/CRepMenu.h"
#include "tools/CPrintingImage.h"

namespace {

// Inches as the dialog shows them: 297 millimetres count as 11.7 inches.
double MmToInches(double mm)
{
    return (mm * 11.7) / 297.0;
}

QString Fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, const QRect& place)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(place);
    return group;
}

// The rotate button's black arrow, greyed while the button is disabled (the
// style's own greying leaves black as it is).
QIcon RotateIcon()
{
    const QPixmap arrow(QStringLiteral("System/PrintRotate.png"));
    QIcon icon(arrow);
    if (!arrow.isNull()) {
        QPixmap greyed = arrow;
        QPainter painter(&greyed);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(greyed.rect(), QColor(160, 160, 160));
        painter.end();
        icon.addPixmap(greyed, QIcon::Disabled);
    }
    return icon;
}

// The numbers n for which a section named word followed by n may stand in
// the file: each run of digits after the word, cut after each of its digits
// (a name is found as part of a line, so "Portrait12" also opens Portrait1).
// Looking up only these keeps a huge count from stalling the dialog.
QList<int> SectionNumbers(const QStringList& lines, const QString& word, int count)
{
    QSet<int> numbers;
    const QRegularExpression digits(QRegularExpression::escape(word) + QStringLiteral("([1-9][0-9]*)"));
    for (const QString& line : lines) {
        for (auto match = digits.globalMatch(line); match.hasNext();) {
            const QString run = match.next().captured(1);
            for (int length = 1; length <= run.size() && length <= 10; ++length) {
                bool ok = false;
                const int n = run.left(length).toInt(&ok);
                if (ok && n <= count)
                    numbers.insert(n);
            }
        }
    }
    QList<int> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The CUPS job options (pages per sheet, banners and the like) that Qt's
// print dialog keeps in the printer's engine, under a key of Qt's own.
const auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A printer has somewhere to print when it is a printer queue or has a file
// to write; without a queue Qt's printer writes PDF, and until a file is
// chosen it has nowhere to put it.
bool HasTarget(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat || !printer.outputFileName().isEmpty();
}

// A printer of its own for one print job, with the settings of the dialog's
// printer. A painter that cannot begin on a printer can leave it marked as
// printing for good (a PDF printer without a file does), and such a printer
// takes no further settings; so the dialog's printer only holds what the
// user chose and is never printed on, and a failed job leaves it as it was.
std::unique_ptr<QPrinter> JobPrinter(const QPrinter& settings)
{
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (settings.outputFormat() == QPrinter::NativeFormat)
        job->setPrinterName(settings.printerName());
    else
        job->setOutputFormat(QPrinter::PdfFormat);
    if (!settings.outputFileName().isEmpty())
        job->setOutputFileName(settings.outputFileName());
    job->setResolution(settings.resolution());
    job->setPageLayout(settings.pageLayout());
    job->setFullPage(settings.fullPage());
    job->setCopyCount(settings.copyCount());
    job->setCollateCopies(settings.collateCopies());
    job->setColorMode(settings.colorMode());
    job->setDuplex(settings.duplex());
    job->setPageOrder(settings.pageOrder());
    job->setPaperSource(settings.paperSource());
    job->setDocName(settings.docName());
    job->setCreator(settings.creator());
    job->setFontEmbeddingEnabled(settings.fontEmbeddingEnabled());
    job->setPdfVersion(settings.pdfVersion());
    const QVariant cupsOptions = settings.printEngine()->property(kCupsOptionsKey);
    if (cupsOptions.isValid())
        job->printEngine()->setProperty(kCupsOptionsKey, cupsOptions);
    return job;
}

} // namespace

CPhotoPrint::CPhotoPrint(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    FillPageSizeMap();
    setObjectName(QString::fromLatin1(name ? name : "CPicturePrint"));
    setModal(modal);
    resize(705, 514);
    setWindowTitle(QStringLiteral("Print Photo"));
    BuildForm();
    Connect();
    RadioButtonSingle->setChecked(true);
}

CPhotoPrint::~CPhotoPrint()
{
    qDeleteAll(m_TemplateList);
}

void CPhotoPrint::FillPageSizeMap()
{
    using P = QPageSize;
    const QList<QPair<P::PageSizeId, QSize>> table{
        {P::A0, {841, 1189}},      {P::A1, {594, 841}},      {P::A2, {420, 594}},      {P::A3, {297, 420}},
        {P::A4, {210, 297}},       {P::A5, {148, 210}},      {P::A6, {105, 148}},      {P::A7, {74, 105}},
        {P::A8, {52, 74}},         {P::A9, {37, 52}},        {P::B0, {1030, 1456}},    {P::B1, {728, 1030}},
        {P::B10, {32, 45}},        {P::B2, {515, 728}},      {P::B3, {364, 515}},      {P::B4, {257, 364}},
        {P::B5, {182, 257}},       {P::B6, {128, 182}},      {P::B7, {91, 128}},       {P::B8, {64, 91}},
        {P::B9, {45, 64}},         {P::C5E, {163, 229}},     {P::Comm10E, {105, 241}}, {P::DLE, {110, 220}},
        {P::Executive, {191, 254}}, {P::Folio, {210, 330}},  {P::Ledger, {432, 279}},  {P::Legal, {216, 356}},
        {P::Letter, {216, 279}},   {P::Tabloid, {279, 432}}, {P::Custom, {-1, -1}}};
    for (const auto& entry : table)
        m_PageSizeMap.insert(entry.first, entry.second);
}

void CPhotoPrint::BuildForm()
{
    BuildPictureSizeGroup();
    GroupBox1 = MakeGroup(this, "GroupBox1", QString(), QRect(10, 39, 340, 410));
    BuildSelectionGroup();
    PushButtonPrint = MakeButton(this, "PushButtonPrint", QStringLiteral("Print"), QRect(395, 474, 96, 30));
    PushButtonCancel = MakeButton(this, "PushButtonCancel", QStringLiteral("Cancel"), QRect(497, 474, 96, 30));
    PushButtonPPrintSetup =
        MakeButton(this, "PushButtonPPrintSetup", QStringLiteral("Printer Setup"), QRect(599, 474, 96, 30));
    BuildPrinterGroup();
    PixmapLabel1 = new CPrintingImage(nullptr, this, "PixmapLabel1");
    PixmapLabel1->setGeometry(QRect(GroupBox1->pos() + QPoint(30, 30), QSize(280, 360)));
}

void CPhotoPrint::BuildPictureSizeGroup()
{
    GroupBox3 = MakeGroup(this, "GroupBox3", QStringLiteral("Picture Size"), QRect(360, 98, 335, 124));
    auto row = [](int line, int x, int width) { return QRect(x, 20 + 20 * line, width, 20); };
    TextLabel5 = MakeLabel(GroupBox3, "TextLabel5", QStringLiteral("Width:"), row(1, 10, 125));
    TextLabel6 = MakeLabel(GroupBox3, "TextLabel6", QStringLiteral("Height:"), row(2, 10, 125));
    TextLabel4 = MakeLabel(GroupBox3, "TextLabel4", QStringLiteral("Offset:"), row(0, 10, 125));
    TextLabel8 = MakeLabel(GroupBox3, "TextLabel8", QStringLiteral("Zoom (Vertical):"), row(4, 10, 125));
    TextLabel7 = MakeLabel(GroupBox3, "TextLabel7", QStringLiteral("Zoom (Horizontal):"), row(3, 10, 125));
    PicSizeOffset = MakeLabel(GroupBox3, "PicSizeOffset", QString(), row(0, 140, 185));
    PicSizeWidth = MakeLabel(GroupBox3, "PicSizeWidth", QString(), row(1, 140, 185));
    PicSizeHeight = MakeLabel(GroupBox3, "PicSizeHeight", QString(), row(2, 140, 185));
    PicSizeZoomHorizontal = MakeLabel(GroupBox3, "PicSizeZoomHorizontal", QString(), row(3, 140, 185));
    PicSizeZoomVertical = MakeLabel(GroupBox3, "PicSizeZoomVertical", QString(), row(4, 140, 185));
}

void CPhotoPrint::BuildSelectionGroup()
{
    GroupBox4 = MakeGroup(this, "GroupBox4", QStringLiteral("Print Selection"), QRect(360, 228, 335, 238));
    GroupBox5 = MakeGroup(GroupBox4, "GroupBox5", QString(), QRect(10, 42, 315, 38));
    PushButtonFit = MakeButton(GroupBox5, "PushButtonFit", QStringLiteral("Fit"), QRect(8, 6, 90, 26));
    PushButtonCenter = MakeButton(GroupBox5, "PushButtonCenter", QStringLiteral("Center"), QRect(106, 6, 90, 26));
    PushButtonRotate = MakeButton(GroupBox5, "PushButtonRotate", QString(), QRect(204, 6, 40, 26));
    PushButtonRotate->setIcon(RotateIcon());
    PushButtonRotate->setIconSize(QSize(16, 13));
    RadioButtonTemplate = new QRadioButton(QStringLiteral("Use Print Template"), GroupBox4);
    RadioButtonTemplate->setObjectName(QStringLiteral("RadioButtonTemplate"));
    RadioButtonTemplate->setGeometry(10, 82, 300, 22);
    RadioButtonSingle = new QRadioButton(QStringLiteral("Single Picture"), GroupBox4);
    RadioButtonSingle->setObjectName(QStringLiteral("RadioButtonSingle"));
    RadioButtonSingle->setGeometry(10, 20, 300, 22);
    GroupBox5_2 = MakeGroup(GroupBox4, "GroupBox5_2", QString(), QRect(10, 104, 315, 128));
    TextLabel9 = MakeLabel(GroupBox5_2, "TextLabel9", QStringLiteral("When Paper Orientation is Portrait, you can select:"),
                           QRect(8, 2, 300, 30));
    TextLabel10 = MakeLabel(GroupBox5_2, "TextLabel10",
                            QStringLiteral("When Paper Orientation is Landscape, You can select:"), QRect(8, 62, 300, 30));
    // The captions are longer than the box is wide in most fonts.
    TextLabel9->setWordWrap(true);
    TextLabel10->setWordWrap(true);
    ComboBoxPortrait = new QComboBox(GroupBox5_2);
    ComboBoxPortrait->setObjectName(QStringLiteral("ComboBoxPortrait"));
    ComboBoxPortrait->setGeometry(8, 33, 298, 24);
    ComboBoxLandscape = new QComboBox(GroupBox5_2);
    ComboBoxLandscape->setObjectName(QStringLiteral("ComboBoxLandscape"));
    ComboBoxLandscape->setGeometry(8, 94, 298, 24);
}

void CPhotoPrint::BuildPrinterGroup()
{
    GroupBox2 = MakeGroup(this, "GroupBox2", QString(), QRect(360, 8, 335, 84));
    auto row = [](int line, int x, int width) { return QRect(x, 10 + 23 * line, width, 20); };
    TextLabel1 = MakeLabel(GroupBox2, "TextLabel1", QStringLiteral("Printer Name:"), row(0, 10, 105));
    textLabel1 = MakeLabel(this, "textLabel1", QStringLiteral("<b>Preview :</b>"), QRect(12, 8, 200, 28));
    QFont larger = textLabel1->font();
    larger.setPointSize(larger.pointSize() + 2);
    textLabel1->setFont(larger);
    textLabel1->setTextFormat(Qt::RichText);
    TextLabel2 = MakeLabel(GroupBox2, "TextLabel2", QStringLiteral("Page Width:"), row(1, 10, 105));
    TextLabel3 = MakeLabel(GroupBox2, "TextLabel3", QStringLiteral("Page Height:"), row(2, 10, 105));
    Printername = MakeLabel(GroupBox2, "Printername", QString(), row(0, 120, 205));
    PageWidth = MakeLabel(GroupBox2, "PageWidth", QString(), row(1, 120, 205));
    PageHeight = MakeLabel(GroupBox2, "PageHeight", QString(), row(2, 120, 205));
}

void CPhotoPrint::Connect()
{
    connect(PushButtonPrint, &QPushButton::clicked, this, &CPhotoPrint::Print);
    connect(PushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(PushButtonFit, &QPushButton::clicked, this, &CPhotoPrint::Fit);
    connect(PushButtonCenter, &QPushButton::clicked, this, &CPhotoPrint::Center);
    connect(PushButtonRotate, &QPushButton::clicked, this, &CPhotoPrint::Rotate);
    connect(PushButtonPPrintSetup, &QPushButton::clicked, this, &CPhotoPrint::PrinterSetup);
    connect(RadioButtonTemplate, &QRadioButton::toggled, this, &CPhotoPrint::RadioButtonTemplateChanged);
    connect(RadioButtonSingle, &QRadioButton::toggled, this, &CPhotoPrint::RadioButtonSingleChanged);
    connect(ComboBoxPortrait, &QComboBox::textActivated, this, &CPhotoPrint::ComboBoxPortaitChanged);
    connect(ComboBoxLandscape, &QComboBox::textActivated, this, &CPhotoPrint::ComboBoxlandscapeChanged);
}

void CPhotoPrint::SetPrinterMetrics(const IPrinterMetrics* metrics)
{
    m_pMetrics = metrics ? metrics : &m_OwnMetrics;
}

PrinterMeasures CPhotoPrint::Measures() const
{
    return m_pPrinter ? m_pMetrics->Measure(*m_pPrinter) : PrinterMeasures();
}

void CPhotoPrint::InitPhotoPrintDlg(QPrinter* printer, QImage* image)
{
    m_pPrinter = printer;
    PixmapLabel1->SetPicture(new QPixmap());
    SetPrinterProperties();
    ReadPrintTemplate(QStringLiteral("System/printemplate.ini"));
    m_Image = image ? *image : QImage();
    PixmapLabel1->SetPicture(new QPixmap(QPixmap::fromImage(m_Image)));
    // An unreadable picture has nothing to print; the preview says why.
    PushButtonPrint->setEnabled(PixmapLabel1->HasPicture());
    ResetAllValues();
}

bool CPhotoPrint::PrinterIsLandscape() const
{
    return m_pPrinter && m_pPrinter->pageLayout().orientation() == QPageLayout::Landscape;
}

QSize CPhotoPrint::PaperMm(const PrinterMeasures& measures)
{
    auto entry = m_PageSizeMap.find(measures.pageSize);
    if (entry == m_PageSizeMap.end())
        entry = m_PageSizeMap.insert(measures.pageSize, QSize(-1, -1));
    // The table holds the paper upright; a landscape printer's page is the
    // paper turned, so that its width is the paper's height.
    return PrinterIsLandscape() ? entry->transposed() : *entry;
}

void CPhotoPrint::SetPrinterProperties()
{
    const PrinterMeasures measures = Measures();
    const QSize paper = PaperMm(measures);
    m_PageWidth = measures.printable.width() + measures.margins.x();
    m_PageHeight = measures.printable.height() + measures.margins.y();
    const int aw = GroupBox1->width() - 20;
    const int ah = GroupBox1->height() - 20;
    QSize preview(aw, ah);
    if (m_PageWidth > 0 && m_PageHeight > 0) {
        const double a = double(m_PageWidth) / double(m_PageHeight);
        const double available = double(aw) / double(ah);
        if (available > a)
            preview.setWidth(int(a * ah));
        else if (available < a)
            preview.setHeight(int(aw / a));
        // Paper the table has no size for takes its width from the printer,
        // so that template lengths never convert with a scale of 0 or less.
        const double paperWidth = paper.width() > 0 ? paper.width() : measures.paperMm.width();
        const double mmPerUnit = paperWidth / m_PageWidth;
        if (mmPerUnit > 0.0 && std::isfinite(mmPerUnit))
            m_MmPerUnit = mmPerUnit;
        PRINTMARGINX = int(qint64(measures.margins.x()) * preview.width() / m_PageWidth);
        PRINTMARGINY = int(qint64(measures.margins.y()) * preview.height() / m_PageHeight);
    } else {
        PRINTMARGINX = 0;
        PRINTMARGINY = 0;
    }
    PixmapLabel1->setGeometry(QRect(GroupBox1->pos() + QPoint((aw - preview.width()) / 2 + 10, (ah - preview.height()) / 2 + 10),
                                    preview));
    PixmapLabel1->KeepInsideMargins();
    PixmapLabel1->m_PicWidth = 0;
    PixmapLabel1->m_PicHeight = 0;
    PixmapLabel1->update();
}

void CPhotoPrint::ResetAllValues()
{
    if (!m_pPrinter)
        return;
    const PrinterMeasures measures = Measures();
    // A printer without a queue prints to a PDF file, asked for at Print
    // until one is chosen.
    SetFittedText(Printername, measures.name.isEmpty() ? QStringLiteral("Print to File (PDF)") : measures.name);
    const QSize paper = PaperMm(measures);
    if (paper.width() < 0)
        return;
    const QString lengthText = QStringLiteral("%1 inch (%2 mm)");
    PageWidth->setText(lengthText.arg(Fixed2(MmToInches(paper.width()))).arg(paper.width()));
    PageHeight->setText(lengthText.arg(Fixed2(MmToInches(paper.height()))).arg(paper.height()));
    const int previewWidth = PixmapLabel1->width();
    const int previewHeight = PixmapLabel1->height();
    if (previewWidth <= 0 || previewHeight <= 0)
        return;
    // Millimetres of paper per preview pixel; a picture pixel counts as one.
    const double s = double(paper.width()) / previewWidth;
    const QPoint pos = PixmapLabel1->m_Pos;
    PicSizeOffset->setText(
        QStringLiteral("(%1, %2) inch").arg(Fixed2(MmToInches(pos.x() * s)), Fixed2(MmToInches(pos.y() * s))));
    const QPixmap* picture = PixmapLabel1->m_pPixmap;
    const int pw = picture ? picture->width() : 0;
    const int ph = picture ? picture->height() : 0;
    // The size the picture prints at on the paper, not its pixels counted
    // as preview pixels (which made a photograph fitted to the page many
    // times the paper's size).
    const double mmPerUnit = measures.resolution > 0 ? 25.4 / measures.resolution : m_MmPerUnit;
    const QSizeF printedMm = QSizeF(PixmapLabel1->PrintedSize()) * mmPerUnit;
    PicSizeWidth->setText(lengthText.arg(Fixed2(MmToInches(printedMm.width()))).arg(printedMm.width(), 0, 'g', 6));
    PicSizeHeight->setText(
        lengthText.arg(Fixed2(MmToInches(printedMm.height()))).arg(printedMm.height(), 0, 'g', 6));
    const qint64 across = qint64(previewWidth) * m_Image.width();
    const qint64 down = qint64(previewHeight) * m_Image.height();
    if (across > 0)
        PicSizeZoomHorizontal->setText(
            Fixed2(double(qint64(pw) * (measures.printable.width() + measures.margins.x())) / double(across)));
    if (down > 0)
        PicSizeZoomVertical->setText(
            Fixed2(double(qint64(ph) * (measures.printable.height() + measures.margins.y())) / double(down)));
}

void CPhotoPrint::ReadPrintTemplate(const QString& fileName)
{
    QStringList lines;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines = text.split(QLatin1Char('\n'));
    }
    QString value;
    const int portrait =
        ReadString(lines, QStringLiteral("Print Template"), QStringLiteral("Portrait Templates"), value) ? value.toInt()
                                                                                                          : -1;
    const int landscape =
        ReadString(lines, QStringLiteral("Print Template"), QStringLiteral("Landscape Templates"), value)
            ? value.toInt()
            : -1;
    ReadPrintTemplateSection(lines, 0, portrait);
    ReadPrintTemplateSection(lines, 1, landscape);
}

void CPhotoPrint::ReadPrintTemplateSection(QStringList& lines, int orientation, int count)
{
    const QString word = orientation == 0 ? QStringLiteral("Portrait") : QStringLiteral("Landscape");
    QComboBox* names = orientation == 0 ? ComboBoxPortrait : ComboBoxLandscape;
    static const char* const lengthKeys[] = {"Label Width", "Label Height", "Top Margin", "Side Margin",
                                             "Horizontal Pitch", "Vertical Pitch"};
    for (int n : SectionNumbers(lines, word, count)) {
        const QString section = word + QString::number(n);
        QString name;
        if (!ReadString(lines, section, QStringLiteral("Name"), name))
            continue;
        names->addItem(name);
        auto labels = std::make_unique<CPrintTemplate>();
        labels->m_Section = section;
        labels->m_Name = name;
        QString value;
        // The keys in the file's order: two lengths, the two counts, four
        // lengths, the position.
        bool complete = true;
        auto readLength = [&](int index) {
            complete = complete && ReadString(lines, section, QString::fromLatin1(lengthKeys[index]), value);
            if (complete)
                labels->m_Inches[size_t(index)] = value.toDouble();
        };
        auto readCount = [&](const char* key, int& field) {
            complete = complete && ReadString(lines, section, QString::fromLatin1(key), value);
            if (complete)
                field = value.toInt();
        };
        readLength(0);
        readLength(1);
        readCount("Number Across", labels->m_NumberAcross);
        readCount("Number Down", labels->m_NumberDown);
        for (int index = 2; index < 6; ++index)
            readLength(index);
        readCount("Position", labels->m_Position);
        if (complete && labels->ConvertLengths(m_MmPerUnit))
            m_TemplateList.append(labels.release());
    }
}

int CPhotoPrint::ReadString(QStringList& lines, const QString& section, const QString& key, QString& value)
{
    bool open = false;
    for (const QString& line : lines) {
        if (line.contains(section)) {
            open = true;
            continue;
        }
        if (!open)
            continue;
        if (line.contains(QLatin1Char('[')) || line.contains(QLatin1Char(']')))
            return 0;
        if (line.contains(key)) {
            value = line.section(QLatin1Char('='), 1, 1);
            return 1;
        }
    }
    return 0;
}

CPrintTemplate* CPhotoPrint::getSelectedTemplate() const
{
    QString word;
    QString name;
    if (ComboBoxPortrait->isEnabled()) {
        word = QStringLiteral("Portrait");
        name = ComboBoxPortrait->currentText();
    } else if (ComboBoxLandscape->isEnabled()) {
        word = QStringLiteral("Landscape");
        name = ComboBoxLandscape->currentText();
    }
    if (name.isEmpty())
        return nullptr;
    for (CPrintTemplate* labels : m_TemplateList) {
        if (labels->m_Name == name && labels->m_Section.contains(word))
            return labels;
    }
    return nullptr;
}

void CPhotoPrint::ConvertTemplatesAgain()
{
    for (auto it = m_TemplateList.begin(); it != m_TemplateList.end();) {
        if ((*it)->ConvertLengths(m_MmPerUnit)) {
            ++it;
        } else {
            delete *it;
            it = m_TemplateList.erase(it);
        }
    }
}

void CPhotoPrint::Fit()
{
    PixmapLabel1->Fit();
}

void CPhotoPrint::Center()
{
    PixmapLabel1->Center();
}

void CPhotoPrint::Rotate()
{
    PixmapLabel1->Rotate();
}

void CPhotoPrint::RadioButtonSingleChanged(bool on)
{
    if (!on)
        return;
    for (QWidget* widget : {static_cast<QWidget*>(ComboBoxPortrait), static_cast<QWidget*>(ComboBoxLandscape),
                            static_cast<QWidget*>(TextLabel9), static_cast<QWidget*>(TextLabel10)})
        widget->setEnabled(false);
    for (QWidget* widget : {PushButtonFit, PushButtonCenter, PushButtonRotate})
        widget->setEnabled(true);
    PixmapLabel1->m_TemplateMode = 0;
    PixmapLabel1->Fit();
    PixmapLabel1->update();
}

void CPhotoPrint::RadioButtonTemplateChanged(bool on)
{
    if (!on)
        return;
    if (m_pPrinter) {
        const bool landscape = PrinterIsLandscape();
        ComboBoxPortrait->setEnabled(!landscape);
        TextLabel9->setEnabled(!landscape);
        ComboBoxLandscape->setEnabled(landscape);
        TextLabel10->setEnabled(landscape);
    }
    for (QWidget* widget : {PushButtonFit, PushButtonCenter, PushButtonRotate})
        widget->setEnabled(false);
    PixmapLabel1->m_TemplateMode = 1;
    PixmapLabel1->update();
}

void CPhotoPrint::ComboBoxPortaitChanged(const QString& name)
{
    Q_UNUSED(name);
    PixmapLabel1->update();
}

void CPhotoPrint::ComboBoxlandscapeChanged(const QString& name)
{
    Q_UNUSED(name);
    PixmapLabel1->update();
}

QRectF CPhotoPrint::PlacementOnPaper() const
{
    const CPrintingImage* preview = PixmapLabel1;
    if (!RadioButtonSingle->isChecked() || preview->m_PicWidth <= 0 || preview->m_PicHeight <= 0)
        return QRectF();
    const PrinterMeasures measures = Measures();
    const QSizeF area(preview->width() - 2 * PRINTMARGINX, preview->height() - 2 * PRINTMARGINY);
    if (area.isEmpty() || measures.printable.isEmpty())
        return QRectF();
    // Printer units per preview pixel, each axis by its own ratio, as the
    // picture prints.
    const double across = measures.printable.width() / area.width();
    const double down = measures.printable.height() / area.height();
    const QPointF corner((preview->m_Pos.x() - PRINTMARGINX) * across + measures.margins.x(),
                         (preview->m_Pos.y() - PRINTMARGINY) * down + measures.margins.y());
    const QSizeF size(preview->m_PicWidth * across, preview->m_PicHeight * down);
    return QRectF(corner * m_MmPerUnit, size * m_MmPerUnit);
}

void CPhotoPrint::RestorePlacement(const QRectF& placement)
{
    const PrinterMeasures measures = Measures();
    const QSizeF area(PixmapLabel1->width() - 2 * PRINTMARGINX, PixmapLabel1->height() - 2 * PRINTMARGINY);
    if (placement.isEmpty() || area.isEmpty() || measures.printable.isEmpty() || !(m_MmPerUnit > 0.0))
        return;
    // Preview pixels per printer unit on the new paper.
    const double across = area.width() / measures.printable.width();
    const double down = area.height() / measures.printable.height();
    const double x = PRINTMARGINX + (placement.x() / m_MmPerUnit - measures.margins.x()) * across;
    const double y = PRINTMARGINY + (placement.y() / m_MmPerUnit - measures.margins.y()) * down;
    const double width = placement.width() / m_MmPerUnit * across;
    const double height = placement.height() / m_MmPerUnit * down;
    // A place far off the preview does not fit; rounding it is not needed.
    const double limit = 1.0e6;
    for (double value : {x, y, width, height}) {
        if (!(qAbs(value) < limit))
            return;
    }
    PixmapLabel1->Place(QPoint(qRound(x), qRound(y)), QSize(qRound(width), qRound(height)));
}

void CPhotoPrint::PrinterChanged(const QRectF& placement)
{
    SetPrinterProperties();
    // Another resolution has other printer units: the labels would print at
    // the old printer's size.
    ConvertTemplatesAgain();
    if (RadioButtonSingle->isChecked()) {
        RadioButtonSingleChanged(true);
        // The user's placement stays where the new paper still holds it, at
        // the same place and size on the paper; otherwise the fit stands.
        RestorePlacement(placement);
    } else {
        RadioButtonTemplateChanged(true);
    }
    ResetAllValues();
}

void CPhotoPrint::PrinterSetup()
{
    if (!m_pPrinter)
        return;
    const QRectF placement = PlacementOnPaper();
    if (!Prompter().printerSetup(this, *m_pPrinter))
        return;
    PrinterChanged(placement);
}

bool CPhotoPrint::PrintPage(QString* errorString)
{
    const std::unique_ptr<QPrinter> printer = JobPrinter(*m_pPrinter);
    // Template lengths count from the paper's corner; Qt takes full-page
    // mode only for a page not begun yet.
    if (PixmapLabel1->m_TemplateMode != 0)
        printer->setFullPage(true);
    // One sheet, the picture or the labels.
    CPrintJob job(*printer, 1);
    QPainter painter;
    bool printed = job.Begin(painter);
    if (printed) {
        PixmapLabel1->PrintImage(&painter, true, 0);
        job.PageDone();
        printed = job.Finish(painter);
    }
    if (!printed && errorString != nullptr)
        *errorString = job.ErrorString();
    return printed;
}

void CPhotoPrint::Print()
{
    if (!m_pPrinter || !PixmapLabel1->HasPicture())
        return;
    // A printer with nowhere to print (no printer queue, no file chosen yet)
    // is chosen first in the print dialog, which offers "Print to File
    // (PDF)"; cancelled, nothing is printed and the dialog stays open.
    if (!HasTarget(*m_pPrinter)) {
        const QRectF placement = PlacementOnPaper();
        if (!Prompter().printDialog(this, *m_pPrinter))
            return;
        PrinterChanged(placement);
    }
    QString reason;
    if (!PrintPage(&reason)) {
        CRepMenu::ReportPrintFailure(this, *m_pPrinter, reason);
        return;
    }
    accept();
}
