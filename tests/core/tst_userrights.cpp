// The rights editors: a user's granted items and the list of items, saved only by a supervisor, and
// the access check that follows them.
#include "core/RightsEditor.h"
#include "core/clsCheckAccess.h"
#include "core/frmProgSettings.h"
#include "core/frmUserRights.h"
#include "core/modGlobals.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEngine>
#include <QPushButton>
#include <QtTest>

using namespace modGlobals;
using qui::MsgScript;

namespace {

// A paint device that keeps the texts a widget draws on it, as the painter hands them over.
class DrawnTexts : public QPaintDevice {
public:
    explicit DrawnTexts(QSize size) : m_size(size) {}
    QStringList texts;
    // QPainter draws through this engine, which adds each text item it receives to texts and
    // ignores every other drawing.
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Millimetres from pixels at the 96 dpi given below: 25.4 mm per inch over 96 pixels,
        // written as 254/960 to stay in integers, so a 960-pixel width gives 254 mm.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // Returning the scale factor itself reports a pixel ratio of 1 at Qt's fixed-point scale.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any metric not listed reads as 0.
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList* out) : QPaintEngine(QPaintEngine::AllFeatures), m_out(out) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // Only text is kept, as the painter hands it over, so a name shortened for drawing arrives
        // with its elision mark.
        void drawTextItem(const QPointF&, const QTextItem& item) override { *m_out << item.text(); }
        Type type() const override { return QPaintEngine::User; }

    private:
        QStringList* m_out;
    };
    QSize m_size;
    // mutable because paintEngine() is const yet returns a non-const pointer; texts is declared
    // before this member, so it exists when the engine takes its address.
    mutable Engine m_engine{&texts};
};

} // namespace

// Tests the user rights window and the access settings window. init builds a fresh database and
// logs in 1001. Each save is checked against the stored rows and against the change log rows added
// after m_demoLog.
class TstUserRights : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MsgScript::enable();
        qui::ModalScript::enable();
    }
    void init();
    void cleanup();

    void marks_data();
    void marks();
    void rightsTextInListOrder();

    void chosenUsersRightsSavedAndCheckedAtOnce();
    void noSaveWithoutAChosenUser();
    void choosingAnotherUserClearsTheMarks();
    void nonSupervisorRefusedAtSave_data();
    void nonSupervisorRefusedAtSave();
    void inactiveItemIsDroppedAtTheNextSave();
    void itemsAboveNinetyNine();
    void rightsListShowsEachNameWhole();

    void itemsAddedAndEdited();
    void f12LeadsToTheAccessSettingsWithTheirTrail();
    void settingsSaveRefusals_data();
    void settingsSaveRefusals();

    void rightsSavedElsewhereSinceOpenedAreNotWrittenOver();
    void itemChangedElsewhereSinceOpenedIsNotWrittenOver();

private:
    std::unique_ptr<TestDb> m_t;
    qlonglong m_demoLog = 0;
    qdb::Database& db() { return m_t->db(); }
    // Replaces the current user and logs in again; a failed login prints its reason with the test
    // failure. gstrEmployeeCode is set to match.
    void login(const QString& user, const QString& password)
    {
        gobjCurrentUser.reset(new clsCurrentUser);
        gobjCurrentUser->setPasswordDeptcode("PA");
        QString why;
        QVERIFY2(gobjCurrentUser->login(user, password, &why), qPrintable(why));
        gstrEmployeeCode = user;
    }
    // Stored rights text of one employee, bar-separated IDs such as "|6|7".
    QString saved(const QString& employee)
    {
        return db()
            .scalar("SELECT EmployeeRights FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?", {employee})
            .toString();
    }
    // IDs are read from each entry's UserRole data, not its text, in list order.
    static QStringList marked(frmUserRights* w)
    {
        QStringList ids;
        for (int i = 0; i < w->lstRights->count(); ++i)
            if (w->lstRights->item(i)->checkState() == Qt::Checked)
                ids << w->lstRights->item(i)->data(Qt::UserRole).toString();
        return ids;
    }
    // Sets every entry whose ID matches; an ID with no entry changes nothing.
    static void mark(frmUserRights* w, const QString& id, bool on)
    {
        for (int i = 0; i < w->lstRights->count(); ++i)
            if (w->lstRights->item(i)->data(Qt::UserRole).toString() == id)
                w->lstRights->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Searches by the code, expects the current row's column 1 to be that code, then double-clicks
    // to load that user.
    static void choose(frmUserRights* w, const QString& code)
    {
        w->txtEmployeeID->setText(code);
        w->cmdSearch_Click();
        QVERIFY(!w->grdUsers->isEmptyList());
        QCOMPARE(w->grdUsers->currentText(1), code);
        w->grdUsers_DblClick();
    }
};

