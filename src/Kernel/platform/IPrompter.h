#ifndef BREVADO_KERNEL_PLATFORM_IPROMPTER_H
#define BREVADO_KERNEL_PLATFORM_IPROMPTER_H

#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

// Every modal message box, every file, folder, colour or font chooser and
// the print dialog the program shows go through the current prompter, so
// that tests can answer them from a script. Get it with Prompter(); the real
// one shows Qt dialogs.
class IPrompter
{
public:
    enum class Icon { NoIcon, Information, Question, Warning, Critical };

    virtual ~IPrompter() = default;

    // Shows a message box with the given button texts (left to right) and
    // answers the index of the button pressed; escapeButton is what closing
    // the box answers (-1 when closing is not offered).
    virtual int message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                        const QStringList& buttons, int defaultButton, int escapeButton) = 0;

    // The same box with a check box labelled checkBoxText below the text,
    // shown unchecked; checked receives its state when the box closes. A
    // prompter without one shows the plain box and answers unchecked.
    virtual int messageWithCheckBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                                    const QStringList& buttons, int defaultButton, int escapeButton,
                                    const QString& checkBoxText, bool* checked);

    // --- Forms of the program's own ---

    // What a form asks, told as the message box that stands for it where no
    // form can be shown: results holds the form's answer for each button.
    struct FormQuestion
    {
        Icon icon = Icon::NoIcon;
        QString title;
        QString text;
        QStringList buttons;
        QList<int> results;
        int defaultButton = 0;
        int escapeButton = -1;
        QString checkBoxText;
    };

    // Runs a modal form of the program's own and answers its result code.
    // The widget prompter shows the form itself (checked stays false: the
    // form keeps its own check box); a prompter without forms asks the
    // described box and answers the result of the button chosen, the escape
    // button's when none was.
    virtual int form(QDialog& dialog, const FormQuestion& question, bool* checked);

    // form() for a form without a check box, standing as the box titled like
    // it that asks text with buttons (left to right, each answering the
    // result at its place): the first is the default, the last what closing
    // the box answers.
    int askForm(QDialog& dialog, Icon icon, const QString& text, const QStringList& buttons,
                const QList<int>& results);

    // Each chooser answers an empty result (or an invalid colour, or false
    // through ok) when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) = 0;

    // What a save chooser offering a choice of formats is to do.
    struct SavePanelOptions
    {
        // The formats offered, in order; empty offers no choice.
        QStringList filters;
        // The file name proposed.
        QString startName;
        // The chooser's top-left corner on the screen; none lets the toolkit
        // place it.
        std::optional<QPoint> corner;
        // Blocks only the parent's window instead of the whole program.
        bool windowModal = false;
        // False when the caller itself asks before a file is replaced.
        bool confirmOverwrite = true;
    };

    // The save chooser with a choice of formats. Answers the full path, or
    // empty when the user cancels; on a save, chosenFilter receives the
    // position in options.filters of the format shown as chosen (-1 when none
    // was offered).
    virtual QString savePanel(QWidget* parent, const QString& caption, const SavePanelOptions& options,
                              int* chosenFilter) = 0;

    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    virtual QColor color(QWidget* parent, const QColor& initial, const QString& title, bool withAlpha) = 0;
    virtual QFont font(QWidget* parent, const QFont& initial, const QString& title, bool* ok) = 0;

    // The print dialog, asked before anything is printed: the user picks a
    // printer queue, or a PDF file when there is none, and its settings go
    // into printer. False when the user cancels.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;

    // The plain message boxes with one OK button.
    void information(QWidget* parent, const QString& title, const QString& text);
    void warning(QWidget* parent, const QString& title, const QString& text);
    void critical(QWidget* parent, const QString& title, const QString& text);

    // The printer's set-up, asked before a print starts: the user picks a
    // printer queue (or a PDF file), the paper and its orientation, and they
    // go into printer. False, with printer as it was, when the user cancels.
    virtual bool printerSetup(QWidget* parent, QPrinter& printer) = 0;
};

// The prompter in use; the widget prompter until SetPrompter installs another.
IPrompter& Prompter();

// Installs a prompter (not owned) and answers the previous one; null puts the
// widget prompter back.
IPrompter* SetPrompter(IPrompter* prompter);

#endif
