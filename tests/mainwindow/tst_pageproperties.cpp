/*
 * Works the page-properties dialog on pages of a folder album and checks what reaches the page,
 * the album's modified flag and the drawn background. The dialog tests open the album with
 * openAlbum, make one page the command page with aimAt, then pass runCommand a function that
 * clicks through the dialog. The dialog's runner, the batch selection and the command menu are
 * static state, so they are set up and cleared around each test. Answers for colour and file
 * choosers have to be queued in the prompter before the command runs, because the click that needs
 * them happens inside it.
 */
#include "MainWindowFixture.h"
#include "testsupport/CScriptedPrompter.h"
#include "testsupport/TestSupport.h"

#include <functional>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Kernel/CApplication.h"
#include "document/CFlipdoc.h"
#include "document/CIndexOpf.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "flipview/CPageWidget.h"
#include "model/CBatch.h"
#include "model/CContent.h"
#include "settings/CPageProperties.h"

namespace {

// Opaque colours, one per default background plus yellow for a page's own. They are int because
// page colours are stored as int, so with the top alpha bit set they are negative; comparisons
// with pixels cast them back to QRgb.
constexpr int kRed = int(0xFFFF0000u);
constexpr int kGreen = int(0xFF00FF00u);
constexpr int kBlue = int(0xFF0000FFu);
constexpr int kYellow = int(0xFFFFFF00u);

// The colour in the middle of the dialog's preview.
QRgb previewColour(const CPageProperties& dialog)
{
    const QImage shown = dialog.PixmapLabel1->pixmap().toImage();
    // Without a pixmap the result is 0, which has no alpha and so cannot equal one of the opaque
    // constants above. The middle pixel is read to stay clear of edges.
    return shown.isNull() ? 0u : shown.pixel(shown.width() / 2, shown.height() / 2);
}

// Which of the background buttons is checked.
QString checkedBackground(const CPageProperties& dialog)
{
    for (QRadioButton* button : {dialog.PageBgDefault, dialog.PageBgColor, dialog.PageBgTexture}) {
        if (button->isChecked())
            return button->objectName();
    }
    // Empty when none of the three is checked, so a comparison with a button name fails instead of
    // passing by chance.
    return QString();
}

} // namespace

// The page-properties command on a face page of an open album: the dialog
// worked through its runner as the user would, then its answer applied.
class TestPageProperties : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    CCustomFlipview* view() const { return m_Frame->m_pFlipView; }
    CFlipdoc* flipdoc() const { return view()->GetFlipdoc(); }
    IContent* mainPage(int index) const { return m_Frame->m_pOpf->GetMainContent()->GetContent(index); }
    static CContent* node(IContent* content) { return CContent::FromInterface(content); }

    // A folder album of three pictures whose default left, right and
    // centerfold backgrounds are red, green and blue.
    void openAlbum()
    {
        // A failing check returns from this helper only; the calling test goes on.
        QVERIFY(!OpenPhotos({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}).isEmpty());
        CPageBackgroundMgr* pool = flipdoc()->m_PageBackgroundMgr;
        // Three different colours let a single pixel tell which default was used: red for left,
        // green for right, blue for centerfold.
        pool->SetDefaultLeftBackground(QString(), false, false, kRed);
        pool->SetDefaultRightBackground(QString(), false, false, kGreen);
        pool->SetDefaultCenterBackground(QString(), true, false, kBlue);
        // The face pages are settled after the defaults change, so that a test starts from pages
        // at rest.
        SettleFacePages();
    }

    // Shows content's page and makes it the command page, as the page menu
    // does; its page widget.
    CPageWidget* aimAt(IContent* content)
    {
        view()->ResetToContent(QString(), content, 0);
        SettleFacePages();
        // Stays null when content is on neither side of the spread. That null also becomes the
        // command page, and the command then shows no dialog, as nothingIsAppliedWithoutOk checks.
        CPageWidget* face = nullptr;
        for (CPageWidget* candidate : {view()->LeftFacePageWidget(), view()->RightFacePageWidget()}) {
            if (candidate != nullptr && candidate->Content() == content)
                face = candidate;
        }
        view()->m_pCommandPageWidget = face;
        // The command goes through this shared menu object rather than through the window, so it
        // has to be pointed at the view under test.
        CApplication::m_RepMenu->m_pFlipview = view();
        CBatch::m_CurSelectedContent = content;
        return face;
    }

    // Runs the command with act working the dialog as the user would (its
    // last step OK or Cancel); whether the dialog was shown.
    bool runCommand(const std::function<void(CPageProperties&)>& act)
    {
        bool shown = false;
        // The runner stands in for showing the dialog to a user: act clicks the buttons, and the
        // result they leave is handed back as the dialog's answer. A check that fails inside act
        // leaves only act, so the result is still returned.
        CPageProperties::SetRunner([&](CPageProperties& dialog) {
            shown = true;
            act(dialog);
            return dialog.result();
        });
        CApplication::m_RepMenu->PageProperties();
        // The runner refers to the locals shown and act, so it must be gone before this function
        // returns.
        CPageProperties::SetRunner(nullptr);
        return shown;
    }

    static void clickOk(CPageProperties& dialog) { dialog.PageOK->click(); }

    // The colour the book now draws under the page of content.
    QRgb drawnBackground(IContent* content)
    {
        // The page object is looked up by the content's aux data. If the page, its background or
        // its pixels are absent the result is 0, which matches no opaque colour.
        CP* page = flipdoc()->GetPage(content->getAuxData());
        CPageImage* background = page != nullptr ? page->GetBackgroundImage(false) : nullptr;
        const QImage* pixels = background != nullptr ? background->GetImage() : nullptr;
        return pixels != nullptr && !pixels->isNull() ? pixels->pixel(pixels->width() / 2, pixels->height() / 2)
                                                      : 0u;
    }

    // Writes a plain 40 x 30 picture into the test's folder and returns its path. PNG loses
    // nothing, so the middle pixel of a preview or page can be compared exactly with the colour
    // given.
    QString picture(const char* name, QColor colour)
    {
        const QString path = m_Dir->filePath(QString::fromLatin1(name));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path, "PNG");
        return path;
    }

