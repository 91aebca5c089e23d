/*
 * Checks four small dialogs of the program with Qt Test: choosing a file name to turn to, the
 * page-flipping control, the automatic-flipping options and the about box with its splash form.
 * Tests drive the real widgets by clicks, slider actions or direct calls, then compare widget
 * texts, public members and the dialog's result. Where a test has a twin ending in _data, Qt Test
 * runs it once per row, with init and cleanup around each run. Some state outlives a single test
 * and has to be reset there: the scripted prompter that records messages, the settings file, the
 * global default attribute set and a property list in the working folder.
 */
#include <memory>

#include <QDir>
#include <QGroupBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include "Kernel/ConfigFile.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacAutoFlip.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/Files.h"
#include "testsupport/TestSupport.h"
#include "tools/frmAbout.h"
#include "tools/frmAutoFlippingOption.h"
#include "tools/frmFlipToFile.h"
#include "tools/frmFlippingControl.h"
#include "tools/frmSplash.h"

namespace {

// Gives the texts in row order, so a comparison checks the order of the list as well as its
// contents.
QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Whether the button shows the picture.
bool Shows(const QToolButton* button, const QPixmap& picture)
{
    // The null check matters: without it a picture that failed to load would equal the empty image
    // of a button without an icon. Both sides become QImage because QPixmap has no comparison of
    // its contents, and the icon is asked for the picture's own size so that scaling cannot alter
    // pixels.
    return !picture.isNull() && button->icon().pixmap(picture.size()).toImage() == picture.toImage();
}

} // namespace

// The file-name dialog's list and what it accepts; the commands that run the
// flip-to dialogs are tested with the main window.
class TstFlipToDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The prompter is shared by all tests and keeps its calls, while
    // onlyAWholeListedNameIsAccepted counts them from zero.
    void init() { TestSupport::prompter().reset(); }

    void typingNarrowsTheFileList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // Matching ignores case: "tr" finds "Trip/tree.jpg", and below "/b" finds "/B/x.jpg".
        QTest::newRow("a folder's beginning") << QStringLiteral("tr") << QStringList{QStringLiteral("Trip/tree.jpg")};
        QTest::newRow("another case") << QStringLiteral("IMG") << QStringList{QStringLiteral("img1.jpg")};
        QTest::newRow("a path outside the folder") << QStringLiteral("/b")
                                                   << QStringList{QStringLiteral("/B/x.jpg")};
        // An emptied field brings the full list back instead of an empty one.
        QTest::newRow("nothing") << QString() << Names();
        QTest::newRow("no name") << QStringLiteral("q") << QStringList();
    }

    void typingNarrowsTheFileList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        frmFlipToFile dialog(nullptr, nullptr, true);
        QCOMPARE(dialog.size(), QSize(333, 329));
        dialog.SetFileNames(Names());
        QCOMPARE(ListTexts(dialog.lstFileList), Names());
        dialog.show();
        dialog.txtFileName->setFocus();
        // QLineEdit reports a change only when the text differs. The field starts empty, so
        // without this first "x" the row that types nothing would trigger no narrowing at all.
        dialog.txtFileName->setText(QStringLiteral("x"));
        dialog.txtFileName->setText(typed);
        QCOMPARE(ListTexts(dialog.lstFileList), offered);
        // Narrowing must leave no item current, since a current item fills the field (see the next
        // test) and would overwrite what the user is typing.
        QCOMPARE(dialog.lstFileList->currentItem(), nullptr);
        QCOMPARE(dialog.txtFileName->text(), typed);
    }

    void aChoiceInTheListFillsTheFieldWithoutNarrowing()
    {
        frmFlipToFile dialog(nullptr, nullptr, true);
        dialog.SetFileNames(Names());
        dialog.show();
        dialog.lstFileList->setFocus();
        // Row 1 is "Trip/tree.jpg". Writing it into the field changes the text just as typing
        // would, yet the list must keep all three names.
        dialog.lstFileList->setCurrentRow(1);
        QCOMPARE(dialog.txtFileName->text(), QStringLiteral("Trip/tree.jpg"));
        QCOMPARE(ListTexts(dialog.lstFileList), Names());
        // A double click takes the item and turns there.
        QListWidgetItem* last = dialog.lstFileList->item(2);
        // Emitting the signal by hand does not move the selection as the press of a real double
        // click would, so the item is made current first.
        dialog.lstFileList->setCurrentItem(last);
        emit dialog.lstFileList->itemDoubleClicked(last);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.txtFileName->text(), QStringLiteral("/B/x.jpg"));
    }

    void onlyAWholeListedNameIsAccepted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a listed name") << QStringLiteral("Trip/tree.jpg") << true;
        // Acceptance is stricter than narrowing: "IMG" typed in any case still narrows to
        // "img1.jpg", but only the exact spelling is taken by the button.
        QTest::newRow("another case") << QStringLiteral("IMG1.JPG") << false;
        QTest::newRow("a beginning") << QStringLiteral("img") << false;
        QTest::newRow("nothing") << QString() << false;
    }

    void onlyAWholeListedNameIsAccepted()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        frmFlipToFile dialog(nullptr, nullptr, true);
        dialog.SetFileNames(Names());
        dialog.show();
        dialog.txtFileName->setText(typed);
        dialog.btnFlipTo->click();
        // A new dialog's result is already Rejected, so a refused name shows as a result that did
        // not change.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        const QList<CScriptedPrompter::Call>& calls = TestSupport::prompter().calls();
        // This comparison leaves the test when it fails, so calls.first() below is not reached
        // with an empty list.
        QCOMPARE(calls.size(), accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(calls.first().title, QStringLiteral("Information"));
            QCOMPARE(calls.first().text, QStringLiteral("The filename you have typed is not in the current opened "
                                                        "album.\nType another filename or select one from list"));
            QCOMPARE(dialog.txtFileName->text(), typed);
        }
    }