void TstUserRights::init()
{
    m_t = std::make_unique<TestDb>(true);
    // The change log rows of the demo's own saves come before this test's.
    m_demoLog = db().scalar("SELECT coalesce(max(rowid), 0) FROM BUILD_FILE..tbUserUpdateLog").toLongLong();
    MsgScript::reset();
    login("1001", "chief1001");
}

void TstUserRights::cleanup()
{
    qui::resetWindows();
    qui::ModalScript::reset();
    modGlobals::ReleaseAll();
    m_t.reset();
}

void TstUserRights::marks_data()
{
    // Saved rights are IDs separated by bars. IDs match whole, so "|15" marks 15 but not 1 or 5.
    // An ID with no entry is ignored. Text before the first bar is dropped, so "5|1" marks only 1.
    // Empty text or a lone bar marks nothing.
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<bool>>("marks");
    const QStringList items{"1", "2", "5", "15"};
    QTest::newRow("three") << "|1|2|5" << items << QList<bool>{true, true, true, false};
    QTest::newRow("empty") << "" << items << QList<bool>{false, false, false, false};
    QTest::newRow("bar alone") << "|" << items << QList<bool>{false, false, false, false};
    QTest::newRow("15 is not 1 or 5") << "|15" << items << QList<bool>{false, false, false, true};
    QTest::newRow("item not listed") << "|7|2" << items << QList<bool>{false, true, false, false};
    QTest::newRow("first part ignored") << "5|1" << items << QList<bool>{true, false, false, false};
}

void TstUserRights::marks()
{
    QFETCH(QString, saved);
    QFETCH(QStringList, items);
    QFETCH(QList<bool>, marks);
    QCOMPARE(userrights::marksFor(saved, items), marks);
}

void TstUserRights::rightsTextInListOrder()
{
    // Marked IDs are joined in the order given, each after a bar; with none marked the result is
    // empty, not a lone bar.
    QCOMPARE(userrights::rightsText({{"3", true}, {"1", false}, {"12", true}}), QString("|3|12"));
    QCOMPARE(userrights::rightsText({{"3", false}}), QString(""));
    // An entry is the name, then 120 blanks, then the ID: for the 10-letter ASSESSMENT and ID 1
    // that is 10 + 120 + 1 = 131 characters.
    const QString entry = userrights::listEntryText("ASSESSMENT", "1");
    QCOMPARE(entry.size(), 10 + 120 + 1);
    QVERIFY(entry.endsWith(QString(120, ' ') + "1"));
}

// Each entry of the rights list shows its item's name whole, with no elision mark: the entry's text
// runs on past the right edge (blanks, then the item number), and the edge cuts it there.
void TstUserRights::rightsListShowsEachNameWhole()
{
    auto* w = qui::instance<frmUserRights>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Renders the list at its own size onto the recording device, so the drawn texts can be
    // compared with the entries.
    DrawnTexts drawn(w->lstRights->size());
    w->lstRights->render(&drawn);
    int shown = 0;
    for (int i = 0; i < w->lstRights->count(); ++i) {
        const QListWidgetItem* item = w->lstRights->item(i);
        const QRect place = w->lstRights->visualItemRect(item);
        if (place.top() < 0 || place.bottom() >= w->lstRights->viewport()->height())
            continue; // scrolled out of sight
        // The name is everything before the run of 120 blanks.
        const QString name = item->text().left(item->text().indexOf(QString(120, ' ')));
        QVERIFY(!name.isEmpty());
        // A drawn text that starts with the whole name shows the name was not cut short.
        const auto whole =
            std::find_if(drawn.texts.cbegin(), drawn.texts.cend(), [&](const QString& t) { return t.startsWith(name); });
        QVERIFY2(whole != drawn.texts.cend(), qPrintable(name + " | drawn: " + drawn.texts.join(" | ")));
        ++shown;
    }
    // At least ten entries must be visible, so the check cannot pass on an empty or scrolled-away
    // list.
    QVERIFY(shown >= 10);
    // No drawn text may hold U+2026, the ellipsis character.
    for (const QString& t : drawn.texts)
        QVERIFY2(!t.contains(QChar(0x2026)), qPrintable(t));
}

