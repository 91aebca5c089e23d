#include "tools/CSelectOpen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Kernel/CApplication.h"
#include "Kernel/platform/IPrompter.h"

namespace {

constexpr int kWidth = 628;
constexpr int kHeight = 441;

} // namespace

CSelectOpen::CSelectOpen(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("Brevado"));
    setModal(modal);

    buttonGroup1 = new QGroupBox(this);
    radioButton1 = new QRadioButton(buttonGroup1);
    radioButton2 = new QRadioButton(buttonGroup1);
    auto* newLayout = new QVBoxLayout(buttonGroup1);
    newLayout->addWidget(radioButton1);
    newLayout->addWidget(radioButton2);

    groupBox1 = new QGroupBox(this);
    radioButton3 = new QRadioButton(groupBox1);
    comboBox2 = new QComboBox(groupBox1);
    comboBox2->setEditable(true);
    browseButton = new QPushButton(groupBox1);
    radioButton4 = new QRadioButton(groupBox1);
    auto* openLayout = new QVBoxLayout(groupBox1);
    openLayout->addWidget(radioButton3);
    openLayout->addWidget(comboBox2);
    openLayout->addWidget(browseButton, 0, Qt::AlignRight);
    openLayout->addWidget(radioButton4);

    okButton = new QPushButton(this);
    closeButton = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttonGroup1);
    layout->addWidget(groupBox1);
    layout->addLayout(buttons);

    languageChange();
    resize(QSize(kWidth, kHeight).expandedTo(minimumSizeHint()));

    // One option is always selected.
    m_Options = new QButtonGroup(this);
    m_Options->addButton(radioButton1);
    m_Options->addButton(radioButton2);
    m_Options->addButton(radioButton3);
    m_Options->addButton(radioButton4);

    // No recently used albums to offer yet: the sample album is the choice,
    // and Return browses for an album.
    radioButton4->setChecked(true);
    browseButton->setDefault(true);

    connect(okButton, &QPushButton::clicked, this, &CSelectOpen::btnOK);
    connect(closeButton, &QPushButton::clicked, this, &CSelectOpen::btnClose);
    connect(browseButton, &QPushButton::clicked, this, &CSelectOpen::btnBrowse);
}

CSelectOpen::~CSelectOpen() = default;

void CSelectOpen::languageChange()
{
    setWindowTitle(g_sCaption);
    buttonGroup1->setTitle(QStringLiteral("Create a new Turnella"));
    radioButton1->setText(QStringLiteral("From a Folder"));
    radioButton2->setText(QStringLiteral("Blank Turnella"));
    groupBox1->setTitle(QString());
    radioButton3->setText(QStringLiteral("Open an existing Turnella"));
    browseButton->setText(QStringLiteral("Browse"));
    radioButton4->setText(QStringLiteral("Open a sample Turnella"));
    okButton->setText(QStringLiteral("OK"));
    closeButton->setText(QStringLiteral("Close"));
}

void CSelectOpen::btnOK()
{
    m_Finishing = 1;
    if (radioButton1->isChecked()) {
        const QString folder =
            Prompter().existingDirectory(this, QStringLiteral("Open Folder"), QDir::homePath());
        if (folder.isEmpty())
            return;
        m_Answer = folder;
    } else if (radioButton2->isChecked()) {
        m_Answer = QStringLiteral("New Book");
    } else if (radioButton3->isChecked()) {
        m_Answer = comboBox2->currentText();
    } else {
        m_Answer = QStringLiteral("Sample Book");
    }
    accept();
}

void CSelectOpen::btnClose()
{
    const int answer = Prompter().message(this, IPrompter::Icon::Warning, QStringLiteral("Information"),
                                          QStringLiteral("Do you want to exit Brevado?"),
                                          {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    if (answer != 0)
        return;
    m_Finishing = 1;
    reject();
}

void CSelectOpen::btnBrowse()
{
    const QString file = Prompter().openFileName(this, QStringLiteral("Choose a file"), QDir::homePath(),
                                                 QStringLiteral("Opf(*.opf *.OPF *.Opf)"), nullptr);
    if (file.isEmpty())
        return;
    comboBox2->addItem(file);
    comboBox2->setCurrentIndex(comboBox2->count() - 1);
    radioButton3->setChecked(true);
}

bool CSelectOpen::event(QEvent* e)
{
    // The close box asks first, as Close does, until the user is finishing.
    if (e->type() == QEvent::Close && m_Finishing == 0) {
        e->ignore();
        btnClose();
        return true;
    }
    return QDialog::event(e);
}