private:
    static QStringList Names()
    {
        // The order counts: aChoiceInTheListFillsTheFieldWithoutNarrowing picks rows 1 and 2 by
        // index. The capitals in the last two names are what the tests of letter case rely on.
        return {QStringLiteral("img1.jpg"), QStringLiteral("Trip/tree.jpg"), QStringLiteral("/B/x.jpg")};
    }
};

// The flipping control without a book: its moves, its number and its
// pictures. Turning a real book is tested with the main window.
class TstFlippingControl : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each run, and so each data row, gets a new control; page, range and pictures cannot
        // carry over from the run before.
        m_Control = std::make_unique<frmFlippingControl>(nullptr, nullptr, true);
        // As the command sets it up for page 0 of a book of 40 pages.
        m_Control->sclbarControl->setMaximum(39);
        m_Control->sclbarControl->setValue(0);
        // Pages count from 0, so 40 pages give a bar maximum of 39. Setting the bar to the value
        // it already has emits no signal, so the page and its label are set directly as well.
        m_Control->m_CurrentPage = 0;
        m_Control->lblPageNum->setText(QStringLiteral("0"));
        // Comes last, once the page and the bar's range stand. The tests below expect
        // m_ButtonState 0 on the first page, 2 on the last and 1 anywhere between.
        m_Control->SetToolButtons();
    }

    void cleanup() { m_Control.reset(); }

    void theFormAndTheFirstPage()
    {
        // 200 wide, or more where a window frame's title bar with its icon
        // and buttons would cut the title; every widget within.
        QCOMPARE(m_Control->height(), 70);
        // Measured in bold because a window frame may draw its title that way, and bold letters
        // usually run wider.
        QFont titleFont = m_Control->font();
        titleFont.setBold(true);
        QVERIFY(m_Control->width() >= 200);
        QVERIFY(m_Control->width() >= QFontMetrics(titleFont).horizontalAdvance(m_Control->windowTitle()) + 120);
        // Only direct children are compared: geometry() is relative to the parent, so a nested
        // widget's rectangle would be in other coordinates than the control's rect().
        for (const QWidget* child : m_Control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(m_Control->rect().contains(child->geometry()), qPrintable(child->objectName()));
        QCOMPARE(m_Control->windowTitle(), QStringLiteral("Flipping Control"));
        // A step of 2 pages is one spread and a page step of 6 is three; the expected pages in
        // movesStepAndStopAtTheEnds_data follow from these two numbers.
        QCOMPARE(m_Control->sclbarControl->singleStep(), 2);
        QCOMPARE(m_Control->sclbarControl->pageStep(), 6);
        QVERIFY(m_Control->btnClose->isDefault());
        const frmFlippingControl::Pictures& p = m_Control->ButtonPictures();
        // The pictures whose names end in 2 are the grey ones. On page 0 nothing lies before the
        // book's start, so First and Previous carry them while Next and Last do not.
        QVERIFY(Shows(m_Control->btnFirst, p.first2) && Shows(m_Control->btnPrev, p.previous2));
        QVERIFY(Shows(m_Control->btnNext, p.next) && Shows(m_Control->btnLast, p.last));
        QCOMPARE(p.first.size(), QSize(17, 16));
        QCOMPARE(m_Control->m_ButtonState, 0);
        // Never disabled: the grey pictures only tell where the book is.
        QVERIFY(m_Control->btnFirst->isEnabled() && m_Control->btnPrev->isEnabled());
    }

    // A turn made by other means while the control is shown: the page on
    // view after it, and the book's page count then.
    void followsTurnsMadeOtherwise_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("buttons");
        // Pages 1 and 2 lie on one spread, so a view that reports page 1 leaves the control on its
        // page 2. In the other rows the reported page is on another spread and the control takes
        // it over.
        QTest::newRow("its own page's spread") << 2 << 1 << 40 << 2 << 1;
        QTest::newRow("another spread") << 0 << 5 << 40 << 5 << 1;
        QTest::newRow("the last page") << 4 << 39 << 40 << 39 << 2;
        QTest::newRow("back to the cover") << 9 << 0 << 40 << 0 << 0;
        // The book shrinks from 40 to 20 pages while the control stands on 39. The maximum drops
        // to 19, and page, bar and label have to follow; 19 is then the last page, hence state 2.
        QTest::newRow("pages gone") << 39 << 19 << 20 << 19 << 2;
    }

    void followsTurnsMadeOtherwise()
    {
        QFETCH(int, from);
        QFETCH(int, shown);
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(int, buttons);
        // Brings the control to the row's starting page first, so that FollowPage has a position
        // to keep or to leave.
        m_Control->ScrollBarOperation(from);
        m_Control->FollowPage(shown, count);
        QCOMPARE(m_Control->sclbarControl->maximum(), count - 1);
        QCOMPARE(m_Control->m_CurrentPage, page);
        QCOMPARE(m_Control->sclbarControl->value(), page);
        QCOMPARE(m_Control->lblPageNum->text(), QString::number(page));
        QCOMPARE(m_Control->m_ButtonState, buttons);
    }

    void movesStepAndStopAtTheEnds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("next, by spreads") << 0 << QStringLiteral("next") << QList<int>{2, 4, 6};
        // 3 - 2 = 1, then 1 - 2 would be -1 and stops at 0. The repeated 0 shows that a further
        // click at the end does nothing.
        QTest::newRow("previous, down to the cover") << 3 << QStringLiteral("previous") << QList<int>{1, 0, 0};
        // 36 + 2 = 38, then 40 is past the end and becomes 39. The last page is therefore reached
        // by a step of one.
        QTest::newRow("next, up to the last page") << 36 << QStringLiteral("next") << QList<int>{38, 39, 39};
        QTest::newRow("right arrow") << 5 << QStringLiteral("right arrow") << QList<int>{7, 9};
        QTest::newRow("left arrow, clamped") << 1 << QStringLiteral("left arrow") << QList<int>{0};
        QTest::newRow("trough right") << 5 << QStringLiteral("trough right") << QList<int>{11, 17};
        // 35 + 6 = 41 is held at 39, and in the next row 4 - 6 = -2 is held at 0.
        QTest::newRow("trough right, clamped") << 35 << QStringLiteral("trough right") << QList<int>{39};
        QTest::newRow("trough left, clamped") << 4 << QStringLiteral("trough left") << QList<int>{0};
        QTest::newRow("last") << 5 << QStringLiteral("last") << QList<int>{39};
        QTest::newRow("first") << 5 << QStringLiteral("first") << QList<int>{0};
    }

    void movesStepAndStopAtTheEnds()
    {
        QFETCH(int, from);
        QFETCH(QString, move);
        QFETCH(QList<int>, pages);
        m_Control->ScrollBarOperation(from);
        // triggerAction has the same effect as a click on the bar's arrows or trough, without
        // depending on where the current style draws them.
        QScrollBar* bar = m_Control->sclbarControl;
        for (const int page : pages) {
            if (move == QLatin1String("next"))
                m_Control->btnNext->click();
            else if (move == QLatin1String("previous"))
                m_Control->btnPrev->click();
            else if (move == QLatin1String("right arrow"))
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            else if (move == QLatin1String("left arrow"))
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            else if (move == QLatin1String("trough right"))
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            else if (move == QLatin1String("trough left"))
                bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            else if (move == QLatin1String("last"))
                m_Control->btnLast->click();
            else
                m_Control->btnFirst->click();
            // The page is held in three places, the member, the bar and the label. They are
            // compared after every single move, so a disagreement shows at the step that causes
            // it.
            QCOMPARE(m_Control->m_CurrentPage, page);
            QCOMPARE(bar->value(), page);
            QCOMPARE(m_Control->lblPageNum->text(), QString::number(page));
        }
    }

    void theLastPageGreysNextAndLast()
    {
        m_Control->btnLast->click();
        const frmFlippingControl::Pictures& p = m_Control->ButtonPictures();
        QCOMPARE(m_Control->m_ButtonState, 2);
        QVERIFY(Shows(m_Control->btnNext, p.next2) && Shows(m_Control->btnLast, p.last2));
        QVERIFY(Shows(m_Control->btnFirst, p.first) && Shows(m_Control->btnPrev, p.previous));
        // 39 - 2 = 37 lies between the ends, so the coloured pictures must come back.
        m_Control->btnPrev->click();
        QCOMPARE(m_Control->m_ButtonState, 1);
        QVERIFY(Shows(m_Control->btnNext, p.next) && Shows(m_Control->btnFirst, p.first));
    }

    void draggingMovesOnlyTheNumberUntilRelease()
    {
        m_Control->show();
        QScrollBar* bar = m_Control->sclbarControl;
        // Stands in for holding the slider with the mouse. While it is down, a new position is
        // only a preview: the label shows 20 but the book's page stays 0.
        bar->setSliderDown(true);
        bar->setSliderPosition(20);
        QCOMPARE(m_Control->lblPageNum->text(), QStringLiteral("20"));
        QCOMPARE(m_Control->m_CurrentPage, 0);
        // Letting go commits the position, which moves the page from 0 to 20 and the buttons to
        // the state between the ends.
        bar->setSliderDown(false);
        QCOMPARE(m_Control->m_CurrentPage, 20);
        QCOMPARE(m_Control->m_ButtonState, 1);
    }

    void closeOnlyHides()
    {
        m_Control->show();
        // The control survives its closing and can be shown again; the result is Accepted although
        // nothing was chosen.
        m_Control->btnClose->click();
        QVERIFY(!m_Control->isVisible());
        QCOMPARE(m_Control->result(), int(QDialog::Accepted));
    }

