/*
 * Stands in for the user in tests: the answer methods fill one first-in, first-out queue per sort
 * of question, and the overridden prompter calls take from those queues. A call is first appended
 * to the shared call list and only then answered, so questions that found no answer are listed
 * too. An empty queue raises the unanswered count and gives the result a cancelled dialog would.
 * Because the queues are independent, order matters only among answers of the same sort. A test
 * queues its answers before the program asks, and reset returns everything to the starting state.
 */
#include "testsupport/CScriptedPrompter.h"

#include <utility>

#include <QDialog>
#include <QPrinter>

void CScriptedPrompter::answerButton(int index)
{
    m_Buttons.enqueue({index, QString(), false});
}

void CScriptedPrompter::answerButton(const QString& buttonText, bool checked)
{
    // The index -1 marks an answer to be looked up by its text when the box is shown.
    m_Buttons.enqueue({-1, buttonText, checked});
}

void CScriptedPrompter::answerFile(const QString& path, const QString& selectedFilter)
{
    // One path becomes a list of one, so single and multiple file answers share a queue and keep
    // their common order.
    m_Files.enqueue({QStringList{path}, selectedFilter});
}

void CScriptedPrompter::answerFiles(const QStringList& paths, const QString& selectedFilter)
{
    m_Files.enqueue({paths, selectedFilter});
}

void CScriptedPrompter::answerDirectory(const QString& path)
{
    m_Directories.enqueue(path);
}

void CScriptedPrompter::answerColor(const QColor& color)
{
    m_Colors.enqueue(color);
}

void CScriptedPrompter::answerFont(const QFont& font, bool ok)
{
    m_Fonts.enqueue({font, ok});
}

void CScriptedPrompter::answerPrinter(const QString& pdfPath)
{
    // The range flag keeps its default of false, so the printer's own page range is left alone.
    m_Printers.enqueue({pdfPath});
}

void CScriptedPrompter::answerPrinter(const QString& pdfPath, int fromPage, int toPage)
{
    // The values follow the declaration order of PrinterAnswer's fields; reordering those would
    // silently change this answer.
    m_Printers.enqueue({pdfPath, true, fromPage, toPage});
}

void CScriptedPrompter::answerPrinterWithoutTarget()
{
    PrinterAnswer answer;
    answer.m_WithoutTarget = true;
    m_Printers.enqueue(answer);
}

void CScriptedPrompter::answerPrinterSetup(std::function<void(QPrinter&)> change)
{
    m_PrinterSetups.enqueue(std::move(change));
}

void CScriptedPrompter::answerForm(const char* className, std::function<int(QDialog&)> act)
{
    // The class name is copied, so the caller's pointer need not outlive this call.
    m_Forms.enqueue({QByteArray(className), std::move(act)});
}

bool CScriptedPrompter::hasPendingAnswers() const
{
    // A test can check this at its end to catch answers the program never asked for. A new queue
    // has to be added both here and in reset.
    return !m_Forms.isEmpty() || !m_Buttons.isEmpty() || !m_Files.isEmpty() || !m_Directories.isEmpty()
        || !m_Colors.isEmpty() || !m_Fonts.isEmpty() || !m_Printers.isEmpty()
        || !m_PrinterSetups.isEmpty();
}

void CScriptedPrompter::reset()
{
    m_Calls.clear();
    m_Buttons.clear();
    m_Files.clear();
    m_Directories.clear();
    m_Colors.clear();
    m_Fonts.clear();
    m_Printers.clear();
    m_PrinterSetups.clear();
    m_Forms.clear();
    m_Unanswered = 0;
}

void CScriptedPrompter::record(Kind kind, Icon icon, const QString& title, const QString& text,
                               const QStringList& buttons, const QString& filter)
{
    Call call;
    call.kind = kind;
    call.icon = icon;
    call.title = title;
    call.text = text;
    call.buttons = buttons;
    call.filter = filter;
    // Callers fill in further fields through m_Calls.last() straight afterwards, so nothing else
    // may be recorded in between.
    m_Calls.append(call);
}

int CScriptedPrompter::message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                               const QStringList& buttons, int defaultButton, int escapeButton)
{
    bool unused = false;
    return messageWithCheckBox(parent, icon, title, text, buttons, defaultButton, escapeButton, QString(),
                               &unused);
}

int CScriptedPrompter::messageWithCheckBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                                           const QStringList& buttons, int defaultButton, int escapeButton,
                                           const QString& checkBoxText, bool* checked)
{
    record(Kind::Message, icon, title, text, buttons);
    m_Calls.last().parent = parent;
    m_Calls.last().checkBox = checkBoxText;
    m_Calls.last().defaultButton = defaultButton;
    m_Calls.last().escapeButton = escapeButton;
    *checked = false;
    if (m_Buttons.isEmpty()) {
        ++m_Unanswered;
        return escapeButton;
    }
    // The tick is reported only if the box really offered a check box; otherwise checked stays
    // false whatever was queued.
    const ButtonAnswer answer = m_Buttons.dequeue();
    *checked = answer.checked && !checkBoxText.isEmpty();
    // An index is returned as queued, without comparing it with the number of buttons.
    if (answer.index >= 0)
        return answer.index;
    // A button named by a text that the box does not offer counts as closing it.
    const int index = buttons.indexOf(answer.text);
    // With the buttons Yes and No, the text No gives 1, while Maybe is not found and gives
    // escapeButton.
    return index >= 0 ? index : escapeButton;
}