private slots:
    void initTestCase() { SetUpCase(); }
    void cleanupTestCase() { TearDownCase(); }

    void init()
    {
        SetUp();
        CBatch::Clear();
    }

    void cleanup()
    {
        // Cleared here as well as in runCommand, so no runner carries over into the next test.
        CPageProperties::SetRunner(nullptr);
        // The batch lists are static and outlive the window, so they are emptied before TearDown
        // takes the album away.
        CBatch::Clear();
        TearDown();
    }

    void theMenusOfferTheCommand()
    {
        openAlbum();
        QVERIFY(CApplication::m_RepMenu->Serves(QStringLiteral("PageProperties")));
        QMenu menu;
        // The popup menu is built by the page object behind the face widget, so the page has to be
        // on view first.
        aimAt(mainPage(0))->m_Page->CreatePopupMenu(&menu);
        QAction* item = nullptr;
        for (QAction* entry : menu.actions()) {
            if (entry->text() == QLatin1String("Page Properties..."))
                item = entry;
        }
        QVERIFY(item != nullptr);
        QVERIFY(item->isEnabled());
        for (const char* command : {"slotEditLeftPageProperty", "slotEditRightPageProperty"}) {
            // The action is named like its slot without the leading "slot": mid(4) turns
            // "slotEditLeftPageProperty" into "EditLeftPageProperty".
            QAction* action = m_Frame->findChild<QAction*>(QString::fromLatin1(command).mid(4));
            QVERIFY2(action != nullptr, command);
            QVERIFY2(m_Frame->EntryOffered(action), command);
        }
    }

    // A page on the album's default background, kept on the left: the form
    // opens on its settings, "Centerfold" previews the centerfold default,
    // and OK makes the page a centerfold laid out anew.
    void aLeftPageOnTheDefaultBecomesACenterfold()
    {
        openAlbum();
        CContent* page = node(mainPage(1));
        page->setPreferredSide(QStringLiteral("left"));
        // The side was set directly on the content, so the book is laid out again from this page
        // before it is looked up on the left.
        view()->ResetContentsFrom(page);
        CPageWidget* face = aimAt(page);
        QVERIFY(face != nullptr);
        QCOMPARE(face, view()->LeftFacePageWidget());
        // Kept to show later that the change of place raised the page number version, which a
        // change of colour alone must not do.
        const int labels = flipdoc()->m_PageNumberVersion;

        QVERIFY(runCommand([](CPageProperties& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Page Properties"));
            QCOMPARE(dialog.size(), QSize(482, 390));
            // Equal minimum and maximum sizes mean the user cannot resize the dialog.
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
            QVERIFY(dialog.GroupBox3->isHidden());
            QCOMPARE(dialog.PixmapLabel1->size(), QSize(110, 120));
            QCOMPARE(checkedBackground(dialog), QStringLiteral("PageBgDefault"));
            QVERIFY(dialog.PagePosLeft->isChecked());
            QVERIFY(dialog.PagePosLeft->isEnabled());
            QCOMPARE(previewColour(dialog), QRgb(kRed));
            // The preview follows the position before OK: a page on the default background goes
            // from the red left default to the blue centerfold one.
            dialog.PagePosCenterfold->click();
            QCOMPARE(previewColour(dialog), QRgb(kBlue));
            clickOk(dialog);
        }));
        QVERIFY(page->getCenterfold());
        // Becoming a centerfold also drops the "left" preference set above; the side reads 0
        // afterwards.
        QCOMPARE(page->getPreferredSide(), 0);
        QVERIFY(page->GetContentChange());
        QVERIFY(m_Frame->isModified());
        QVERIFY(flipdoc()->m_PageNumberVersion > labels);
        // A page without a colour of its own holds 2 here. The preview turned blue, but that
        // colour must not be stored as the page's own.
        QCOMPARE(page->m_BgColor, 2);
    }

    // The covers keep their place: their position buttons are off. With the
    // back cover switched off, the last page of the album is no cover.
    void onlyTheCoversKeepTheirPlace_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("front cover") << 0 << true;
        QTest::newRow("back cover") << 1 << true;
        QTest::newRow("last page, back cover off") << 2 << false;
    }

    void onlyTheCoversKeepTheirPlace()
    {
        QFETCH(int, which);
        QFETCH(bool, fixed);
        openAlbum();
        CIndexOpf* album = m_Frame->m_pOpf;
        IContent* content = which == 0 ? album->GetFrontCover() : album->GetBackCover();
        // Replaces the back cover picked above. With the cover off and an index page present, the
        // index is the last page of the album, and the check below makes sure of that before the
        // row relies on it.
        if (which == 2) {
            album->setBackCover(false, -1, QString(), QString(), QString(), QString());
            if (album->GetIndexContent() == nullptr)
                album->SetIndexContent(true, -1);
            content = album->GetIndexContent();
            IContent* root = album->GetRootContent();
            QCOMPARE(root->GetContent(root->GetContentCount() - 1), content);
        }
        QVERIFY(content != nullptr);
        QVERIFY(aimAt(content) != nullptr);
        // Read before the command, since OK is pressed in each row and must write back the same
        // place, even where the buttons are enabled.
        const bool centerfold = content->getCenterfold();
        const int side = content->getPreferredSide();
        QVERIFY(runCommand([&](CPageProperties& dialog) {
            for (QRadioButton* button :
                 {dialog.PagePosCenterfold, dialog.PagePosLeft, dialog.PagePosRight, dialog.PagePosNoFixedSide})
                QCOMPARE(button->isEnabled(), !fixed);
            clickOk(dialog);
        }));
        QCOMPARE(content->getCenterfold(), centerfold);
        QCOMPARE(content->getPreferredSide(), side);
        // The flag is not reset in this test, so switching the cover off and adding the index must
        // leave it alone too.
        QVERIFY(!m_Frame->isModified());
    }

    // OK without a change leaves the album unmodified and the page's own
    // background as it was, drawn yet or not; the page is still shown anew.
    void okWithoutAChangeLeavesTheAlbumUnmodified_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("texture");
        QTest::addColumn<QString>("checked");
        QTest::newRow("default") << 2 << false << QStringLiteral("PageBgDefault");
        QTest::newRow("own colour") << kYellow << false << QStringLiteral("PageBgColor");
        // The same yellow as kYellow but with alpha 0. The preview shows it opaque, while the
        // stored value must come back from OK without the alpha added.
        QTest::newRow("colour without alpha") << 0x00FFFF00 << false << QStringLiteral("PageBgColor");
        // A texture goes with colour 2: the resource file, not the colour, decides that the
        // Texture button is checked.
        QTest::newRow("own texture") << 2 << true << QStringLiteral("PageBgTexture");
    }

    void okWithoutAChangeLeavesTheAlbumUnmodified()
    {
        QFETCH(int, colour);
        QFETCH(bool, texture);
        QFETCH(QString, checked);
        openAlbum();
        CContent* page = node(mainPage(0));
        const QString path = texture ? picture("texture.png", Qt::yellow) : QString();
        page->m_BgColor = colour;
        page->m_ResourceFile = path;
        page->m_Music = QStringLiteral("/music/song.mp3");
        QVERIFY(aimAt(page) != nullptr);
        // Cleared after the page is on view, so that the flag found set at the end comes from OK
        // and not from the setup.
        page->SetContentChange(false);
        QVERIFY(runCommand([&](CPageProperties& dialog) {
            QCOMPARE(checkedBackground(dialog), checked);
            QCOMPARE(dialog.PageBgTextureFileName->text(), path);
            QVERIFY(dialog.PageAudioFile->isChecked());
            QCOMPARE(dialog.PageAudioFileName->text(), QStringLiteral("/music/song.mp3"));
            // The plain default row is left out because its preview depends on the side the page
            // lies on; the other rows, the yellow texture included, preview yellow.
            if (colour != 2 || texture)
                QCOMPARE(previewColour(dialog), QRgb(kYellow));
            clickOk(dialog);
        }));
        QVERIFY(!m_Frame->isModified());
        QCOMPARE(page->m_BgColor, colour);
        QCOMPARE(page->m_ResourceFile, path);
        QCOMPARE(page->m_Music, QStringLiteral("/music/song.mp3"));
        QVERIFY(page->GetContentChange());
        // Opening the dialog on an own colour or texture, and pressing OK, must not bring up a
        // chooser.
        QVERIFY(TestSupport::prompter().calls().isEmpty());
    }

    // A new colour of its own marks the album modified, and the book draws
    // it, without the place changing; back to "Default" draws the default
    // of the page's side again.
    void anOwnColourIsDrawnAndTakenBackAgain()
    {
        openAlbum();
        IContent* content = mainPage(1);
        CContent* page = node(content);
        QVERIFY(aimAt(page) != nullptr);
        const QRgb sideDefault = drawnBackground(content);
        // Either side is accepted, since the page has no fixed side here; the colour found is what
        // "Default" must bring back below.
        QVERIFY(sideDefault == QRgb(kRed) || sideDefault == QRgb(kGreen));
        const int side = page->getPreferredSide();
        const int labels = flipdoc()->m_PageNumberVersion;

        // Queued first: clicking the choose button inside the dialog asks for a colour at once.
        TestSupport::prompter().answerColor(QColor(Qt::yellow));
        QVERIFY(runCommand([](CPageProperties& dialog) {
            dialog.PageBgCooseColor->click();
            QCOMPARE(checkedBackground(dialog), QStringLiteral("PageBgColor"));
            QCOMPARE(previewColour(dialog), QRgb(kYellow));
            clickOk(dialog);
        }));
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(page->m_BgColor, kYellow);
        QVERIFY(m_Frame->isModified());
        QCOMPARE(page->getPreferredSide(), side);
        // Only the background changed, so the page numbers need no new version.
        QCOMPARE(flipdoc()->m_PageNumberVersion, labels);
        QCOMPARE(drawnBackground(content), QRgb(kYellow));

        // Reset so that the second run has to mark the album modified by itself.
        m_Frame->setModified(false);
        QVERIFY(aimAt(page) != nullptr);
        QVERIFY(runCommand([sideDefault](CPageProperties& dialog) {
            dialog.PageBgDefault->click();
            QCOMPARE(previewColour(dialog), sideDefault);
            clickOk(dialog);
        }));
        QCOMPARE(page->m_BgColor, 2);
        QVERIFY(m_Frame->isModified());
        QCOMPARE(drawnBackground(content), sideDefault);
    }

    // A page with its own colour given a picture: the picture, chosen in the
    // user's home folder, replaces the colour.
    void aPictureReplacesAnOwnColour()
    {
        openAlbum();
        CContent* page = node(mainPage(0));
        page->m_BgColor = kYellow;
        QVERIFY(aimAt(page) != nullptr);
        const QString texture = picture("wood.png", Qt::blue);
        TestSupport::prompter().answerFile(texture);
        QVERIFY(runCommand([](CPageProperties& dialog) {
            // The page has no texture yet, so clicking the radio button itself opens the file
            // chooser.
            dialog.PageBgTexture->click();
            QCOMPARE(previewColour(dialog), QRgb(kBlue));
            clickOk(dialog);
        }));
        const CScriptedPrompter::Call asked = TestSupport::prompter().lastCall();
        QCOMPARE(asked.dir, QDir::homePath());
        QVERIFY(asked.filter.startsWith(QLatin1String("Images Files(*.png")));
        QCOMPARE(page->m_ResourceFile, texture);
        // The yellow is taken back to 2, so that the page does not keep both an own colour and a
        // texture.
        QCOMPARE(page->m_BgColor, 2);
        QVERIFY(m_Frame->isModified());
        QCOMPARE(drawnBackground(page), QRgb(kBlue));
    }

    // A chooser cancelled leaves the working state as it was, and the
    // button that matches it checked again.
    void aCancelledChooserKeepsTheBackground_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("checked");
        // Each row names the button clicked and the one expected to be checked afterwards. With
        // kYellow stored the check goes back to PageBgColor, with 2 to PageBgDefault.
        QTest::newRow("Texture, own colour") << kYellow << "PageBgTexture" << "PageBgColor";
        QTest::newRow("Texture, default") << 2 << "PageBgTexture" << "PageBgDefault";
        QTest::newRow("Color, default") << 2 << "PageBgColor" << "PageBgDefault";
        QTest::newRow("Choose Color, default") << 2 << "PageBgCooseColor" << "PageBgDefault";
        QTest::newRow("Browse, own colour") << kYellow << "PageBgBrowse" << "PageBgColor";
    }

    void aCancelledChooserKeepsTheBackground()
    {
        QFETCH(int, colour);
        QFETCH(QString, clicked);
        QFETCH(QString, checked);
        openAlbum();
        CContent* page = node(mainPage(0));
        page->m_BgColor = colour;
        QVERIFY(aimAt(page) != nullptr);
        // An invalid QColor or an empty file name is a cancelled chooser. "PageBgCooseColor" and
        // "PageBgColor" contain "Color" and ask for a colour; "PageBgTexture" and "PageBgBrowse"
        // ask for a file.
        if (clicked.contains(QLatin1String("Color")))
            TestSupport::prompter().answerColor(QColor());
        else
            TestSupport::prompter().answerFile(QString());
        QVERIFY(runCommand([&](CPageProperties& dialog) {
            // Looked up as QAbstractButton because the rows mix radio buttons with others.
            dialog.findChild<QAbstractButton*>(clicked)->click();
            QCOMPARE(checkedBackground(dialog), checked);
            QCOMPARE(dialog.m_Background->m_Color, colour);
            // OK rather than Cancel, to show that nothing of the abandoned choice is left for it
            // to apply.
            clickOk(dialog);
        }));
        // Exactly one call: checking the earlier button again must not open a chooser of its own.
        QCOMPARE(TestSupport::prompter().calls().size(), 1);
        QCOMPARE(page->m_BgColor, colour);
        QVERIFY(!m_Frame->isModified());
    }

    // A centerfold page kept on the right: no longer a centerfold, side 1.
    void aCenterfoldMovesToTheRight()
    {
        openAlbum();
        CContent* page = node(mainPage(1));
        page->setCenterfold(true);
        // Lays the book out again so that the page lies as a centerfold before the dialog reads
        // its place.
        view()->ResetContentsFrom(page);
        QVERIFY(aimAt(page) != nullptr);
        QVERIFY(runCommand([](CPageProperties& dialog) {
            QVERIFY(dialog.PagePosCenterfold->isChecked());
            dialog.PagePosRight->click();
            // The page has no background of its own, so the preview changes to the green right
            // default.
            QCOMPARE(previewColour(dialog), QRgb(kGreen));
            clickOk(dialog);
        }));
        QVERIFY(!page->getCenterfold());
        QCOMPARE(page->getPreferredSide(), 1);
        QVERIFY(m_Frame->isModified());
    }

    // Cancel, or a page that has gone from the view while the dialog was
    // up: nothing reaches the page.
    void nothingIsAppliedWithoutOk()
    {
        openAlbum();
        CContent* page = node(mainPage(0));
        QVERIFY(aimAt(page) != nullptr);
        TestSupport::prompter().answerColor(QColor(Qt::yellow));
        QVERIFY(runCommand([](CPageProperties& dialog) {
            // Both a colour and a position are changed first, so Cancel has something to throw
            // away.
            dialog.PageBgCooseColor->click();
            dialog.PagePosCenterfold->click();
            dialog.PageCancel->click();
        }));
        QCOMPARE(page->m_BgColor, 2);
        QVERIFY(!page->getCenterfold());
        QVERIFY(!m_Frame->isModified());

        // Without a command page the dialog does not come up at all: the runner is never called,
        // and clickOk never runs.
        view()->m_pCommandPageWidget = nullptr;
        QVERIFY(!runCommand(clickOk));
    }
};

BREVADO_TEST_CLASS(TestPageProperties)

#include "tst_pageproperties.moc"
