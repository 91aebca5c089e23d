/*
 * Measures whether the texts of the small dialogs fit their places, mostly with paths of about 200
 * characters. A test fills a form, then textProblems() walks its widgets and returns one line for
 * each text that is cut, each widget that overlaps a sibling and each that reaches out of its
 * parent; an empty list is a pass, and otherwise the lines become the failure message. Names too
 * long for a label must appear there with "…" and stand whole in the tooltip. The tests of the
 * move dialog and of the file dialog's columns also show a window, because rows and column widths
 * can only be measured there.
 */
#include "testsupport/TestSupport.h"

#include <functional>
#include <memory>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTreeView>

#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/frmCopyFrom.h"
#include "filecommands/frmCopyReplace.h"
#include "filecommands/frmPromptSave.h"
#include "filecommands/frmRename.h"
#include "filecommands/frmSaveReplace.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/PlainHost.h"

namespace {

// A main window and nothing else: the dialogs centre on it.
// A folder path of 200 characters, made of words as a user names folders.
QString longPath()
{
    QString path;
    // Each turn adds 24 characters, so nine turns give 216. The cut to 200 keeps eight whole
    // pieces and "/Summer " with its blank at the end.
    while (path.size() < 200)
        path += QStringLiteral("/Summer Trip 2024_copies");
    return path.left(200);
}

// A doubled "&&" is shown as one "&", a single "&" only marks the shortcut key and is not drawn.
// The pairs are parked as \x01 while the single ones are removed: "Save && &Close" becomes "Save &
// Close".
QString withoutMnemonic(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(
        QLatin1Char('\x01'), QLatin1Char('&'));
}

// Names a widget in a problem line: a QLabel called lblFolder gives lblFolder "QLabel".
QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 \"%2\"").arg(widget->objectName(), widget->metaObject()->className());
}

// Whether a label shows its whole text inside its place: one line no wider
// than the label (each line of several, all of them as high as it is), or
// word-wrapped lines no higher than the label with no word wider than it.
QString labelProblem(const QLabel* label)
{
    const QString text = label->text();
    // Rich text is left out because the width of its markup says nothing about the width of what
    // is drawn. Only labels set to that format are skipped.
    if (text.isEmpty() || label->textFormat() == Qt::RichText)
        return QString();
    const QFontMetrics metrics(label->font());
    // The label without its frame and contents margins, which is the room the text has.
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
        // Wrapping breaks lines at blanks but does not help a single word wider than the label, so
        // the words are measured one by one before the height is looked at.
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > room.width())
                return QStringLiteral("word \"%1\" is wider than the label (%2 > %3)")
                    .arg(word)
                    .arg(metrics.horizontalAdvance(word))
                    .arg(room.width());
        }
        // heightForWidth() takes the full width of the label and answers with its full height, so
        // the result is compared with height() and not with the inner room.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            return QStringLiteral("its lines need %1 pixels of %2").arg(needed).arg(label->height());
        return QString();
    }
    // Without word wrap a line ends only at a newline, and each one must fit by itself.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > room.width())
            return QStringLiteral("\"%1\" is wider than the label (%2 > %3)")
                .arg(line)
                .arg(metrics.horizontalAdvance(line))
                .arg(room.width());
    }
    if (lines.size() * metrics.height() > room.height() + metrics.leading() + 1)
        return QStringLiteral("%1 lines are higher than the label").arg(lines.size());
    return QString();
}

