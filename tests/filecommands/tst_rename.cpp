/*
 * Works the rename dialog without a user: the form as built, the names its Rename button accepts
 * or refuses, the Escape key and the scaling of a picture into the preview label. The modal tests
 * set up a ModalDialogDriver whose callback works the shown form, then call exec(), so the driver
 * has to exist before exec() blocks. Messages raised by the dialog are recorded by the shared
 * scripted prompter, where the tests read them back.
 */
#include "testsupport/TestSupport.h"

#include <functional>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include "filecommands/CPreviewPicture.h"
#include "filecommands/frmRename.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/ModalDialogDriver.h"

namespace {

// Compared as a whole, so the 19 blanks before the characters count. A row's message being equal
// to this text also turns on the focus check in theNameIsChecked().
const QString IllegalNameText = QStringLiteral("A filename cannot contain any of the following characters:\n")
    + QString(19, QLatin1Char(' ')) + QStringLiteral("\\ / : * ? \" < > |");

} // namespace

// The rename dialog: its form, the checks of its Rename button and the
// preview fitted into its frame.
class TestRename : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so the calls counted in one
    // row do not include those of the row before.
    void init() { TestSupport::prompter().reset(); }

    void form()
    {
        frmRename dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmRename"));
        QCOMPARE(frmRename(nullptr, "named").objectName(), QStringLiteral("named"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a new name"));
        QCOMPARE(dialog.size(), QSize(490, 159));
        // A default QString is null as well as empty, so this holds only if the member was given
        // an empty string.
        QVERIFY(dialog.m_OldName.isEmpty() && !dialog.m_OldName.isNull());
        QVERIFY(dialog.btnRename->isDefault());
        QCOMPARE(dialog.btnRename->text(), QStringLiteral("&Rename"));
        QCOMPARE(dialog.btnCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(dialog.TextLabel6->text(), QStringLiteral("Folder:"));
        QCOMPARE(dialog.TextLabel7->text(), QStringLiteral("Old file name:"));
        QCOMPARE(dialog.TextLabel8->text(), QStringLiteral("New file name:"));
        QCOMPARE(dialog.picReview->parentWidget(), dialog.GroupBox2);
        QCOMPARE(dialog.picReview->geometry(), QRect(2, 2, 166, 136));
        QCOMPARE(dialog.picReview->alignment(), Qt::Alignment(Qt::AlignCenter));
        // The rows, their captions at 190 and their values from 300; no
        // caption is cut.
        for (const QLabel* caption : {dialog.TextLabel6, dialog.TextLabel7, dialog.TextLabel8})
            QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width(),
                     qPrintable(caption->text()));
        QCOMPARE(dialog.lblFolder->geometry().topLeft(), QPoint(300, 20));
        QCOMPARE(dialog.lblOldFile->geometry().topLeft(), QPoint(300, 50));
        QCOMPARE(dialog.txtNewFile->geometry().topLeft(), QPoint(300, 80));
        QCOMPARE(dialog.TextLabel8->geometry().topLeft(), QPoint(190, 80));
    }

    // Each name typed over the old base name "IMG_1", then Rename: accepted
    // (1), or refused with a box while the dialog stays open.
    void theNameIsChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Please enter a file name.";
        QTest::newRow("the old name") << "IMG_1" << "Please enter a different file name.";
        QTest::newRow("a path") << "a/b" << IllegalNameText;
        QTest::newRow("a colon") << "a:b" << IllegalNameText;
        // The comparison with the old name heeds letter case: "img_1" counts as different from
        // "IMG_1".
        QTest::newRow("other letter case") << "img_1" << "";
        // Blanks are not trimmed away before the check for an empty name, and they stay in the
        // field.
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("a dot in it") << "Beach.png" << "";
    }

    void theNameIsChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        frmRename dialog(nullptr, nullptr, true);
        dialog.txtNewFile->setText(QStringLiteral("IMG_1"));
        dialog.m_OldName = QStringLiteral("IMG_1");
        bool openAfterRename = false;
        bool focusBack = false;
        // Runs while exec() blocks, so what it sees goes into locals that are checked once exec()
        // has returned.
        ModalDialogDriver<frmRename> driver([&](frmRename* shown) {
            shown->txtNewFile->setText(typed);
            // Taking the focus off the field first means that focusBack can be true only if the
            // dialog moved it back.
            shown->btnRename->setFocus();
            shown->btnRename->click();
            openAfterRename = shown->isVisible() && shown->result() == 0;
            focusBack = shown->txtNewFile->hasFocus();
            // A refused name leaves the dialog up; without this click exec() would not return.
            if (openAfterRename)
                shown->btnCancel->click();
        });
        const int result = dialog.exec();
        QVERIFY(driver.seen());
        CScriptedPrompter& prompter = TestSupport::prompter();
        if (message.isEmpty()) {
            QCOMPARE(result, 1);
            QVERIFY(prompter.calls().isEmpty());
            QCOMPARE(dialog.txtNewFile->text(), typed);
            return;
        }
        QCOMPARE(result, 0);
        QVERIFY(openAfterRename);
        QCOMPARE(prompter.calls().size(), 1);
        QCOMPARE(prompter.lastCall().text, message);
        QCOMPARE(prompter.lastCall().buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(dialog.txtNewFile->text(), typed);
        // Only the refused characters put the focus back in the field.
        if (message == IllegalNameText)
            QVERIFY(focusBack);
    }

    void escapeCancels()
    {
        frmRename dialog(nullptr, nullptr, true);
        dialog.txtNewFile->setText(QStringLiteral("new"));
        ModalDialogDriver<frmRename> driver(
            [](frmRename* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(driver.seen());
    }

    // A picture of that size shown in the 166 x 136 preview.
    void thePreviewFitsTheFrame_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // The smaller of 166/width and 136/height scales both sides. For 50 x 40 that is 3.32,
        // giving 166 x 132.8, expected as 133 and so rounded, not cut. For 136 x 400 it is 0.34,
        // giving 46.24 x 136, expected as 46.
        QTest::newRow("the frame's size") << QSize(166, 136) << QSize(166, 136);
        QTest::newRow("wide") << QSize(332, 136) << QSize(166, 68);
        QTest::newRow("small, grown") << QSize(50, 40) << QSize(166, 133);
        QTest::newRow("as high as the frame") << QSize(83, 136) << QSize(83, 136);
        QTest::newRow("tall") << QSize(136, 400) << QSize(46, 136);
    }

    void thePreviewFitsTheFrame()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        for (const char* format : {"png", "jpg"}) {
            const QString path = dir.filePath(QStringLiteral("p.") + QLatin1String(format));
            QImage image(picture, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QVERIFY(image.save(path, format));
            // A new dialog for each format, so that the pixmap of the first cannot pass for that
            // of the second.
            frmRename dialog;
            dialog.DrawPixmap(dialog.picReview, CPreviewPicture(path));
            QCOMPARE(dialog.picReview->pixmap().size(), shown);
        }
    }

    void anUnreadablePictureLeavesThePreviewEmpty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.jpg"));
        QVERIFY(TestSupport::writeFile(path, "not a picture"));
        frmRename dialog;
        dialog.DrawPixmap(dialog.picReview, CPreviewPicture(path));
        QVERIFY(dialog.picReview->pixmap().isNull());
        QVERIFY(dialog.picReview->text().isEmpty());
    }
};

BREVADO_TEST_CLASS(TestRename)

#include "tst_rename.moc"
