/*
 * Exercises the main window's file operations on real pictures written under the fixture's
 * temporary folder. Where a dialog is to be answered, the answer is queued on the shared scripted
 * prompter first, because the service call returns only once its dialog is finished. The checks
 * then compare the files on disk, the values handed back to the caller, and the prompts recorded
 * or the page contents in the book. The trash test needs no dialog and redirects the trash through
 * the environment instead.
 */
#include "MainWindowFixture.h"

#include "testsupport/FileDialogAnswers.h"
#include "testsupport/Files.h"

#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>

#include "filecommands/CFileSaveAsDlg.h"
#include "filecommands/CMainFrameImp.h"
#include "filecommands/frmRename.h"
#include "flipview/CCustomFlipview.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

// The picture file services the page editors ask of the main window: moving
// a picture file into another folder, saving it under another name or
// format (through the save-as dialog), and renaming it.
class TestFileServices : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }
    // Qt Test runs this pair around every test function and every data row, so no row sees files
    // or pages left by another.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // Three calls share newPath and choice. The first two must leave both untouched, otherwise the
    // values checked after the third would not prove that the successful move set them.
    void aMoveCopiesThenRemoves()
    {
        const QString source = m_Dir->filePath(QStringLiteral("a.jpg"));
        WritePicture(source);
        // Read before the move, since the source no longer exists when the contents are compared.
        const QByteArray bytes = TestSupport::readFile(source);
        const QString folder = m_Dir->filePath(QStringLiteral("dest"));
        QVERIFY(QDir().mkpath(folder));
        CScriptedPrompter& prompter = TestSupport::prompter();

        // Cancelled at the folder: the caller's values stay.
        QString newPath;
        // A value the successful move does not produce (it gives 1), so an untouched variable can
        // be told from a written one.
        int choice = -1;
        m_Frame->SelectedFileMoveTo(source, newPath, choice);
        QVERIFY(newPath.isEmpty());
        QCOMPARE(choice, -1);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Select a folder to move files into"));

        // Into its own folder: told, nothing moves.
        FileDialogAnswers::answerMove(prompter, m_Dir->path(), false);
        m_Frame->SelectedFileMoveTo(source, newPath, choice);
        // The folder prompt and this message share one title, so only the text shows that the
        // refusal was reported.
        QCOMPARE(prompter.lastCall().text, QStringLiteral("Cannot move file:") + source
                                               + QStringLiteral("\nThe source and destination filenames are the same."));
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Select a folder to move files into"));
        QVERIFY(newPath.isEmpty());
        QVERIFY(QFileInfo::exists(source));

        // Moved, the item to follow it.
        FileDialogAnswers::answerMove(prompter, folder, true);
        m_Frame->SelectedFileMoveTo(source, newPath, choice);
        // Only the folder changes: a.jpg keeps its name under dest.
        QCOMPARE(newPath, folder + QStringLiteral("/a.jpg"));
        QCOMPARE(choice, 1);
        QVERIFY(!QFileInfo::exists(source));
        QCOMPARE(TestSupport::readFile(newPath), bytes);
    }

    void saveAsAsksTheSaveAsDialog()
    {
        const QString source = m_Dir->filePath(QStringLiteral("a.jpg"));
        WritePicture(source);
        CScriptedPrompter& prompter = TestSupport::prompter();
        const QString converted = m_Dir->filePath(QStringLiteral("c.png"));
        const QString png = QStringLiteral("PNG {Portable Network Graphics}(*.png)");
        FileDialogAnswers::answerSaveAs(prompter, {converted, png, 0, 0});
        m_Frame->SelectedFileSaveAs(source);
        QCOMPARE(prompter.lastCall().title, QStringLiteral("Save file as"));
        // The format is detected from the file's contents, so a JPEG merely copied to c.png would
        // be reported as jpeg and fail here.
        QCOMPARE(QImageReader::imageFormat(converted), QByteArray("png"));
        QCOMPARE(QImage(converted).size(), QSize(64, 48));
        QCOMPARE(prompter.unansweredCount(), 0);
    }

    // Folder > Save As > Left (Right) Page starts on that face page's file.
    void saveAsStartsOnTheFacePagesFile_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("left page") << true;
        QTest::newRow("right page") << false;
    }

    void saveAsStartsOnTheFacePagesFile()
    {
        QFETCH(bool, left);
        QVERIFY(m_Frame->OpenAlbum(PictureFolder()));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->m_pFlipView->ResetToPage(3);
        SettleFacePages();
        CPageWidget* face = left ? m_Frame->m_pFlipView->LeftFacePageWidget()
                                 : m_Frame->m_pFlipView->RightFacePageWidget();
        QVERIFY(face != nullptr);
        const QString file = UrlOf(face->Content());
        QVERIFY(!file.isEmpty());
        QString shown;
        // Runs while the save-as dialog is open. The static_cast is unchecked and relies on the
        // handler being registered for CFileSaveAsDlg alone. The proposed path is put together
        // from the dialog's starting directory and its object name, which has to be the bare file
        // name, such as a.jpg. Rejecting ends the dialog without choosing a target.
        TestSupport::prompter().answerForm("CFileSaveAsDlg", [&shown](QDialog& dialog) {
            shown = static_cast<CFileSaveAsDlg&>(dialog).fileDialog()->directory().absolutePath() + QLatin1Char('/')
                    + dialog.objectName();
            dialog.reject();
            return dialog.result();
        });
        if (left)
            m_Frame->slotLeftPageSaveAs();
        else
            m_Frame->slotRightPageSaveAs();
        // If no dialog opened, shown would still be empty and differ from file, which was checked
        // to be non-empty.
        QCOMPARE(shown, file);
    }

    void aRenameRelinksTheFacePageOfItsFile_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("from the right page's editor") << false;
        QTest::newRow("from the left page's editor") << true;
    }

    void aRenameRelinksTheFacePageOfItsFile()
    {
        QFETCH(bool, left);
        const QString folder = PictureFolder();
        QVERIFY(m_Frame->OpenAlbum(folder));
        QCoreApplication::processEvents();
        m_Frame->m_JustOpened = 0;
        m_Frame->m_pFlipView->ResetToPage(3);
        SettleFacePages();
        // This pointer is kept across the rename, so the last comparison requires the same content
        // object to carry the new path, not a replacement for it.
        IContent* right = m_Frame->m_pFlipView->RightFacePageWidget()->Content();
        const QString file = folder + QStringLiteral("/b.jpg");
        QCOMPARE(UrlOf(right), file);

        // The right page shows the file: a rename asked from either page's
        // editor relinks it, as it relinks every page of the file.
        const QString renamed = folder + QStringLiteral("/c.jpg");
        // Only the base name is typed. The expected result is c.jpg, so the rename has to keep the
        // extension of b.jpg.
        TestSupport::prompter().answerShownForm<frmRename>([](frmRename& dialog) {
            dialog.txtNewFile->setText(QStringLiteral("c"));
            dialog.btnRename->click();
        });
        QString newPath;
        m_Frame->SelectedFileRename(file, newPath, left);
        // A leftover answer would mean the rename dialog was never shown.
        QVERIFY(!TestSupport::prompter().hasPendingAnswers());
        QCOMPARE(newPath, renamed);
        QVERIFY(QFileInfo::exists(renamed));
        QCOMPARE(UrlOf(right), renamed);
    }

    void theTrashKeepsWhereAFileCameFrom()
    {
        const QString data = m_Dir->filePath(QStringLiteral("data"));
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        // Sends the trash to data/Trash inside the test folder, away from the user's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // Both files have the same name in different folders, which forces a clash in the trash,
        // and the space in it shows whether the recorded path is encoded.
        const QString first = m_Dir->filePath(QStringLiteral("x/n a.jpg"));
        const QString second = m_Dir->filePath(QStringLiteral("y/n a.jpg"));
        QVERIFY(TestSupport::writeFile(first, "1"));
        QVERIFY(TestSupport::writeFile(second, "2"));
        QVERIFY(m_Frame->MoveFileToTrash(first));
        QVERIFY(CMainFrameImp::MoveToTrash(second));
        // The first file has already gone to the trash, so asking again must report failure.
        QVERIFY(!CMainFrameImp::MoveToTrash(first));
        qputenv("XDG_DATA_HOME", saved);
        QCOMPARE(TestSupport::readFile(data + QStringLiteral("/Trash/files/n a.jpg")), QByteArray("1"));
        // The clash is settled by a number before the extension: n a.jpg becomes n a2.jpg, and the
        // first file keeps its contents.
        QCOMPARE(TestSupport::readFile(data + QStringLiteral("/Trash/files/n a2.jpg")), QByteArray("2"));
        const QByteArray info = TestSupport::readFile(data + QStringLiteral("/Trash/info/n a2.jpg.trashinfo"));
        // The record must hold the original path, not the trash name. Slashes are exempt from the
        // encoding, so the path ends in y/n%20a.jpg, and the newline makes sure that nothing
        // follows it.
        QVERIFY2(info.contains("Path=" + QUrl::toPercentEncoding(second, "/") + "\n"), info.constData());
    }
};

BREVADO_TEST_CLASS(TestFileServices)

#include "tst_fileservices.moc"