// Whether a button's text fits beside its indicator or within its margins.
QString buttonProblem(QAbstractButton* button)
{
    // Measured without the shortcut marks, as they take no room on the button.
    const QString text = withoutMnemonic(button->text());
    if (text.isEmpty())
        return QString();
    const QFontMetrics metrics(button->font());
    const int advance = metrics.horizontalAdvance(text);
    QStyleOptionButton option;
    option.initFrom(button);
    // The style gets the text with its marks, the way the button itself would hand it over.
    option.text = button->text();
    // A style may keep a border free around an auto-default button, which leaves less room for the
    // text, so the option has to carry this feature.
    if (auto* push = qobject_cast<QPushButton*>(button); push != nullptr && push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    // The style decides how much room remains: beside the round or square indicator for radio
    // buttons and check boxes, within the frame for other buttons.
    int room = 0;
    if (qobject_cast<QRadioButton*>(button) != nullptr)
        room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    else if (qobject_cast<QCheckBox*>(button) != nullptr)
        room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    else
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    return advance > room ? QStringLiteral("\"%1\" needs %2 pixels of %3").arg(text).arg(advance).arg(room)
                          : QString();
}

// Every text of the form cut or lying over another widget, one line each.
// The file dialog inside a form lays itself out; its columns are checked
// on their own.
void collectProblems(QWidget* form, QWidget* widget, QStringList& problems)
{
    // The type picks the check for the widget's own text; a widget of another type goes straight
    // on to its children.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString problem = labelProblem(label);
        if (!problem.isEmpty())
            problems << describe(label) + QStringLiteral(": ") + problem;
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const QString problem = buttonProblem(button);
        if (!problem.isEmpty())
            problems << describe(button) + QStringLiteral(": ") + problem;
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        const int advance = QFontMetrics(group->font()).horizontalAdvance(group->title());
        if (advance > group->width())
            problems << describe(group) + QStringLiteral(": its title is wider than the box");
    }
    // Stops before the children: where a layout places them, neither their texts nor their
    // positions are looked at.
    if (qobject_cast<QFileDialog*>(widget) != nullptr || widget->layout() != nullptr)
        return;
    QList<QWidget*> shown;
    // Direct children only, because geometry() is relative to the parent and can be compared
    // between siblings alone. Deeper levels are reached by the recursion below.
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // isVisibleTo() tells whether the child would be visible once the form is shown.
        // isVisible() would be false throughout in the tests that never show their form.
        if (!child->isWindow() && child->isVisibleTo(form))
            shown << child;
    }
    for (int i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 reports a pair once and never compares a widget with itself. Widgets
        // that merely touch are fine: one at x 0 with width 10 and one at x 10 do not intersect.
        for (int j = i + 1; j < shown.size(); ++j) {
            if (shown.at(i)->geometry().intersects(shown.at(j)->geometry()))
                problems << describe(shown.at(i)) + QStringLiteral(" overlaps ") + describe(shown.at(j));
        }
        // rect() and the child's geometry() are both in the coordinates of the parent, so they can
        // be compared directly.
        if (!widget->rect().contains(shown.at(i)->geometry()))
            problems << describe(shown.at(i)) + QStringLiteral(" reaches out of ") + describe(widget);
        collectProblems(form, shown.at(i), problems);
    }
}

QStringList textProblems(QWidget* form)
{
    QStringList problems;
    collectProblems(form, form, problems);
    return problems;
}

// Returns the path when the picture was saved and an empty string when it was not, so the caller
// can check the result. The format is JPEG whatever the path ends in.
QString writePicture(const QString& path, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    return picture.save(path, "JPEG") ? path : QString();
}

} // namespace

// The small fixed-layout forms with the longest names they meet: every text
// whole, or a name shortened in the middle with "…" and shown whole in the
// tooltip; no text cut by its place, no widget over another.
class TestFormText : public QObject
{
    Q_OBJECT

private slots:
    // Clears calls and answers left by the test before, so that lastCall() cannot refer to another
    // form.
    void init() { TestSupport::prompter().reset(); }

    void savePromptShowsItsTexts()
    {
        frmPromptSave prompt(nullptr, nullptr, true, frmPromptSave::TitleOnlyFlags());
        // Holds the form at the size it was built with, so that the texts are measured there and a
        // growing window cannot make room for them.
        prompt.setFixedSize(prompt.size());
        QVERIFY2(textProblems(&prompt).isEmpty(), qPrintable(textProblems(&prompt).join(QStringLiteral("; "))));
        QVERIFY(prompt.width() >= 447 && prompt.height() >= 129);
    }

