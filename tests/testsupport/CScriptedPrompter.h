#ifndef BREVADO_TESTS_CSCRIPTEDPROMPTER_H
#define BREVADO_TESTS_CSCRIPTEDPROMPTER_H

#include <functional>

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QQueue>
#include <QStringList>

#include "Kernel/platform/IPrompter.h"

// The prompter the test harness installs: it answers each message box,
// chooser and print dialog from answers queued by the test, and records
// every call with its title and text. A call with no queued answer is
// cancelled (a message box answers its escape button) and counted as
// unanswered, so no test blocks.
// Get it with TestSupport::prompter().
class CScriptedPrompter : public IPrompter
{
public:
    enum class Kind { Message, OpenFile, OpenFiles, SaveFile, SavePanel, Directory, Color, Font, Print, Form, PrinterSetup };

    struct Call
    {
        Kind kind = Kind::Message;
        Icon icon = Icon::NoIcon;
        QString title;
        QString text;
        QStringList buttons;
        // A message box's default button and what closing it answers (-1
        // when closing is not offered).
        int defaultButton = -1;
        int escapeButton = -1;
        // The check box a message box offered; empty for none.
        QString checkBox;
        QString filter;
        // The folder a file or folder chooser starts in.
        QString dir;
        // A save panel's request as it was made.
        SavePanelOptions savePanel;
        QWidget* parent = nullptr;
    };

    // Queues answers, used in the order the program asks. A save panel takes
    // a file answer; its selectedFilter names the format the user picked, and
    // a null one leaves the first format shown.
    void answerButton(int index);
    // checked is the state a box with a check box is left with.
    void answerButton(const QString& buttonText, bool checked = false);
    void answerFile(const QString& path, const QString& selectedFilter = QString());
    void answerFiles(const QStringList& paths, const QString& selectedFilter = QString());
    void answerDirectory(const QString& path);
    void answerColor(const QColor& color);
    void answerFont(const QFont& font, bool ok = true);
    // The print dialog left with "Print to File (PDF)" and this file; an
    // empty path cancels it.
    void answerPrinter(const QString& pdfPath);
    // The same, with the page range the user set in the dialog (0 and 0
    // for "All", as the dialog answers it).
    void answerPrinter(const QString& pdfPath, int fromPage, int toPage);
    // The print dialog accepted with neither a printer queue nor a file
    // chosen: the user has nowhere to print.
    void answerPrinterWithoutTarget();
    // The printer set-up accepted after change has set the printer up as the
    // user would (paper, orientation, resolution, a PDF file); a null change
    // cancels it.
    void answerPrinterSetup(std::function<void(QPrinter&)> change);

    // Works the next form of the program's own that is (or inherits) the
    // class className, as a user would: act gets the real dialog, does to it
    // what the user does and answers its result code. A form of another
    // class, or one asked when no form is queued, is answered as the box
    // that stands for it (answerButton).
    void answerForm(const char* className, std::function<int(QDialog&)> act);
    // The same for a form of class Form, shown (without blocking) while act
    // works it: its answer is the result the form closed with, or Rejected
    // when act left it open.
    template <typename Form>
    void answerShownForm(std::function<void(Form&)> act)
    {
        answerForm(Form::staticMetaObject.className(), [act](QDialog& dialog) {
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            act(static_cast<Form&>(dialog));
            const int result = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
            dialog.hide();
            return result;
        });
    }

    const QList<Call>& calls() const { return m_Calls; }
    Call lastCall() const { return m_Calls.isEmpty() ? Call() : m_Calls.last(); }
    int unansweredCount() const { return m_Unanswered; }
    bool hasPendingAnswers() const;
    void reset();

    int message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                const QStringList& buttons, int defaultButton, int escapeButton) override;
    int messageWithCheckBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                            const QStringList& buttons, int defaultButton, int escapeButton,
                            const QString& checkBoxText, bool* checked) override;
    int form(QDialog& dialog, const FormQuestion& question, bool* checked) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, QString* selectedFilter) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter, QString* selectedFilter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, QString* selectedFilter) override;
    QString savePanel(QWidget* parent, const QString& caption, const SavePanelOptions& options,
                      int* chosenFilter) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    QColor color(QWidget* parent, const QColor& initial, const QString& title, bool withAlpha) override;
    QFont font(QWidget* parent, const QFont& initial, const QString& title, bool* ok) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;

private:
    struct ButtonAnswer
    {
        int index = -1;
        QString text;
        bool checked = false;
    };
    struct FileAnswer
    {
        QStringList paths;
        QString filter;
    };
    struct FormAnswer
    {
        QByteArray className;
        std::function<int(QDialog&)> act;
    };
    struct FontAnswer
    {
        QFont font;
        bool ok = false;
    };

    void record(Kind kind, Icon icon, const QString& title, const QString& text,
                const QStringList& buttons = QStringList(), const QString& filter = QString());
    QStringList takeFiles(QString* selectedFilter);

    QList<Call> m_Calls;
    QQueue<ButtonAnswer> m_Buttons;
    QQueue<FileAnswer> m_Files;
    QQueue<QString> m_Directories;
    QQueue<QColor> m_Colors;
    QQueue<FontAnswer> m_Fonts;
    QQueue<FormAnswer> m_Forms;
    struct PrinterAnswer
    {
        QString m_Path;
        bool m_SetsRange = false;
        int m_From = 0;
        int m_To = 0;
        bool m_WithoutTarget = false;
    };
    QQueue<PrinterAnswer> m_Printers;
    QQueue<std::function<void(QPrinter&)>> m_PrinterSetups;
    int m_Unanswered = 0;
};

#endif