private:
    std::unique_ptr<frmFlippingControl> m_Control;
};

// The automatic-flipping options: the interval's text and bar, the two
// choices and the default they may be written as.
class TstAutoFlipOptions : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::prompter().reset();
        // The default set is a global pointer. It is remembered here and swapped for one this test
        // owns, so that Set As Default changes nothing another test may read.
        m_Saved = s_DefaultAttributeSet;
        m_Defaults = std::make_unique<CMacAttributeSet>();
        m_Defaults->setValue(QStringLiteral("autoflip"), new CMacAutoFlip(false, 1, 1, 3000));
        s_DefaultAttributeSet = m_Defaults.get();
        // Also done before each test, since a run that was broken off may have left a settings
        // file or a folder in its place.
        removeSettings();
    }

    void cleanup()
    {
        // The global goes back to its former set before the test's own is destroyed, so it does
        // not point to a freed object in between.
        s_DefaultAttributeSet = m_Saved;
        m_Defaults.reset();
        removeSettings();
    }

    void timeTexts_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QString>("text");
        // The unit is a tenth of a second: 600 reads "1 min", 599 reads "59.9 sec", and whole
        // seconds drop the decimal, so 30 reads "3 sec" and not "3.0 sec".
        QTest::newRow("a minute") << 600 << QStringLiteral("1 min");
        QTest::newRow("whole seconds") << 30 << QStringLiteral("3 sec");
        QTest::newRow("tenths") << 25 << QStringLiteral("2.5 sec");
        QTest::newRow("just under a minute") << 599 << QStringLiteral("59.9 sec");
        QTest::newRow("one second") << 10 << QStringLiteral("1 sec");
    }

    void timeTexts()
    {
        QFETCH(int, tenths);
        QFETCH(QString, text);
        QCOMPARE(frmAutoFlippingOption::GetTimeStr(tenths), text);
    }

    void theAlbumsValuesAreShown_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("answered");
        QTest::newRow("whole seconds") << 3000 << 30 << QStringLiteral("3 sec") << 3000;
        // The album counts in milliseconds and the bar in tenths of a second: 2550 / 100 is cut to
        // 25, and the dialog answers 25 * 100 = 2500.
        QTest::newRow("cut to tenths") << 2550 << 25 << QStringLiteral("2.5 sec") << 2500;
        // The bar runs from 10 to 600. 500 ms is 5 tenths, so the bar stands at 10 and the answer
        // is 1000, while the label still tells the album's own 0.5 sec. The next row does the same
        // at the upper end.
        QTest::newRow("below a second") << 500 << 10 << QStringLiteral("0.5 sec") << 1000;
        QTest::newRow("above a minute") << 90000 << 600 << QStringLiteral("90 sec") << 60000;
    }

    void theAlbumsValuesAreShown()
    {
        QFETCH(int, interval);
        QFETCH(int, bar);
        QFETCH(QString, label);
        QFETCH(int, answered);
        frmAutoFlippingOption dialog(nullptr, nullptr, true);
        QCOMPARE(dialog.size(), QSize(483, 230));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Auto Flipping Options"));
        // Before setInterval the label holds the form's own text, and getDirection gives -1
        // because no button is checked yet.
        QCOMPARE(dialog.lblInterval->text(), QStringLiteral("300"));
        QCOMPARE(dialog.getDirection(), -1);
        dialog.setDirection(1);
        dialog.setActionMode(1);
        dialog.setInterval(interval);
        QVERIFY(dialog.rbFromFront->isChecked() && dialog.rbRepeat->isChecked());
        QCOMPARE(dialog.scbInterval->value(), bar);
        QCOMPARE(dialog.lblInterval->text(), label);
        QCOMPARE(dialog.getInterval(), answered);
        QCOMPARE(dialog.getDirection(), 1);
        QCOMPARE(dialog.getActionMode(), 1);
    }

    void codesOutsideTheChoicesCheckNothing()
    {
        frmAutoFlippingOption dialog(nullptr, nullptr, true);
        dialog.setDirection(2);
        // A valid 2 is set first so that the unknown 7 has a choice to clear. If unknown codes
        // were merely ignored, getDirection would still give 2.
        dialog.setDirection(7);
        dialog.setActionMode(-3);
        QCOMPARE(dialog.getDirection(), -1);
        QCOMPARE(dialog.getActionMode(), -1);
    }

    void theMouseDirectionTurnsTheEndActionOff()
    {
        frmAutoFlippingOption dialog(nullptr, nullptr, true);
        dialog.setDirection(1);
        dialog.setActionMode(0);
        dialog.show();
        // The click is aimed at the left end, where the round mark is, because the middle of a
        // wide radio button may lie beyond the area that takes clicks.
        QTest::mouseClick(dialog.rbControlledByMouse, Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        QCOMPARE(dialog.getDirection(), 0);
        QVERIFY(!dialog.rgAction->isEnabled());
        // The end action keeps its choice meanwhile.
        QCOMPARE(dialog.getActionMode(), 0);
        QTest::mouseClick(dialog.rbFromBack, Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        QVERIFY(dialog.rgAction->isEnabled());
        // Choosing the mouse direction from code must disable the end actions just as the click
        // above does.
        dialog.setDirection(0);
        QVERIFY(!dialog.rgAction->isEnabled());
        // Reset uses values of the dialog itself, not the default set: init stores end action 1,
        // which is Repeat, but Reverse is checked here.
        dialog.btnResetAll->click();
        QVERIFY(dialog.rgAction->isEnabled());
        QVERIFY(dialog.rbFromFront->isChecked() && dialog.rbReverse->isChecked());
        QCOMPARE(dialog.lblInterval->text(), QStringLiteral("3 sec"));
        QCOMPARE(dialog.getInterval(), 3000);
    }

    void theBarStepsWithinASecondAndAMinute_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("label");
        // 10 - 1 = 9 is below the bar's minimum, so value and label stay at one second.
        QTest::newRow("left arrow at 1 sec") << 1000 << int(QAbstractSlider::SliderSingleStepSub) << 10
                                             << QStringLiteral("1 sec");
        QTest::newRow("right arrow") << 2500 << int(QAbstractSlider::SliderSingleStepAdd) << 26
                                     << QStringLiteral("2.6 sec");
        // Both trough rows start 5 tenths from an end, 15 above 10 and 595 below 600, so one page
        // step reaches the end and stops there.
        QTest::newRow("trough left at 1.5 sec") << 1500 << int(QAbstractSlider::SliderPageStepSub) << 10
                                                << QStringLiteral("1 sec");
        QTest::newRow("trough right to the end") << 59500 << int(QAbstractSlider::SliderPageStepAdd) << 600
                                                 << QStringLiteral("1 min");
    }

    void theBarStepsWithinASecondAndAMinute()
    {
        QFETCH(int, from);
        QFETCH(int, action);
        QFETCH(int, bar);
        QFETCH(QString, label);
        frmAutoFlippingOption dialog(nullptr, nullptr, true);
        dialog.setInterval(from);
        dialog.scbInterval->triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(dialog.scbInterval->value(), bar);
        QCOMPARE(dialog.lblInterval->text(), label);
        // The member is in milliseconds, a hundred times the bar's value: 26 on the bar is 2600.
        QCOMPARE(dialog.m_Interval, bar * 100);
    }

    void dragsShowTheTextAsTheSliderMoves()
    {
        frmAutoFlippingOption dialog(nullptr, nullptr, true);
        dialog.setInterval(3000);
        dialog.show();
        dialog.scbInterval->setSliderDown(true);
        dialog.scbInterval->setSliderPosition(600);
        // The slider is still held here, so the label has to follow the movement itself and not
        // the release.
        QCOMPARE(dialog.lblInterval->text(), QStringLiteral("1 min"));
        dialog.scbInterval->setSliderPosition(599);
        QCOMPARE(dialog.lblInterval->text(), QStringLiteral("59.9 sec"));
        dialog.scbInterval->setSliderDown(false);
        QCOMPARE(dialog.getInterval(), 59900);
    }

    void setAsDefaultWritesTheDialogsValues()
    {
        frmAutoFlippingOption dialog(nullptr, nullptr, true);
        dialog.setDirection(0);
        dialog.setActionMode(0);
        dialog.setInterval(9000);
        // The values set above differ from the reset ones on purpose: the 1 and 2 in the expected
        // file can only come from this click, and the 2500 from the call after it.
        dialog.btnResetAll->click();
        dialog.setInterval(2500);
        dialog.btnSetDefault->click();
        // The whole file is compared, including its CR LF line ends. That works because init
        // removed any earlier settings.
        QCOMPARE(TestSupport::readFile(GetConfigFile()), QByteArray("[Options]\r\nautoflip=autoflip FALSE 1 2 2500\r\n"));
        // Writing the default must also update the set in memory. dynamic_cast gives null for a
        // missing item or one of another type, which the next line catches before the member is
        // read.
        auto* item = dynamic_cast<CMacAutoFlip*>(s_DefaultAttributeSet->getValue(QStringLiteral("autoflip")));
        QVERIFY(item != nullptr);
        QCOMPARE(item->m_Interval, 2500);
        QVERIFY(TestSupport::prompter().calls().isEmpty());
    }

    void aDefaultThatCannotBeWrittenIsReportedOnce()
    {
        // A folder under the settings file's name makes writing fail for every user, even one whom
        // file permissions would not stop. The cleanup removes it again.
        QVERIFY(QDir().mkpath(GetConfigFile()));
        frmAutoFlippingOption dialog(nullptr, nullptr, true);
        dialog.setDirection(2);
        dialog.setActionMode(1);
        dialog.setInterval(4000);
        dialog.btnSetDefault->click();
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(TestSupport::prompter().calls().first().title, QStringLiteral("Set As Default"));
        // The dialog stays as it was, ready for another try.
        QCOMPARE(dialog.getDirection(), 2);
    }

private:
    static void removeSettings()
    {
        const QString config = GetConfigFile();
        // QFile::remove does not delete folders, so the one made by
        // aDefaultThatCannotBeWrittenIsReportedOnce needs its own removal. Removing a file that is
        // not there just returns false.
        if (QFileInfo(config).isDir())
            QDir(config).removeRecursively();
        QFile::remove(config);
    }

    CMacAttributeSet* m_Saved = nullptr;
    std::unique_ptr<CMacAttributeSet> m_Defaults;
};