    void replacePromptsFitLongNames_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::addColumn<bool>("placedByThisRun");
        QTest::newRow("copy") << false << false;
        QTest::newRow("move") << true << false;
        QTest::newRow("move, a file the run put there") << true << true;
    }

    void replacePromptsFitLongNames()
    {
        QFETCH(bool, moving);
        QFETCH(bool, placedByThisRun);
        // A folder and a file of 200 characters; the file's name without a
        // blank, so that no line break can help it.
        const QString path = longPath();
        // mid(1) drops the leading slash, which leaves 199 characters. The folder gets blanks for
        // its slashes and so can be wrapped, while the name below loses its blanks.
        const QString folder = path.mid(1).replace(QLatin1Char('/'), QLatin1Char(' '));
        const QString name = path.mid(1).replace(QLatin1Char(' '), QLatin1Char('_'));
        frmCopyReplace prompt(nullptr, nullptr, true);
        prompt.setFixedSize(prompt.size());
        // Called after the size is fixed, so the long names have to fit the form as it was made.
        prompt.setProperties(folder, name, QStringLiteral("jpg"), true, placedByThisRun, moving);
        QVERIFY2(textProblems(&prompt).isEmpty(), qPrintable(textProblems(&prompt).join(QStringLiteral("; "))));
        // The names shortened in the middle, whole in the tooltips and in
        // the question the prompter is given.
        QVERIFY(prompt.lblDestination->text().contains(QChar(0x2026)));
        // The tooltip is the complete sentence and not just the folder, so it has to be set from
        // the text before shortening.
        QCOMPARE(prompt.lblDestination->toolTip(), QStringLiteral("Preparing copy to \"%1\"").arg(folder));
        QVERIFY(prompt.lblDescription->text().contains(QChar(0x2026)));
        QVERIFY(prompt.lblDescription->toolTip().contains(name));
        // For a file that the run itself put there the end of the question is not checked; for the
        // other two rows it must match copying or moving.
        QVERIFY(prompt.lblDescription->toolTip().endsWith(moving ? QStringLiteral("the one you are moving?")
                                                                  : QStringLiteral("the one you are copying?"))
                || placedByThisRun);
        // The question goes to the scripted prompter, which has no answer queued, and the result
        // is then 0. This has to run before lastCall() is read below.
        QVERIFY(prompt.exec() == 0);
        QVERIFY(TestSupport::prompter().lastCall().text.contains(name));
        QVERIFY(TestSupport::prompter().lastCall().text.contains(folder));

        frmSaveReplace save(nullptr, nullptr, true);
        save.setFixedSize(save.size());
        // A folder of 200 characters without a blank: shortened, whole in the
        // tooltip.
        const QString folderPath = QString(path).replace(QLatin1Char(' '), QLatin1Char('_'));
        // The name is 200 + 13 = 213 characters long. Blanks were replaced in the folder so that
        // word wrap finds no place to break it.
        save.setFileName(folderPath + QStringLiteral("/IMG_0042.jpg"));
        QVERIFY2(textProblems(&save).isEmpty(), qPrintable(textProblems(&save).join(QStringLiteral("; "))));
        QVERIFY(save.textLabel6->text().contains(QChar(0x2026)));
        QVERIFY(save.textLabel6->toolTip().contains(folderPath));
    }

    // A short name keeps the form as the form gives it, with no tooltip.
    void shortNamesKeepTheForm()
    {
        frmCopyReplace prompt(nullptr, nullptr, true);
        prompt.setFixedSize(prompt.size());
        // Remembered before the names are set, to be compared with the size afterwards.
        const QSize made = prompt.size();
        prompt.setProperties(QStringLiteral("Pics"), QStringLiteral("photo"), QStringLiteral("jpg"), true);
        QVERIFY2(textProblems(&prompt).isEmpty(), qPrintable(textProblems(&prompt).join(QStringLiteral("; "))));
        QCOMPARE(prompt.size(), made);
        QCOMPARE(prompt.lblDestination->text(), QStringLiteral("Preparing copy to \"Pics\""));
        // A tooltip would only repeat what the label already shows whole.
        QVERIFY(prompt.lblDestination->toolTip().isEmpty());
    }

    void renameDialogFitsALongFolder()
    {
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        // Fills the sandbox path up to 200 characters in total: with 30 characters in the sandbox
        // path, 170 of the long path follow.
        const QString folder = sandbox.path() + longPath().left(200 - sandbox.path().size());
        // The path contains several levels of folders, so mkpath() is needed where mkdir() would
        // make only the last.
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("A rather long name of a picture taken on the beach at sunset.jpeg");
        const QString file = writePicture(folder + QLatin1Char('/') + name, 64, 48);
        QVERIFY(!file.isEmpty());
        frmRename dialog(nullptr, nullptr, true);
        dialog.setFixedSize(dialog.size());
        dialog.ShowFile(file);
        QVERIFY2(textProblems(&dialog).isEmpty(), qPrintable(textProblems(&dialog).join(QStringLiteral("; "))));
        // Folder and file name are compared whole here, so what ShowFile() shortens for the labels
        // must not be lost from the tooltips.
        QCOMPARE(dialog.lblFolder->toolTip(), QFileInfo(file).absolutePath());
        QCOMPARE(dialog.lblOldFile->toolTip(), name);
        QVERIFY(dialog.lblFolder->text().contains(QChar(0x2026)));
        // The field for the new name starts without the last extension: ".jpeg" is left off, the
        // rest of the name stays.
        QCOMPARE(dialog.txtNewFile->text(), QFileInfo(name).completeBaseName());
    }

    // The move dialog: the paths in its list shortened, both choices in 12
    // points, and the file dialog beside them tall enough for several rows.
    void moveDialogFitsLongPaths_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("one file") << 1;
        QTest::newRow("a batch of twelve") << 12;
    }

    void moveDialogFitsLongPaths()
    {
        QFETCH(int, files);
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        // These four folders are the rows that the file dialog's list is checked with further
        // down.
        for (const char* sub : {"one", "two", "three", "four"})
            QVERIFY(QDir(sandbox.path()).mkdir(QString::fromLatin1(sub)));
        QStringList paths;
        // No such files are made on disk; the paths serve only as text for the list in the panel.
        for (int i = 0; i < files; ++i)
            paths << longPath() + QStringLiteral("/IMG_%1.jpg").arg(i);

        WindowHost host;
        host.m_MainWindow.setGeometry(0, 0, 1000, 800);
        CMainFrameImp imp(&host);
        // Declared before the dialog and so destroyed after it: the panel still exists while the
        // dialog made with it is taken down.
        frmCopyFrom panel;
        const std::unique_ptr<CFileSaveAsDlg> dialog =
            imp.MakeMoveDialog(panel, sandbox.path(), paths.join(QLatin1Char('\n')), &host.m_MainWindow);
        // The sizes of the views and the rows of the list can only be relied on once the window is
        // on screen.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QStringList problems = textProblems(dialog.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QCOMPARE(panel.rbMoveFrom->font().pointSize(), 12);
        QCOMPARE(panel.rbKeepPicture->font().pointSize(), 12);
        // The tooltip keeps the paths unshortened, one to a line, exactly as they were handed
        // over.
        QCOMPARE(panel.lblFileSelected->toolTip(), paths.join(QLatin1Char('\n')));

        // The folders' list shows more than one row.
        QAbstractItemView* list = dialog->fileDialog()->findChild<QTreeView*>(QStringLiteral("treeView"));
        // QFileDialog has a tree for its detail mode and a list for its list mode and shows one of
        // them at a time, so the visible one is taken.
        if (list == nullptr || !list->isVisible())
            list = dialog->fileDialog()->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list != nullptr && list->isVisible());
        // The file system model reads folders in the background, so the rows arrive some time
        // after the window is shown.
        QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) >= 4);
        const int row = list->visualRect(list->model()->index(0, 0, list->rootIndex())).height();
        QVERIFY(row > 0);
        // At least three rows must fit: with rows of 20 pixels the viewport has to be 60 high.
        QVERIFY2(list->viewport()->height() >= 3 * row,
                 qPrintable(QStringLiteral("%1 of %2").arg(list->viewport()->height()).arg(row)));
    }

    // The file dialog's detail columns are as wide as their entries.
    void fileDialogColumnsFitTheirEntries()
    {
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        QFile big(sandbox.filePath(QStringLiteral("Big picture.jpg")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 199999 bytes are about 195.3 KiB, which gives the size column a text of several digits.
        QVERIFY(big.write(QByteArray(199999, 'x')) == 199999);
        // Closed before the dialog is made, so that the full size is on disk when the folder is
        // read.
        big.close();
        QVERIFY(!writePicture(sandbox.filePath(QStringLiteral("small.png")), 8, 8).isEmpty());

        CFileSaveAsDlg dialog(sandbox.path(), QString(), nullptr, nullptr, true);
        QFileDialog* files = dialog.fileDialog();
        // The columns measured below belong to the tree view, which is shown in detail mode only.
        files->setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* view = files->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view != nullptr);
        QAbstractItemModel* model = view->model();
        QTRY_VERIFY(model->rowCount(view->rootIndex()) >= 2);
        // A row can exist before its details are known, so the test also waits for the size text
        // of the first entry.
        QTRY_VERIFY(!model->index(0, 1, view->rootIndex()).data().toString().isEmpty());
        QCoreApplication::processEvents();
        const QFontMetrics metrics(view->font());
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            // Columns 1 and 2 are size and type in the file system model. The name in column 0 and
            // the date in column 3 are not measured.
            for (int column = 1; column <= 2; ++column) {
                const QString text = model->index(row, column, view->rootIndex()).data().toString();
                // The text must be narrower than its column, equal is not enough. The check is
                // retried for a while because the columns may be widened only after the entries
                // have come in.
                QTRY_VERIFY2(metrics.horizontalAdvance(text) < view->header()->sectionSize(column),
                             qPrintable(text));
            }
        }
    }
};

BREVADO_TEST_CLASS(TestFormText)

#include "tst_formtext.moc"