// The supervisor finds a user, changes a mark and saves: the rights, the change log and the trail
// follow, and the very next access check reads the new rights.
void TstUserRights::chosenUsersRightsSavedAndCheckedAtOnce()
{
    glngLogSequence = 0;
    auto* w = qui::instance<frmUserRights>();
    QVERIFY(!w->Frame2->isEnabled());
    QVERIFY(!w->cmdSave->isEnabled());
    // The list holds the 20 items of the demo settings.
    QCOMPARE(w->lstRights->count(), 20);
    choose(w, "1003");
    QCOMPARE(w->txtEmployee->text(), QString("CUNANAN, JOEL PANGAN"));
    QVERIFY(w->fmeUsers->isHidden());
    QVERIFY(w->Frame2->isEnabled() && w->cmdSave->isEnabled());
    QCOMPARE(marked(w), (QStringList{"3", "5", "6", "7", "9"}));

    // The same checker is used before and after the save, and its answers change, so each call
    // reads the stored rights.
    clsCheckAccess access;
    QVERIFY(!access.WithRights("1003", "1"));
    mark(w, "1", true);
    mark(w, "9", false);
    w->cmdSave_Click();
    QCOMPARE(MsgScript::texts(), QStringList{"User Rights Updated"});
    QCOMPARE(MsgScript::shown().last().title, QString("Message"));
    // Marks are written in list order: 1 added to 3, 5, 6, 7, 9 and 9 removed gives |1|3|5|6|7.
    QCOMPARE(saved("1003"), QString("|1|3|5|6|7"));
    QVERIFY(access.WithRights("1003", "1"));
    QVERIFY(!access.WithRights("1003", "9"));
    // The first log row past m_demoLog joins employee, module and action: the acting user 1001,
    // then an action naming the edited code 1003.
    QCOMPARE(db().scalar("SELECT EmployeeID || '/' || Module || '/' || Action FROM BUILD_FILE..tbUserUpdateLog WHERE rowid > ?",
                         {m_demoLog})
                 .toString(),
             QString("1001/User Rights/SAVE/EDIT USER RIGHTS; EmployeeCode:1003"));
    // After the save: the list reloaded without marks, the user fields emptied.
    QVERIFY(marked(w).isEmpty());
    QVERIFY(w->txtEmployeeID->text().isEmpty() && w->txtEmployee->text().isEmpty());
    QVERIFY(w->Frame2->isEnabled() && w->cmdSave->isEnabled());
}

