#include "filecommands/frmNewBook.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include "Kernel/CApplication.h"
#include "Kernel/ConfigFile.h"
#include "Kernel/platform/IPrompter.h"
#include "ptkpage/CUtil.h"

namespace {

const QString newBookSuffix = QStringLiteral(".opf");

QLabel* newBookLabel(QWidget* parent, const char* name, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

QPushButton* newBookButton(QWidget* parent, const char* name, const QRect& place)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

void newBookFitCaption(QLabel* caption, QWidget* field)
{
    const int needed = caption->sizeHint().width();
    const int overflow = needed - caption->width();
    if (overflow <= 0)
        return;
    caption->resize(needed, caption->height());
    const QRect place = field->geometry();
    field->setGeometry(place.adjusted(overflow, 0, 0, 0));
}

} // namespace

frmNewBook::frmNewBook(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmNewBook"));
    setModal(modal);

    TextLabel1 = newBookLabel(this, "TextLabel1", QRect(10, 10, 430, 60));
    TextLabel1->setWordWrap(true);
    TextLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(10, 70, 430, 110);

    TextLabel3 = newBookLabel(GroupBox1, "TextLabel3", QRect(365, 30, 40, 21));

    txtBookName = new QLineEdit(GroupBox1);
    txtBookName->setObjectName(QStringLiteral("txtBookName"));
    txtBookName->setGeometry(101, 30, 250, 21);
    txtBookName->setFrame(true);

    TextLabel2 = newBookLabel(GroupBox1, "TextLabel2", QRect(20, 30, 70, 21));
    TextLabel1_2 = newBookLabel(GroupBox1, "TextLabel1_2", QRect(20, 70, 80, 21));
    lblBookLocation = newBookLabel(GroupBox1, "lblBookLocation", QRect(101, 70, 290, 21));
    // A folder name is shown as it is, never read as markup.
    lblBookLocation->setTextFormat(Qt::PlainText);

    btnCancel = newBookButton(this, "btnCancel", QRect(205, 190, 105, 35));
    btnBrowse = newBookButton(this, "btnBrowse", QRect(325, 190, 115, 35));
    btnOk = newBookButton(this, "btnOk", QRect(85, 190, 105, 35));
    btnOk->setDefault(true);

    // Tab through the buttons as they stand, left to right.
    setTabOrder(txtBookName, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, btnBrowse);

    languageChange();
    resize(458, 235);
    // The form's places were made for narrower type: a caption that does not
    // fit its place pushes the field beside it right, which keeps its right
    // edge, so that no text is cut or covered.
    newBookFitCaption(TextLabel2, txtBookName);
    newBookFitCaption(TextLabel1_2, lblBookLocation);

    txtBookName->setText(QStringLiteral("Book"));
    SetLocation(MyDocumentsLocation());

    connect(btnOk, &QPushButton::clicked, this, &frmNewBook::slotNewBookOk);
    connect(btnCancel, &QPushButton::clicked, this, &frmNewBook::reject);
    connect(btnBrowse, &QPushButton::clicked, this, &frmNewBook::slotNewBookBrowse);
}

frmNewBook::~frmNewBook() = default;

QString frmNewBook::GetFileName() const
{
    QString path = m_Location;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    const QString name = txtBookName->text();
    path += name;
    // Someone typing the whole file name means that file, not "Trip.opf.opf".
    if (!name.endsWith(newBookSuffix, Qt::CaseInsensitive))
        path += newBookSuffix;
    return path;
}

void frmNewBook::SetLocation(const QString& location)
{
    m_Location = location;
    lblBookLocation->setText(location);
}

void frmNewBook::slotNewBookOk()
{
    const QString path = GetFileName();
    // Without a name the package would be the hidden file ".opf".
    if (txtBookName->text().trimmed().isEmpty()) {
        Prompter().message(this, IPrompter::Icon::Information, g_sCaption, tr("Please enter a book name."),
                           {tr("OK")}, 0, 0);
        txtBookName->setFocus();
        return;
    }
    if (!CUtil::CheckLegalFilename(this, txtBookName->text()))
        return;
    // A folder of that name would be in the way just as a file is.
    if (QFileInfo::exists(path)) {
        const int answer = Prompter().message(
            this, IPrompter::Icon::Information, tr("Confirm"),
            path + tr("\nA file with the same name already exists. Overwrite it?"),
            {tr("Yes"), tr("No")}, 0, -1);
        if (answer != 0)
            return;
    }
    accept();
}

void frmNewBook::slotNewBookBrowse()
{
    IPrompter::SavePanelOptions options;
    options.filters = QStringList{tr("Opf (*.opf)")};
    options.startName = GetFileName();
    // OK asks about an existing file; the chooser asking too would ask twice.
    options.confirmOverwrite = false;
    const QString chosen = Prompter().savePanel(nullptr, tr("Save New Book As"), options, nullptr);
    if (chosen.isEmpty())
        return;

    // Neither the name's characters nor an existing file are looked at here:
    // OK does that for whatever the fields hold by then.
    const QFileInfo info(chosen);
    const QString name = info.completeBaseName();
    if (name != txtBookName->text())
        txtBookName->setText(name);
    const QString folder = info.path();
    if (folder != lblBookLocation->text())
        SetLocation(folder);
}

void frmNewBook::languageChange()
{
    setWindowTitle(tr("New Book"));
    TextLabel1->setText(tr("Please select a book name and location for the book you are creating.  All book "
                           "resource will be put into Your Book Name_opf_files folder if not specified."));
    GroupBox1->setTitle(tr("Book Information"));
    TextLabel3->setText(tr(".opf"));
    TextLabel2->setText(tr("Book Name:"));
    TextLabel1_2->setText(tr("Book Location:"));
    btnCancel->setText(tr("Cancel"));
    btnBrowse->setText(tr("Browse..."));
    btnOk->setText(tr("OK"));
}