int CScriptedPrompter::form(QDialog& dialog, const FormQuestion& question, bool* checked)
{
    // Only the head of the queue is compared, so form answers must be queued in the order the
    // forms appear. On a mismatch the answer stays queued for a later form.
    if (m_Forms.isEmpty() || !dialog.inherits(m_Forms.head().className.constData()))
        return IPrompter::form(dialog, question, checked);
    record(Kind::Form, question.icon, dialog.windowTitle(), question.text, question.buttons);
    *checked = false;
    // Taken off the queue before act runs, so that a form opened from within act meets the next
    // answer and not this one again.
    const FormAnswer answer = m_Forms.dequeue();
    return answer.act(dialog);
}

QStringList CScriptedPrompter::takeFiles(QString* selectedFilter)
{
    if (m_Files.isEmpty()) {
        ++m_Unanswered;
        return {};
    }
    const FileAnswer answer = m_Files.dequeue();
    // A null filter leaves the caller's value as it was; an empty but non-null one is written.
    if (selectedFilter && !answer.filter.isNull())
        *selectedFilter = answer.filter;
    return answer.paths;
}

QString CScriptedPrompter::openFileName(QWidget*, const QString& caption, const QString& dir,
                                        const QString& filter, QString* selectedFilter)
{
    record(Kind::OpenFile, Icon::NoIcon, caption, QString(), {}, filter);
    m_Calls.last().dir = dir;
    // value(0) gives an empty string for an empty list, which reads as cancelled; of several
    // queued paths only the first is used.
    return takeFiles(selectedFilter).value(0);
}

QStringList CScriptedPrompter::openFileNames(QWidget*, const QString& caption, const QString& dir,
                                             const QString& filter, QString* selectedFilter)
{
    record(Kind::OpenFiles, Icon::NoIcon, caption, QString(), {}, filter);
    m_Calls.last().dir = dir;
    return takeFiles(selectedFilter);
}

QString CScriptedPrompter::saveFileName(QWidget*, const QString& caption, const QString&,
                                        const QString& filter, QString* selectedFilter)
{
    record(Kind::SaveFile, Icon::NoIcon, caption, QString(), {}, filter);
    return takeFiles(selectedFilter).value(0);
}

QString CScriptedPrompter::savePanel(QWidget* parent, const QString& caption, const SavePanelOptions& options,
                                     int* chosenFilter)
{
    record(Kind::SavePanel, Icon::NoIcon, caption, QString(), {}, options.filters.join(QStringLiteral(";;")));
    m_Calls.last().savePanel = options;
    m_Calls.last().parent = parent;
    // Starts null, so that it stays null unless the queued answer names a format.
    QString selected;
    const QString path = takeFiles(&selected).value(0);
    // On cancel chosenFilter is not written.
    if (path.isEmpty())
        return QString();
    // With the filters A and B, a null selection gives 0, B gives 1 and an unlisted name gives -1.
    if (chosenFilter) {
        // Untouched, the panel shows its first format as the chosen one.
        int chosen = options.filters.isEmpty() ? -1 : 0;
        if (!selected.isNull())
            chosen = int(options.filters.indexOf(selected));
        *chosenFilter = chosen;
    }
    return path;
}

QString CScriptedPrompter::existingDirectory(QWidget*, const QString& caption, const QString& dir)
{
    record(Kind::Directory, Icon::NoIcon, caption, QString());
    m_Calls.last().dir = dir;
    if (m_Directories.isEmpty()) {
        ++m_Unanswered;
        return QString();
    }
    return m_Directories.dequeue();
}

QColor CScriptedPrompter::color(QWidget*, const QColor&, const QString& title, bool)
{
    record(Kind::Color, Icon::NoIcon, title, QString());
    if (m_Colors.isEmpty()) {
        ++m_Unanswered;
        // An invalid colour is also what Qt's own colour dialog returns on cancel.
        return QColor();
    }
    return m_Colors.dequeue();
}

QFont CScriptedPrompter::font(QWidget*, const QFont& initial, const QString& title, bool* ok)
{
    record(Kind::Font, Icon::NoIcon, title, QString());
    if (m_Fonts.isEmpty()) {
        ++m_Unanswered;
        if (ok)
            *ok = false;
        return initial;
    }
    const FontAnswer answer = m_Fonts.dequeue();
    if (ok)
        *ok = answer.ok;
    return answer.font;
}

bool CScriptedPrompter::printDialog(QWidget* parent, QPrinter& printer)
{
    record(Kind::Print, Icon::NoIcon, QStringLiteral("Print"), QString());
    m_Calls.last().parent = parent;
    if (m_Printers.isEmpty()) {
        ++m_Unanswered;
        return false;
    }
    const PrinterAnswer answer = m_Printers.dequeue();
    // Must come before the path check: this answer has an empty path too and would otherwise count
    // as cancelled.
    if (answer.m_WithoutTarget)
        return true;
    if (answer.m_Path.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer.m_Path);
    if (answer.m_SetsRange) {
        // From 0 to 0 selects all pages; 2 to 5 selects a page range with those bounds.
        printer.setPrintRange(answer.m_From == 0 && answer.m_To == 0 ? QPrinter::AllPages : QPrinter::PageRange);
        printer.setFromTo(answer.m_From, answer.m_To);
    }
    return true;
}

bool CScriptedPrompter::printerSetup(QWidget* parent, QPrinter& printer)
{
    record(Kind::PrinterSetup, Icon::NoIcon, QStringLiteral("Printer Setup"), QString());
    m_Calls.last().parent = parent;
    if (m_PrinterSetups.isEmpty()) {
        ++m_Unanswered;
        return false;
    }
    // An empty function is a queued cancel: it is used up and returns false, but does not count as
    // unanswered.
    const std::function<void(QPrinter&)> change = m_PrinterSetups.dequeue();
    if (!change)
        return false;
    change(printer);
    return true;
}