// The about box reads its version line from the bundle's property list in
// the working folder; the splash form is built, though nothing shows it.
class TstAboutBox : public QObject
{
    Q_OBJECT

private slots:
    // theBuildTextIsPaintedAtItsPlace needs the file to be absent for its first picture, so no
    // test may leave one behind.
    void cleanup() { QFile::remove(plistPath()); }

    void stringValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("a value") << QStringLiteral("<string>3.0</string>") << QStringLiteral("3.0");
        QTest::newRow("indented, line end") << QStringLiteral(" \t<string>125</string>\r\n") << QStringLiteral("125");
        QTest::newRow("empty element") << QStringLiteral("<string></string>") << QString();
        QTest::newRow("self-closing") << QStringLiteral("<string/>") << QString();
        QTest::newRow("an integer") << QStringLiteral("<integer>3</integer>") << QString();
        // The string element has to open the line, apart from blanks; with a key before it the
        // line gives no value.
        QTest::newRow("a key beside it") << QStringLiteral("<key>a</key><string>3.0</string>") << QString();
        QTest::newRow("entities kept") << QStringLiteral("<string>a&amp;b</string>") << QStringLiteral("a&amp;b");
    }

    void stringValues()
    {
        QFETCH(QString, line);
        QFETCH(QString, value);
        QCOMPARE(ProcessStr(line), value);
    }

    void theBuildTextComesFromThePropertyList_data()
    {
        QTest::addColumn<QByteArray>("plist");
        QTest::addColumn<QString>("text");
        // The expected texts follow from reading line by line: the value is taken from the line
        // after the one with the key, and the text stays empty unless both values are found.
        const QByteArray version = "<key>CFBundleShortVersionString</key>\n";
        const QByteArray build = "<key>CFBundleVersion</key>\n";
        QTest::newRow("the standard layout")
            << QByteArray("<dict>\n" + version + "\t<string>3.0</string>\n" + build + "\t<string>125</string>\n")
            << QStringLiteral("(Build Number - 3.0.125)");
        QTest::newRow("an empty version") << QByteArray(version + "<string/>\n" + build + "<string>125</string>\n")
                                          << QString();
        QTest::newRow("an integer build") << QByteArray(version + "<string>3.0</string>\n" + build
                                                        + "<integer>125</integer>\n")
                                          << QString();
        // The line after the version key is already the build key's line, which is no string
        // element, so the version is missing and no text results.
        QTest::newRow("a value on the key's line")
            << QByteArray("<key>CFBundleShortVersionString</key><string>3.0</string>\n" + build
                          + "<string>125</string>\n")
            << QString();
        // The search looks for the key's name anywhere in a line. The version's value contains
        // "CFBundleVersion" and so counts as the build key's line, and the 7 below it becomes the
        // build number.
        QTest::newRow("the version line names the build key")
            << QByteArray(version + "<string>CFBundleVersion</string>\n<string>7</string>\n")
            << QStringLiteral("(Build Number - CFBundleVersion.7)");
        // No line follows the version key, so it has no value. The build number stands before it
        // here, which alone is not enough for a text.
        QTest::newRow("a key on the last line") << QByteArray(build + "<string>125</string>\n" + version) << QString();
        QTest::newRow("only the first key counts")
            << QByteArray(version + "<string>3.0</string>\n" + version + "<string>4.0</string>\n" + build
                          + "<string>1</string>\n")
            << QStringLiteral("(Build Number - 3.0.1)");
    }

    void theBuildTextComesFromThePropertyList()
    {
        QFETCH(QByteArray, plist);
        QFETCH(QString, text);
        QVERIFY(TestSupport::writeFile(plistPath(), plist));
        QCOMPARE(frmAbout::BuildText(plistPath()), text);
    }

    void theBuildTextIsPaintedAtItsPlace()
    {
        frmAbout about(nullptr, nullptr, true);
        QCOMPARE(about.size(), QSize(355, 350));
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        // Taken while there is no property list, so this picture lacks the text. The same dialog
        // is grabbed again after the file is written, which shows that the file is read at
        // painting and not when the dialog is made.
        const QImage plain = about.grab().toImage();
        QVERIFY(TestSupport::writeFile(plistPath(), "<key>CFBundleShortVersionString</key>\n<string>3.0</string>\n"
                                                    "<key>CFBundleVersion</key>\n<string>125</string>\n"));
        const QImage painted = about.grab().toImage();
        // The text stands on the baseline at (170, 70): changed pixels lie
        // just above it, right of 170, and nowhere else.
        QRect changed;
        // Collects the smallest rectangle around all differing pixels; uniting with the empty
        // starting rectangle simply gives the first pixel found.
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) != painted.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!changed.isEmpty());
        // The few pixels of play at the left allow for the gap a font leaves before its first
        // letter, and those below the baseline of 70 for the parentheses, which reach under it.
        QVERIFY2(changed.left() >= 170 && changed.left() < 176, qPrintable(QString::number(changed.left())));
        QVERIFY(changed.top() > 50 && changed.bottom() <= 74);
    }

    void anyButtonCloses_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void anyButtonCloses()
    {
        QFETCH(int, button);
        frmAbout about(nullptr, nullptr, true);
        about.show();
        // Only a press is sent, without a release: the press alone has to close the box.
        QTest::mousePress(&about, Qt::MouseButton(button), Qt::NoModifier, QPoint(300, 300));
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QVERIFY(!about.isVisible());
    }

    void theSplashShowsItsBuiltInPicture()
    {
        frmSplash splash;
        QCOMPARE(splash.objectName(), QStringLiteral("frmSplash"));
        QCOMPARE(splash.size(), QSize(354, 425));
        QCOMPARE(splash.imageSplash->geometry(), QRect(0, 0, 354, 425));
        // The picture is 128 x 128 in a label of 354 x 425. The comparison below therefore also
        // shows that the label keeps it unscaled.
        QCOMPARE(splash.m_BuiltIn.size(), QSize(128, 128));
        QCOMPARE(splash.imageSplash->pixmap().toImage(), splash.m_BuiltIn.toImage());
    }

private:
    // Worked out from the working folder on each call; it has to name the same file the about box
    // reads when it paints.
    static QString plistPath() { return QDir::currentPath() + QStringLiteral("/macBVOrbis.app/Contents/Info.plist"); }
};

BREVADO_TEST_CLASS(TstFlipToDialogs)
BREVADO_TEST_CLASS(TstFlippingControl)
BREVADO_TEST_CLASS(TstAutoFlipOptions)
BREVADO_TEST_CLASS(TstAboutBox)

#include "tst_navtools.moc"