// Save with nobody chosen (at load, right after a save, or with another code typed over the chosen
// one) writes nothing.
void TstUserRights::noSaveWithoutAChosenUser()
{
    auto* w = qui::instance<frmUserRights>();
    const QString before = saved("1002");
    // A typed code that was not chosen from the list is not a chosen user, so this save only shows
    // the choose message.
    w->txtEmployeeID->setText("1002");
    w->cmdSave_Click();
    choose(w, "1002");
    w->cmdSave_Click(); // saved
    // Select-all right after a save marks every item, yet nobody is chosen, so nothing is written.
    w->chkSelectAll->setChecked(true);
    w->chkSelectAll_Click();
    w->cmdSave_Click(); // right after a save: nobody chosen
    choose(w, "1002");
    // Typing 1005 over the chosen 1002 cancels the choice; neither user is written, and 1005 keeps
    // its |6|7.
    w->txtEmployeeID->setText("1005");
    w->cmdSave_Click(); // a code typed over the chosen one
    QCOMPARE(MsgScript::texts(),
             (QStringList{"Please choose a user from the list first.", "User Rights Updated",
                          "Please choose a user from the list first.", "Please choose a user from the list first."}));
    QCOMPARE(saved("1002"), before);
    QCOMPARE(saved("1005"), QString("|6|7"));
    // No row may be written under an empty employee ID.
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ''").toInt(), 0);
    // Only the one save that went through added a log row.
    QCOMPARE(db().scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE rowid > ?", {m_demoLog}).toInt(), 1);
}

void TstUserRights::choosingAnotherUserClearsTheMarks()
{
    auto* w = qui::instance<frmUserRights>();
    choose(w, "1002");
    w->chkSelectAll->setChecked(true);
    w->chkSelectAll_Click();
    // All 20 marked for 1002; choosing 1005 then shows only 1005's own marks, so the earlier marks
    // cannot leak into 1005's save.
    QCOMPARE(marked(w).size(), 20);
    choose(w, "1005");
    QCOMPARE(marked(w), (QStringList{"6", "7"}));
    w->cmdSave_Click();
    QCOMPARE(saved("1005"), QString("|6|7"));
}

void TstUserRights::nonSupervisorRefusedAtSave_data()
{
    QTest::addColumn<bool>("unlock"); // another user unlocked the workstation; else the flag was taken away
    QTest::newRow("flag taken away") << false;
    QTest::newRow("unlocked by a therapist") << true;
}

void TstUserRights::nonSupervisorRefusedAtSave()
{
    QFETCH(bool, unlock);
    auto* w = qui::instance<frmUserRights>();
    auto* s = qui::instance<frmProgSettings>();
    choose(w, "1005");
    mark(w, "1", true);
    // Both windows hold unsaved changes before rights are lost, so each refusal comes from the
    // check at save time.
    s->cmdAdd_Click();
    s->txtDescription->setText("NEW ITEM");
    if (unlock)
        login("1002", "therapy1002");
    else
        db().exec("UPDATE PASSWORD..tbPasswordMaster SET CheckUserSettings = 0 WHERE EmployeeID = '1001'");
    w->cmdSave_Click();
    s->cmdSave_Click();
    QCOMPARE(MsgScript::texts(), (QStringList{"Access denied", "Access denied"}));
    QCOMPARE(MsgScript::shown().first().buttons, int(qui::vbCritical));
    // Nothing is written: 1005 keeps |6|7, the settings keep 20 items, and no log row is added.
    QCOMPARE(saved("1005"), QString("|6|7"));
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoUserSettings").toInt(), 20);
    QCOMPARE(db().scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE rowid > ?", {m_demoLog}).toInt(), 0);
}

void TstUserRights::inactiveItemIsDroppedAtTheNextSave()
{
    // Item 3, made inactive, leaves the list, which drops to 19 entries; 1003's stored 3 has no
    // entry to mark, so the save rewrites the rights without it.
    db().exec("UPDATE CLINICAL_AREA..tbPulmoUserSettings SET Status = 'I' WHERE ItemID = '3'");
    auto* w = qui::instance<frmUserRights>();
    QCOMPARE(w->lstRights->count(), 19);
    choose(w, "1003");
    QCOMPARE(marked(w), (QStringList{"5", "6", "7", "9"}));
    w->cmdSave_Click();
    QCOMPARE(saved("1003"), QString("|5|6|7|9"));
}

// An item's number is its entry's own, whatever its length.
void TstUserRights::itemsAboveNinetyNine()
{
    db().exec("INSERT INTO CLINICAL_AREA..tbPulmoUserSettings(ItemID, Description, Status) VALUES('100', 'EXTRA', 'A')");
    db().exec("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = '|100' WHERE EmployeeID = '1005'");
    auto* w = qui::instance<frmUserRights>();
    choose(w, "1005");
    QCOMPARE(marked(w), QStringList{"100"});
    // ID 10 is neither the start of 100 nor its prefix match; both are written whole, in list
    // order.
    mark(w, "10", true);
    w->cmdSave_Click();
    QCOMPARE(saved("1005"), QString("|10|100"));
}

void TstUserRights::itemsAddedAndEdited()
{
    auto* s = qui::instance<frmProgSettings>();
    QCOMPARE(s->grdAccess->rowCountData(), 20);
    QVERIFY(!s->cmdSave->isEnabled() && !s->fmeProperties->isEnabled());
    s->cmdAdd_Click();
    // A new item shows (NEW) as its code and starts active.
    QCOMPARE(s->txtCode->text(), QString("(NEW)"));
    QVERIFY(s->chkStatus->isChecked());
    s->txtDescription->setText("O'HARA'S OXYGEN LOG");
    s->cmdSave_Click();
    QCOMPARE(MsgScript::texts(), QStringList{"Record Successfully Added"});
    // The new item gets ID 21 and status A, and the apostrophes in its description are stored as
    // typed.
    QCOMPARE(
        db().scalar("SELECT Description || '/' || Status FROM CLINICAL_AREA..tbPulmoUserSettings WHERE ItemID = '21'").toString(),
        QString("O'HARA'S OXYGEN LOG/A"));
    QCOMPARE(s->grdAccess->rowCountData(), 21);
    // After a save, Save is disabled until the next Add or Edit.
    QVERIFY(!s->cmdSave->isEnabled() && s->cmdAdd->isEnabled() && s->cmdEdit->isEnabled());

    // Choose item 4 in the grid, edit it inactive.
    QVERIFY(s->grdAccess->setCurrentRowIndex(3));
    s->grdAccess_Click();
    QCOMPARE(s->txtCode->text(), QString("4"));
    s->cmdEdit_Click();
    s->txtDescription->setText("DISCHARGE NOTICES");
    s->chkStatus->setChecked(false);
    // The unchecked status is stored as I.
    s->cmdSave_Click();
    QCOMPARE(
        db().scalar("SELECT Description || '/' || Status FROM CLINICAL_AREA..tbPulmoUserSettings WHERE ItemID = '4'").toString(),
        QString("DISCHARGE NOTICES/I"));
    // The edit changed item 4 in place, so the count stays at 21.
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoUserSettings").toInt(), 21);

    // The search narrows the grid; an empty text lists every item again.
    s->txtSearchText->setText("result");
    s->cmdSearch_Click();
    QCOMPARE(s->grdAccess->rowCountData(), 3);
    s->txtSearchText->clear();
    s->cmdSearch_Click();
    QCOMPARE(s->grdAccess->rowCountData(), 21);
    // The settings save writes no change-log row.
    QCOMPARE(db().scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE rowid > ?", {m_demoLog}).toInt(), 0);
}

// F12 hides the rights window, shows the access settings modally and unloads the rights window when
// they close; both windows write their trail.
void TstUserRights::f12LeadsToTheAccessSettingsWithTheirTrail()
{
    // Starts a real login row through the stored procedure and keeps its sequence number; the
    // trail checked below is read from that row's remarks.
    glngLogSequence =
        db().call("Clinical_Area..SP_QEL_UserLogin", {QString(), "1001", "LogIn:", "", ""}).value(0, 0).toLongLong();
    QPointer<frmUserRights> w = qui::fresh<frmUserRights>();
    w->show();
    bool settingsShown = false;
    // Runs in place of the modal settings window. The rights window must already be hidden, and
    // closing through cmdClose_Click adds Click Close to the trail.
    qui::ModalScript::once<frmProgSettings>([&](frmProgSettings* s) {
        settingsShown = true;
        QVERIFY(!w->isVisible());
        QCOMPARE(s->windowTitle(), QString("RADIOLOGY: Access Settings"));
        s->cmdClose_Click();
    });
    QTest::keyClick(w->txtEmployeeID, Qt::Key_F12);
    QVERIFY(settingsShown);
    // After the settings close, the rights window is either deleted or at least hidden.
    QVERIFY(!w || !w->isVisible());
    // The trail lists each step in order, each ending with a semicolon and a blank.
    QCOMPARE(
        db().scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {glngLogSequence}).toString(),
        QString("LogIn:Open User Rights Form; Open Program Access Settings Form; Click Close; "
                "Exit Program Access Settings Form; "));
}

void TstUserRights::settingsSaveRefusals_data()
{
    // A description of blanks only is refused as empty; Edit with no row chosen and an empty code
    // goes on to add a new item.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("items");
    QTest::newRow("empty description") << "(NEW)"
                                       << "   "
                                       << "Please enter the description." << 20;
    QTest::newRow("edit without a row adds") << ""
                                             << "AN ITEM"
                                             << "Record Successfully Added" << 21;
}

void TstUserRights::settingsSaveRefusals()
{
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(QString, message);
    QFETCH(int, items);
    auto* s = qui::instance<frmProgSettings>();
    // Edit is clicked with no grid row chosen; the code is then set by hand.
    s->cmdEdit_Click();
    s->txtCode->setText(code);
    s->txtDescription->setText(description);
    s->cmdSave_Click();
    QCOMPARE(MsgScript::texts(), QStringList{message});
    QCOMPARE(db().scalar("SELECT count(*) FROM CLINICAL_AREA..tbPulmoUserSettings").toInt(), items);
}

// Two workstations open the same user's rights (|6|7); the first saves ASSESSMENT, then the second,
// opened before that save, saves CHARGE ENTRY: the second is refused and writes nothing, its window
// shows the stored rights, and a save from there keeps both changes.
void TstUserRights::rightsSavedElsewhereSinceOpenedAreNotWrittenOver()
{
    auto* first = qui::instance<frmUserRights>();
    QPointer<frmUserRights> second = qui::fresh<frmUserRights>();
    choose(first, "1005");
    choose(second, "1005");
    QCOMPARE(marked(second), (QStringList{"6", "7"}));
    mark(first, "1", true);
    first->cmdSave_Click();
    QCOMPARE(saved("1005"), QString("|1|6|7"));

    mark(second, "2", true);
    second->cmdSave_Click();
    QCOMPARE(MsgScript::texts(),
             (QStringList{"User Rights Updated", "These rights have been changed on another workstation since this window "
                                                 "opened them. Nothing was saved."}));
    QCOMPARE(MsgScript::shown().last().buttons, int(qui::vbOKOnly | qui::vbExclamation));
    QCOMPARE(saved("1005"), QString("|1|6|7"));
    QCOMPARE(db().scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE rowid > ?", {m_demoLog}).toInt(), 1);
    // The refused window shows the stored rights, still for the same user.
    QCOMPARE(marked(second), (QStringList{"1", "6", "7"}));
    QCOMPARE(second->txtEmployeeID->text(), QString("1005"));

    // The refused window now holds the stored rights, so marking 2 again and saving keeps 1 as
    // well, giving |1|2|6|7.
    mark(second, "2", true);
    second->cmdSave_Click();
    QCOMPARE(MsgScript::texts().last(), QString("User Rights Updated"));
    QCOMPARE(saved("1005"), QString("|1|2|6|7"));
    // Two saves went through, giving two log rows; the refused save wrote none.
    QCOMPARE(db().scalar("SELECT count(*) FROM BUILD_FILE..tbUserUpdateLog WHERE rowid > ?", {m_demoLog}).toInt(), 2);
}

// The access settings: another workstation changes item 4 after this window read it; this window's
// change of the item is refused, and the fields show the item as stored.
void TstUserRights::itemChangedElsewhereSinceOpenedIsNotWrittenOver()
{
    auto* s = qui::instance<frmProgSettings>();
    QVERIFY(s->grdAccess->setCurrentRowIndex(3));
    s->grdAccess_Click();
    QCOMPARE(s->txtCode->text(), QString("4"));
    const QString before = s->txtDescription->text();

    // A second connection to the same database file.
    qdb::Database other(m_t->path()); // another workstation
    userrights::ProgramSettingsSave elsewhere;
    elsewhere.actingEmployee = "1001";
    elsewhere.code = "4";
    elsewhere.description = "DISCHARGE NOTICES";
    // readItem is the description and status this writer last read; they match what is stored, so
    // the save is taken.
    elsewhere.readItem = userrights::StoredItem{before, "A"};
    QVERIFY(userrights::saveProgramSettings(other, elsewhere).saved);

    // This window last read the old description, which no longer matches the store, so its save is
    // refused.
    s->cmdEdit_Click();
    s->txtDescription->setText(before);
    s->chkStatus->setChecked(false);
    s->cmdSave_Click();
    QCOMPARE(MsgScript::texts(), (QStringList{"This access item has been changed on another workstation since this "
                                              "window opened it. Nothing was saved."}));
    const QString stored = "SELECT Description || '/' || Status FROM CLINICAL_AREA..tbPulmoUserSettings WHERE ItemID = '4'";
    QCOMPARE(db().scalar(stored).toString(), QString("DISCHARGE NOTICES/A"));
    // After the refusal, the fields show the item as stored.
    QCOMPARE(s->txtDescription->text(), QString("DISCHARGE NOTICES"));
    QVERIFY(s->chkStatus->isChecked());

    // From the stored item, the change is taken.
    s->chkStatus->setChecked(false);
    s->cmdSave_Click();
    // An edit's save reports the same message as an add.
    QCOMPARE(MsgScript::texts().last(), QString("Record Successfully Added"));
    QCOMPARE(db().scalar(stored).toString(), QString("DISCHARGE NOTICES/I"));
}

QTEST_MAIN(TstUserRights)
#include "tst_userrights.moc"
